#pragma once
// The purchase flow between the store and the game server: asks the store for the product,
// queues the payment, and sends the receipt of a completed purchase (Base64) to the game
// server. A transaction is finished only once the server has answered its receipt request;
// receipts not yet answered are kept (receipts.xml beside the save file, written atomically)
// and sent again after the next login. Receipts are never logged.
#include "Classes/core/KeptFiles.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Store.h"
#include "Classes/core/XmlMap.h"

#include <deque>
#include <functional>
#include <string>

class MyObserver : public StoreListener {
public:
    static constexpr const char* RECEIPT_FILE = KeptFiles::RECEIPTS;
    static const char* const PRODUCTS[7];

    // What the purchase flow asks of the player module above the core. The module registers
    // itself when it is made (the first stays registered), so the core names no module; without
    // one a receipt stays kept for a later login.
    class ChargeRequests {
    public:
        virtual ~ChargeRequests() = default;
        // Sends a completed purchase's receipt (Base64) to the game server.
        virtual SendResult requestChargeReceipt(const std::string& receipt) = 0;
        // Takes the store result the server last sent.
        virtual int fetchChargeResult() = 0;
        // Who hears each store result the server sends; an empty function: nobody.
        virtual void setChargeResultHandler(std::function<void(int)> handler) = 0;
    };
    static void registerChargeRequests(ChargeRequests* requests);
    static void unregisterChargeRequests(ChargeRequests* requests);

    static MyObserver& sharedInstance();
    MyObserver() = default;
    ~MyObserver() override;

    // Becomes the store's listener, the charge-result and login-success receiver, and keeps its
    // unanswered receipts in `directory` (ending in '/').
    bool attach(Store& store, const std::string& directory);
    void detach();

    void buy(int index);

    void productsResponse(const std::vector<std::string>& products, const std::vector<std::string>& invalid) override;
    void requestFailed(const std::string& error) override;
    void transactionsUpdated(const std::vector<StoreTransaction>& transactions) override;

    // The game server answered the oldest receipt request.
    void onChargeResult(int result);
    int onLoginSuccess(unsigned short, int);

    size_t pendingReceipts() const { return m_receipts.pairs().size(); }

private:
    void completeTransaction(const StoreTransaction& t);
    void sendReceipt(const std::string& transactionId, const std::string& text);
    void alert(const std::string& text);

    Store* m_pStore = nullptr;
    int m_nBuyType = -1;
    XmlMap m_receipts;              // transaction id to Base64 receipt, until answered
    std::deque<std::string> m_awaiting;   // transaction ids sent this session, oldest first
};
