#pragma once
// The platform store as the purchase flow sees it, and a scriptable local store (products,
// transaction outcomes, receipts) that stands in for it in runs and tests. Callbacks arrive on
// the main thread.
#include <deque>
#include <set>
#include <string>
#include <vector>

enum StoreTransactionState { STORE_PURCHASING = 0, STORE_PURCHASED = 1, STORE_FAILED = 2, STORE_RESTORED = 3 };

struct StoreTransaction {
    std::string id;
    std::string productId;
    int state = STORE_PURCHASING;
    std::string receipt;   // raw bytes; secret: never logged
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void productsResponse(const std::vector<std::string>& products, const std::vector<std::string>& invalid) = 0;
    virtual void requestFailed(const std::string& error) = 0;
    virtual void transactionsUpdated(const std::vector<StoreTransaction>& transactions) = 0;
};

class Store {
public:
    virtual ~Store() = default;
    virtual void setListener(StoreListener* listener) = 0;
    virtual bool canMakePayments() const = 0;
    virtual void requestProducts(const std::set<std::string>& ids) = 0;
    virtual void addPayment(const std::string& productId) = 0;
    virtual void finishTransaction(const std::string& transactionId) = 0;
};

// A product as the store lists it: its id and its price (in yuan).
struct StoreProduct {
    std::string id;
    int price = 0;
};

class LocalStore : public Store {
public:
    // What the store sells, as a platform store lists the game's products: a payment for one of
    // them completes with a receipt of its own unless an outcome was scripted for it.
    void setCatalogue(std::vector<StoreProduct> products);
    const std::vector<StoreProduct>& catalogue() const { return m_catalogue; }
    // The receipt of a purchase the store completes itself: "local-store:<transaction>:<product>".
    // Transaction ids ("T" and 32 hex digits) are random, so no two payments share a receipt.
    static std::string receiptOf(const std::string& transactionId, const std::string& productId);

    void setListener(StoreListener* listener) override { m_pListener = listener; }
    bool canMakePayments() const override { return m_bAllowed; }
    void requestProducts(const std::set<std::string>& ids) override;
    void addPayment(const std::string& productId) override;
    void finishTransaction(const std::string& transactionId) override;

    // Script.
    void setAllowed(bool allowed) { m_bAllowed = allowed; }
    void setProducts(std::set<std::string> valid) { m_valid = std::move(valid); }
    void failNextProductRequest(const std::string& error) { m_requestError = error; }
    // The outcome of the next payment: purchased (with its receipt), failed or restored.
    void scriptOutcome(int state, const std::string& receipt = std::string());

    const std::vector<std::string>& payments() const { return m_payments; }
    const std::vector<std::string>& finished() const { return m_finished; }
    std::vector<std::string> unfinished() const;
    // Every transaction the store reported ended (purchased, failed or restored), oldest first.
    const std::vector<StoreTransaction>& transactions() const { return m_transactions; }

private:
    StoreListener* m_pListener = nullptr;
    bool m_bAllowed = true;
    std::set<std::string> m_valid;
    std::vector<StoreProduct> m_catalogue;
    std::string m_requestError;
    std::deque<std::pair<int, std::string>> m_outcomes;
    std::vector<std::string> m_payments;
    std::vector<StoreTransaction> m_transactions;
    std::vector<std::string> m_finished;
    int m_nUnpaid = 0;
};
