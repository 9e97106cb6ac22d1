#include "Classes/core/MyObserver.h"

#include "engine/support/base64.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LoginSignals.h"
#include "Classes/core/ModuleSlot.h"
#include "Classes/core/Purchase.h"
#include "Classes/net/Signal.h"

#include <algorithm>

const char* const MyObserver::PRODUCTS[7] = {
    "com.korvane.velm60DMs",   "com.korvane.velm300DMs",  "com.korvane.velm980DMs",    "com.korvane.velm1980DMs",
    "com.korvane.velm3280DMs", "com.korvane.velm6480DMs", "com.korvane.velmmonthcards",
};

namespace {
MyObserver::ChargeRequests*& chargeRequests()
{
    static MyObserver::ChargeRequests* s_requests = nullptr;
    return s_requests;
}
} // namespace

void MyObserver::registerChargeRequests(ChargeRequests* requests) { registerFirst(chargeRequests(), requests); }

void MyObserver::unregisterChargeRequests(ChargeRequests* requests) { unregisterSelf(chargeRequests(), requests); }

MyObserver& MyObserver::sharedInstance()
{
    // The signal bus must outlive the observer, which leaves it when destroyed.
    Signal::instance();
    static MyObserver s_instance;
    return s_instance;
}

MyObserver::~MyObserver() { detach(); }

bool MyObserver::attach(Store& store, const std::string& directory)
{
    detach();
    // Receipts prove purchases: for this user's eyes only.
    m_receipts.setFileMode(0600);
    if (!m_receipts.open(directory + RECEIPT_FILE, false))
        return false;
    m_pStore = &store;
    store.setListener(this);
    if (ChargeRequests* requests = chargeRequests())
        requests->setChargeResultHandler([this](int result) { onChargeResult(result); });
    else
        GAME_LOG("store: no player module to send receipts through");
    Signal::instance().sigConnect(login_signal::SUCCESS, *this, &MyObserver::onLoginSuccess);
    if (pendingReceipts() > 0)
        GAME_LOG("store: %zu receipts wait for the next login", pendingReceipts());
    return true;
}

void MyObserver::detach()
{
    if (!m_pStore)
        return;
    m_pStore->setListener(nullptr);
    m_pStore = nullptr;
    if (ChargeRequests* requests = chargeRequests())
        requests->setChargeResultHandler(nullptr);
    Signal::instance().sigDisconnect(login_signal::SUCCESS, *this, &MyObserver::onLoginSuccess);
    m_receipts.close();
    m_awaiting.clear();
    Purchase::instance().forgetRequest();
}

void MyObserver::alert(const std::string& text)
{
    Purchase::instance().endPayment();
    showGameMessage(text, "Alert");
}

void MyObserver::buy(int index)
{
    m_nBuyType = index;
    if (!m_pStore) {
        GAME_LOG("store: no store is attached; nothing is bought");
        Purchase::instance().endPayment();
        return;
    }
    if (!m_pStore->canMakePayments()) {
        GAME_LOG("store: purchases are not allowed");
        alert("You can't purchase in app store (in-app purchases are not allowed on this device)");
        return;
    }
    std::set<std::string> ids;
    if (index >= 0 && index < 7)
        ids.insert(PRODUCTS[index]);
    GAME_LOG("store: asking for product %d", index);
    m_pStore->requestProducts(ids);
}

void MyObserver::productsResponse(const std::vector<std::string>& products, const std::vector<std::string>& invalid)
{
    GAME_LOG("store: %zu products, %zu invalid", products.size(), invalid.size());
    if (m_nBuyType < 0 || m_nBuyType >= 7) {
        // Nothing to pay for: the payment ends here, and the wait with it.
        GAME_LOG("store: product %d names no store product; nothing is bought", m_nBuyType);
        Purchase::instance().endPayment();
        return;
    }
    // Only a product the store lists as valid is paid for.
    const std::string id = PRODUCTS[m_nBuyType];
    if (std::find(products.begin(), products.end(), id) == products.end()) {
        alert("The product " + id + " is not on sale.");
        return;
    }
    m_pStore->addPayment(id);
}

void MyObserver::requestFailed(const std::string& error)
{
    GAME_LOG("store: product request failed: %s", error.c_str());
    alert(error);
}

void MyObserver::transactionsUpdated(const std::vector<StoreTransaction>& transactions)
{
    for (const StoreTransaction& t : transactions) {
        switch (t.state) {
        case STORE_PURCHASING:
            GAME_LOG("store: %s purchasing", t.id.c_str());
            break;
        case STORE_PURCHASED:
            completeTransaction(t);
            break;
        case STORE_FAILED:
            GAME_LOG("store: %s failed", t.id.c_str());
            m_pStore->finishTransaction(t.id);
            alert("The purchase failed; please try again.");
            break;
        case STORE_RESTORED:
            GAME_LOG("store: %s restored", t.id.c_str());
            break;
        default:
            break;
        }
    }
}

void MyObserver::completeTransaction(const StoreTransaction& t)
{
    GAME_LOG("store: %s purchased", t.id.c_str());
    Purchase::instance().endPayment();
    const std::string text =
        ve::base64Encode(reinterpret_cast<const unsigned char*>(t.receipt.data()), t.receipt.size());
    // Kept on disk first: a receipt that never reaches the server is not lost.
    m_receipts.setValue(t.id, text);
    m_receipts.doSave();
    sendReceipt(t.id, text);
}

void MyObserver::sendReceipt(const std::string& transactionId, const std::string& text)
{
    ChargeRequests* requests = chargeRequests();
    const SendResult sent = requests ? requests->requestChargeReceipt(text) : SendResult();
    if (!sent.sent) {
        GAME_LOG("store: receipt of %s not sent; it goes after the next login", transactionId.c_str());
        return;
    }
    m_awaiting.push_back(transactionId);
    Purchase::instance().setReceiptSent(static_cast<int>(sent.seq));
}

void MyObserver::onChargeResult(int result)
{
    if (m_awaiting.empty())
        return;
    const std::string id = m_awaiting.front();
    m_awaiting.pop_front();
    GAME_LOG("store: %s answered (%d); finished", id.c_str(), result);
    m_receipts.removeValue(id);
    m_receipts.doSave();
    if (m_pStore)
        m_pStore->finishTransaction(id);
    // A request a reset cut off is followed by the purchase itself, which has told the player.
    if (Purchase::instance().onChargeAnswered(result) && chargeRequests())
        chargeRequests()->fetchChargeResult();
}

int MyObserver::onLoginSuccess(unsigned short, int)
{
    m_awaiting.clear();
    for (const auto& [id, text] : m_receipts.pairs())
        sendReceipt(id, text);
    return 0;
}
