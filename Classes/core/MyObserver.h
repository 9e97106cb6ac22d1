#pragma once
// The purchase flow between the store and the game server: asks the store for the product,
// queues the payment, and sends the receipt of a completed purchase (Base64) to the game
// server. Receipts not yet answered are kept (receipts.xml beside the save file, written
// atomically) and sent again after the next login. Receipts are never logged.
//
// A transaction is finished only once the server has answered its receipt, the player has been
// told the answer (by the shop that paid, when it shows the result, or by a notice of its own)
// and a frame showing it has been presented. Until then the store keeps it and tells it again at
// the next start, so a program that dies anywhere on the way loses no payment: a transaction
// told again whose receipt is kept is that same payment, kept and sent once; one whose receipt
// is no longer kept (answered, or never written) is kept and sent again. That relies on the
// server crediting a receipt once and answering a repeat as it answered the first (the stand-in
// does; a real server must). The order (the receipt dropped, the player told, a frame showing it
// presented, then the transaction finished) has the player see every payment's result across a
// kill and the next start: a program that dies after the player was told and before the finish
// was written tells it again at the next start, so its notice may be seen twice, never not at
// all. While nothing is drawn (the game in the background) the finish waits for frames to come.
//
// receipts.xml keeps each receipt under a key of its own payment: its transaction id, or that
// id with "~2", "~3" ... when another receipt holds the id already (a store may give an id
// again), so no kept receipt is ever replaced; a file holding two receipts under one key (an
// older version's, or edited by hand) is read with the later one under such a key. A server
// answer finishes every transaction waiting on the receipt it answers (a store may tell one
// payment under several ids: its receipt is kept and sent once), and drops that receipt only
// while the key still holds it. Keys stand for
// the payment id they begin with (without "~N"), so a transaction the store itself names "T~2"
// (as the local store keeps a repeated id of its queue) is known again when it is told again.
//
// A receipt no receipt request can carry (longer than the request buffer) is never sent: it is
// refused once, kept aside in receipts.xml.refused, and its payment finished once that file is
// written, rather than tried at every login and told at every start.
//
// receiptproducts.xml keeps the store product of each kept receipt under the same key, so that
// the notice of an answer that comes after a later login names the pack it paid for. It only
// names: a product that could not be written leaves the plain notice, never a receipt unsent.
#include "Classes/core/KeptFiles.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Store.h"
#include "Classes/core/XmlMap.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class MyObserver : public StoreListener {
public:
    static constexpr const char* RECEIPT_FILE = KeptFiles::RECEIPTS;
    static const char* const PRODUCTS[7];
    // The charge-table row of each product, in the same order.
    static const int CHARGE_IDS[7];
    static constexpr const char* PRODUCT_FILE = KeptFiles::RECEIPT_PRODUCTS;
    static constexpr const char* REFUSED_FILE = KeptFiles::REFUSED_RECEIPTS;

    // What the purchase flow asks of the player module above the core. The module registers
    // itself when it is made (the first stays registered), so the core names no module; without
    // one a receipt stays kept for a later login.
    class ChargeRequests {
    public:
        virtual ~ChargeRequests() = default;
        // Sends a completed purchase's receipt (Base64) to the game server.
        virtual SendResult requestChargeReceipt(const std::string& receipt) = 0;
        // Whether a receipt (Base64) fits a receipt request: one that does not can never be sent.
        virtual bool carriesChargeReceipt(const std::string& receipt) const = 0;
        // What fetchChargeResult gives when no store result came since the last fetch.
        static constexpr int NO_RESULT = -1;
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
    // The shop showed the player the result of receipt request `seq`.
    void onResultShown(int seq);
    int onLoginSuccess(unsigned short, int);

    size_t pendingReceipts() const { return m_receipts.pairs().size(); }
    // The work of the last attach's keeping of receipts that shared a key: each such receipt
    // looked up among those kept, and each key tried for it. Linear in the receipts.
    size_t repeatSteps() const { return m_repeatSteps; }
    // The work of seeking a told payment's kept receipt since the last attach: each key looked
    // at. A few for each payment told, however many receipts are kept.
    size_t seekSteps() const { return m_seekSteps; }

    // Whether every kept receipt is written to receipts.xml (false after a failed write, until
    // a later one succeeds).
    bool receiptsSaved() const { return !m_bUnsaved; }

private:
    struct Sent {
        std::string key;    // in receipts.xml
        std::string text;   // the Base64 receipt sent
        int seq = -1;       // of its request
        bool paid = false;  // sent as its payment completed (not again after a login)
        std::string product;   // the store product paid for; empty when unknown
    };
    // What the purchases told at once keep, written once for them all.
    struct Kept {
        std::vector<std::pair<std::string, bool>> receipts;   // each new key, and whether it was paid now
        std::vector<std::string> products;                    // the keys of the new products
        bool productsChanged = false;
        std::vector<std::pair<std::string, std::string>> refused;   // transaction id, receipt
    };
    void completeTransaction(const StoreTransaction& t, Kept& kept);
    // The key of the payment of `transactionId` that keeps the receipt `text`; empty when none.
    std::string keyKeeping(const std::string& transactionId, const std::string& text) const;
    // `transactionId` waits on the receipt kept as `key`: the receipt's answer finishes it.
    void waitOn(const std::string& key, const std::string& transactionId);
    // Keeps each receipt the file held under a key another one held too, under a key of its own.
    void keepRepeatedReceipts();
    // Whether a receipt can be sent at all (taken so while no player module says).
    bool carried(const std::string& text) const;
    // Keeps receipts no request can carry, each under its key (made unique), in REFUSED_FILE,
    // with a log line each that never holds the receipt; true once that file is written.
    bool keepAside(const std::vector<std::pair<std::string, std::string>>& refused);
    // Sets each kept receipt no request can carry aside, and finishes the transactions waiting on it.
    void setAsideUncarried();
    // The key of a new receipt: its transaction id, or that id made unique among the kept ones.
    std::string keyFor(const std::string& transactionId) const;
    void sendReceipt(const std::string& key, const std::string& text, bool paid);
    // Tells the player how a payment ended that no shop follows any more.
    void tellAnswer(const Sent& answered, int result);
    // Writes the kept receipts; a failed write is logged and tried again at the next chance.
    void saveReceipts();
    // Writes the kept products; a failed write is only logged (the notice falls back).
    void saveProducts();
    // Drops each kept product whose receipt is no longer kept, with a log line.
    void dropProductsWithoutReceipts();
    // The player has been told how the payment of `transactionIds` ended (none: none of this
    // store's): the store may forget them once a frame drawn from now on has been presented.
    void finishOncePresented(const std::vector<std::string>& transactionIds);
    // That frame has been presented.
    void finishPresented(const std::string& transactionId);
    void alert(const std::string& text);

    Store* m_pStore = nullptr;
    int m_nBuyType = -1;
    XmlMap m_receipts;               // payment key to Base64 receipt, until answered
    XmlMap m_products;               // payment key to store product, while its receipt is kept
    std::string m_directory;         // of the kept files, ending in '/'
    bool m_bProductsOpen = false;    // receiptproducts.xml could be opened for writing
    std::deque<Sent> m_awaiting;     // receipts sent this session, oldest first
    // Key to the transactions of this store waiting on its receipt: one receipt may stand for
    // several (a store that told one payment under several ids), and its answer finishes them all.
    std::map<std::string, std::vector<std::string>> m_transactionsOf;
    bool m_bUnsaved = false;         // receipts.xml lacks a change made in memory
    size_t m_repeatSteps = 0;
    mutable size_t m_seekSteps = 0;
    // While attach sets the listener: the store tells again what an earlier launch left.
    bool m_bAttaching = false;
    // The answered payment whose result the paying shop is to show: its request and transactions.
    struct ShownByShop {
        int seq = -1;
        std::vector<std::string> transactionIds;
    };
    std::deque<ShownByShop> m_shownByShop;
    // The transactions told, each waiting for a frame showing it to be presented.
    std::set<std::string> m_told;
    // Lives from attach to detach: a presented frame's call that comes later finds it gone.
    std::shared_ptr<MyObserver*> m_attached;
};
