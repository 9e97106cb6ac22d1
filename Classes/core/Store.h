#pragma once
// The platform store as the purchase flow sees it, and a scriptable local store (products,
// transaction outcomes, receipts) that stands in for it in runs and tests. Callbacks arrive on
// the main thread.
//
// As a platform store's payment queue does, a store keeps each transaction it charged until the
// game finishes it, and tells a listener every one it keeps again as that listener is set (at
// each start of the program), so that a payment the game never finished is not lost with it.
#include "Classes/core/KeptFiles.h"
#include "Classes/core/XmlMap.h"

#include <deque>
#include <map>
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
    static constexpr const char* QUEUE_FILE = KeptFiles::PAYMENT_QUEUE;

    // Keeps the transactions it charged in `directory` (ending in '/'): each written there,
    // atomically, before the listener hears that it was purchased, and dropped from there when
    // it is finished; those the file holds are told again to each listener set from now on,
    // each entry of a transaction id the file holds twice under an id of its own ("T~2").
    // False when the file cannot be used (logged): payments are then refused, as a charge this
    // store could not keep could be lost. Without it the store keeps them in memory only.
    bool keepQueueIn(const std::string& directory);
    // The transactions charged and not finished, by id (those read from the file included).
    const std::map<std::string, StoreTransaction>& charged() const { return m_charged; }

    // What the store sells, as a platform store lists the game's products: a payment for one of
    // them completes with a receipt of its own unless an outcome was scripted for it.
    void setCatalogue(std::vector<StoreProduct> products);
    const std::vector<StoreProduct>& catalogue() const { return m_catalogue; }
    // The receipt of a purchase the store completes itself: "local-store:<transaction>:<product>".
    // Transaction ids ("T" and 32 hex digits) are random, so no two payments share a receipt.
    static std::string receiptOf(const std::string& transactionId, const std::string& productId);

    // Tells the new listener every transaction charged and not finished.
    void setListener(StoreListener* listener) override;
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
    // Keeps each entry the file held under a transaction id an earlier entry held, under an id of
    // its own (logged; the file written again).
    void keepRepeatedEntries();
    // Writes a charged transaction to the queue file (when one is kept); false, logged, when
    // the file could not be written.
    bool keepCharged(const StoreTransaction& t);

    StoreListener* m_pListener = nullptr;
    std::map<std::string, StoreTransaction> m_charged;
    XmlMap m_queue;                 // transaction id to "PRODUCT RECEIPT-IN-BASE64"
    bool m_bKeeping = false;        // keepQueueIn was asked for
    bool m_bQueueOpen = false;      // ... and its file can be used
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
