#include "Classes/core/MyObserver.h"

#include "engine/core/VeDirector.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/support/base64.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/RepeatedKeys.h"
#include "Classes/core/LoginSignals.h"
#include "Classes/core/ModuleSlot.h"
#include "Classes/core/PaymentNotice.h"
#include "Classes/core/Purchase.h"
#include "Classes/core/Screens.h"
#include "Classes/net/Signal.h"
#include "platform/base/Steps.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

const char* const MyObserver::PRODUCTS[7] = {
    "com.korvane.velm60DMs",   "com.korvane.velm300DMs",  "com.korvane.velm980DMs",    "com.korvane.velm1980DMs",
    "com.korvane.velm3280DMs", "com.korvane.velm6480DMs", "com.korvane.velmmonthcards",
};

const int MyObserver::CHARGE_IDS[7] = {928380116, 928376653, 928380300, 928376494, 928380091, 928380201, 939962842};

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
    m_seekSteps = 0;
    // Receipts prove purchases: for this user's eyes only.
    m_receipts.setFileMode(0600);
    m_receipts.setRepeatedKeys(XmlMap::RepeatedKeys::SetAside);
    if (!m_receipts.open(directory + RECEIPT_FILE, false))
        return false;
    keepRepeatedReceipts();
    m_products.setFileMode(0600);
    m_bProductsOpen = m_products.open(directory + PRODUCT_FILE, false);
    if (!m_bProductsOpen)
        GAME_LOG("store: %s%s cannot be used; notices of kept payments will not name their packs",
                 directory.c_str(), PRODUCT_FILE);
    m_directory = directory;
    // Kept by an earlier launch, a receipt no request carries would be tried after every login.
    setAsideUncarried();
    m_pStore = &store;
    m_attached = std::make_shared<MyObserver*>(this);
    if (ChargeRequests* requests = chargeRequests())
        requests->setChargeResultHandler([this](int result) { onChargeResult(result); });
    else
        GAME_LOG("store: no player module to send receipts through");
    Signal::instance().sigConnect(login_signal::SUCCESS, *this, &MyObserver::onLoginSuccess);
    Purchase::instance().setResultShownListener(this, [this](int seq) { onResultShown(seq); });
    // The store tells again each payment it charged that an earlier launch never finished: its
    // receipt (and product) kept again where the launch died before keeping them.
    m_bAttaching = true;
    store.setListener(this);
    m_bAttaching = false;
    // Only now: a product whose payment the store told again is that payment's once more.
    if (m_bProductsOpen)
        dropProductsWithoutReceipts();
    if (pendingReceipts() > 0)
        GAME_LOG("store: %zu receipts wait for the next login", pendingReceipts());
    return true;
}

void MyObserver::dropProductsWithoutReceipts()
{
    std::vector<std::string> stale;
    for (const auto& [key, product] : m_products.pairs())
        if (!m_receipts.pairs().count(key))
            stale.push_back(key);
    for (const std::string& key : stale) {
        GAME_LOG("store: the pack kept for %s is dropped: no receipt of it is kept (answered, or never written) and "
                 "the store holds no payment of it",
                 key.c_str());
        m_products.removeValue(key);
    }
    if (!stale.empty())
        saveProducts();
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
    Purchase::instance().clearResultShownListener(this);
    m_shownByShop.clear();
    // A frame presented from now on finishes nothing: the store tells those payments again.
    m_attached.reset();
    m_told.clear();
    // A write that failed before is tried once more here.
    m_receipts.close();
    if (m_bProductsOpen)
        m_products.close();
    m_bProductsOpen = false;
    m_awaiting.clear();
    m_transactionsOf.clear();
    m_bUnsaved = false;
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
    // What the purchases told here keep is written once for them all, and only then sent: a store
    // telling every payment an earlier launch left (thousands, maybe) costs one write of each file,
    // not two for each payment, and a kill before that write loses nothing the store does not
    // tell again.
    Kept kept;
    for (const StoreTransaction& t : transactions) {
        switch (t.state) {
        case STORE_PURCHASING:
            GAME_LOG("store: %s purchasing", t.id.c_str());
            break;
        case STORE_PURCHASED:
            completeTransaction(t, kept);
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
    // Finished only once kept aside: a start killed before tells it again.
    if (!kept.refused.empty() && keepAside(kept.refused))
        for (const auto& [id, text] : kept.refused)
            m_pStore->finishTransaction(id);
    // The products first: a receipt kept without one only gets the plain notice.
    if (kept.productsChanged)
        saveProducts();
    for (const std::string& key : kept.products)
        ve::platform::passStep("store: product kept", key);
    if (kept.receipts.empty())
        return;
    // On disk before it is sent: a receipt that never reaches the server is not lost.
    saveReceipts();
    for (const auto& [key, paid] : kept.receipts)
        ve::platform::passStep("store: receipt kept", key);
    for (const auto& [key, paid] : kept.receipts)
        sendReceipt(key, m_receipts.getValue(key), paid);
}

void MyObserver::completeTransaction(const StoreTransaction& t, Kept& kept)
{
    // Told again as the observer attaches: a payment of an earlier launch, which no shop waits for.
    const bool earlier = m_bAttaching;
    GAME_LOG("store: %s purchased%s", t.id.c_str(), earlier ? " (an earlier launch's, told again)" : "");
    if (!earlier)
        Purchase::instance().endPayment();
    const std::string text =
        ve::base64Encode(reinterpret_cast<const unsigned char*>(t.receipt.data()), t.receipt.size());
    // Sent, it would be refused at every login for ever, and kept, it would be told at every
    // start: refused once, kept aside, and its payment finished.
    if (!carried(text)) {
        kept.refused.emplace_back(t.id, text);
        return;
    }
    // The same transaction told again with the same receipt (a store repeats what is not
    // finished) is one payment: kept and sent once.
    const std::string same = keyKeeping(t.id, text);
    if (!same.empty()) {
        GAME_LOG("store: %s is the payment kept as %s; not sent again", t.id.c_str(), same.c_str());
        waitOn(same, t.id);
        if (m_bProductsOpen && !t.productId.empty() && m_products.getValue(same).empty()) {
            m_products.setValue(same, t.productId);
            kept.productsChanged = true;
        }
        return;
    }
    const std::string key = keyFor(t.id);
    if (key != t.id)
        GAME_LOG("store: another receipt is kept as %s; %s is kept as %s", t.id.c_str(), t.id.c_str(), key.c_str());
    if (m_bProductsOpen && !t.productId.empty()) {
        m_products.setValue(key, t.productId);
        kept.productsChanged = true;
        kept.products.push_back(key);
    }
    m_receipts.setValue(key, text);
    waitOn(key, t.id);
    kept.receipts.emplace_back(key, !earlier);
}

std::string MyObserver::keyKeeping(const std::string& transactionId, const std::string& text) const
{
    const auto& kept = m_receipts.pairs();
    ++m_seekSteps;
    const auto own = kept.find(transactionId);
    if (own != kept.end() && own->second == text)
        return own->first;
    // Its payment's keys: its own id and the "ID~N" that follow it in the map's order.
    const std::string payment(paymentIdOf(transactionId));
    ++m_seekSteps;
    const auto first = kept.find(payment);
    if (first != kept.end() && first->second == text)
        return first->first;
    const std::string suffixed = payment + "~";
    for (auto it = kept.lower_bound(suffixed); it != kept.end() && it->first.compare(0, suffixed.size(), suffixed) == 0;
         ++it) {
        ++m_seekSteps;
        if (paymentIdOf(it->first) == payment && it->second == text)
            return it->first;
    }
    return std::string();
}

void MyObserver::waitOn(const std::string& key, const std::string& transactionId)
{
    std::vector<std::string>& waiting = m_transactionsOf[key];
    if (std::find(waiting.begin(), waiting.end(), transactionId) == waiting.end())
        waiting.push_back(transactionId);
}

// A file may hold two receipts under one key (written by hand, or by a version that wrote
// them so): each is a payment of its own, so the later one is kept under a key of its own, the
// first free one, as keyFor would give a new one. The same receipt twice under one payment's key
// is one payment.
void MyObserver::keepRepeatedReceipts()
{
    const RepeatsKept kept = keepRepeatedUnderOwnKeys(
        m_receipts, [this](const std::string& key) { return m_transactionsOf.count(key) != 0; });
    m_repeatSteps = kept.steps;
    if (kept.moved == 0)
        return;
    // One line for the file, however many it held so.
    GAME_LOG("store: %zu receipts were kept under keys that another receipt held already; each is kept under a key of "
             "its own (the first: %s)",
             kept.moved, kept.first.c_str());
    saveReceipts();
}

bool MyObserver::carried(const std::string& text) const
{
    const ChargeRequests* requests = chargeRequests();
    return !requests || requests->carriesChargeReceipt(text);
}

bool MyObserver::keepAside(const std::vector<std::pair<std::string, std::string>>& refused)
{
    XmlMap aside;
    aside.setFileMode(0600);
    aside.setRepeatedKeys(XmlMap::RepeatedKeys::SetAside);
    const std::string path = m_directory + REFUSED_FILE;
    if (!aside.open(path, false)) {
        GAME_LOG("store: %zu receipts no request can carry cannot be kept aside in %s; they stay where they are",
                 refused.size(), path.c_str());
        return false;
    }
    keepRepeatedUnderOwnKeys(aside, nullptr);
    for (const auto& [key, text] : refused) {
        // Under its key, or one of its own; the same receipt kept aside before (by a start killed
        // before it was done) is kept once.
        const std::string& receipt = text;
        const std::string as = firstFreeKeyOf(
            key, [&](const std::string& k) { return aside.pairs().count(k) && aside.getValue(k) != receipt; });
        aside.setValue(as, text);
        GAME_LOG("store: the receipt of %s (%zu bytes in Base64) is longer than a receipt request carries; it is never "
                 "sent, and is kept aside in %s as %s",
                 key.c_str(), text.size(), path.c_str(), as.c_str());
    }
    if (aside.doSave())
        return true;
    GAME_LOG("store: %s cannot be written; the receipts no request can carry stay where they are", path.c_str());
    return false;
}

void MyObserver::setAsideUncarried()
{
    std::vector<std::pair<std::string, std::string>> refused;
    for (const auto& [key, text] : m_receipts.pairs())
        if (!carried(text))
            refused.emplace_back(key, text);
    if (refused.empty() || !keepAside(refused))
        return;
    std::vector<std::string> finished;
    for (const auto& [key, text] : refused) {
        m_receipts.removeValue(key);
        if (m_bProductsOpen)
            m_products.removeValue(key);
        const auto waiting = m_transactionsOf.find(key);
        if (waiting != m_transactionsOf.end()) {
            finished.insert(finished.end(), waiting->second.begin(), waiting->second.end());
            m_transactionsOf.erase(waiting);
        }
    }
    saveReceipts();
    if (m_bProductsOpen)
        saveProducts();
    if (m_pStore)
        for (const std::string& id : finished)
            m_pStore->finishTransaction(id);
}

std::string MyObserver::keyFor(const std::string& transactionId) const
{
    // A store may name a transaction "T~2" itself: its repeat is kept as "T~3", not "T~2~2".
    const auto& kept = m_receipts.pairs();
    return firstFreeKeyOf(transactionId,
                          [&](const std::string& key) { return kept.count(key) || m_transactionsOf.count(key); });
}

void MyObserver::saveReceipts()
{
    if (m_receipts.doSave()) {
        if (m_bUnsaved)
            GAME_LOG("store: the kept receipts are written again");
        m_bUnsaved = false;
        return;
    }
    // The receipts stay in memory, are sent all the same, and go to the file at the next chance.
    GAME_LOG("store: the kept receipts could not be written; they are kept in memory and written again later");
    m_bUnsaved = true;
}

void MyObserver::saveProducts()
{
    if (!m_products.doSave())
        GAME_LOG("store: the kept products could not be written; notices may not name their packs");
}

void MyObserver::sendReceipt(const std::string& key, const std::string& text, bool paid)
{
    ChargeRequests* requests = chargeRequests();
    const SendResult sent = requests ? requests->requestChargeReceipt(text) : SendResult();
    if (!sent.sent) {
        GAME_LOG("store: receipt %s not sent; it goes after the next login", key.c_str());
        return;
    }
    const std::string product = m_bProductsOpen ? m_products.getValue(key) : std::string();
    m_awaiting.push_back({key, text, static_cast<int>(sent.seq), paid, product});
    Purchase::instance().setReceiptSent(static_cast<int>(sent.seq));
    ve::platform::passStep("store: receipt sent", key);
}

void MyObserver::onChargeResult(int result)
{
    if (m_awaiting.empty())
        return;
    const Sent answered = m_awaiting.front();
    m_awaiting.pop_front();
    GAME_LOG("store: %s answered (%d)", answered.key.c_str(), result);
    // Only the receipt that was sent is dropped, and only the transactions waiting on it finished.
    std::vector<std::string> ids;
    const auto kept = m_receipts.pairs().find(answered.key);
    if (kept != m_receipts.pairs().end() && kept->second == answered.text) {
        m_receipts.removeValue(answered.key);
        saveReceipts();
        if (m_bProductsOpen) {
            m_products.removeValue(answered.key);
            saveProducts();
        }
        const auto live = m_transactionsOf.find(answered.key);
        if (live != m_transactionsOf.end()) {
            ids = std::move(live->second);
            m_transactionsOf.erase(live);
        } else {
            // Kept by an earlier launch: the store may still hold its transaction under that id,
            // unless the id now names another payment of this launch.
            const std::string id(paymentIdOf(answered.key));
            bool other = false;
            for (const auto& [key, waiting] : m_transactionsOf)
                other = other || std::find(waiting.begin(), waiting.end(), id) != waiting.end();
            if (!other && !id.empty())
                ids.push_back(id);
        }
        ve::platform::passStep("store: answer kept", answered.key);
    } else if (m_bUnsaved) {
        saveReceipts();
    }
    // A request a reset cut off is followed by the purchase itself, which has told the player.
    Purchase& purchase = Purchase::instance();
    const bool last = purchase.getState() == 1 && purchase.getRequestSeq() == answered.seq;
    if (purchase.onChargeAnswered(result, answered.product)) {
        if (chargeRequests())
            chargeRequests()->fetchChargeResult();
        finishOncePresented(ids);
    } else if (!(answered.paid && last)) {
        tellAnswer(answered, result);
        // The shop has nothing left to show of this request.
        if (last)
            purchase.setState(0);
        finishOncePresented(ids);
    } else {
        // The shop that paid shows the result, and the payment is finished once it has.
        m_shownByShop.push_back({answered.seq, std::move(ids)});
    }
}

void MyObserver::onResultShown(int seq)
{
    for (auto it = m_shownByShop.begin(); it != m_shownByShop.end(); ++it) {
        if (it->seq == seq) {
            const std::vector<std::string> ids = std::move(it->transactionIds);
            m_shownByShop.erase(it);
            finishOncePresented(ids);
            return;
        }
    }
}

// The result goes on stage in this frame, which may never reach the screen (the program killed
// before it is presented): the store keeps the payment, to be told again at the next start,
// until a frame drawn after this has been presented. A notice seen twice across a kill is better
// than none; the server credits the payment once however often it is told.
void MyObserver::finishOncePresented(const std::vector<std::string>& transactionIds)
{
    if (transactionIds.empty() || !m_pStore)
        return;
    for (const std::string& transactionId : transactionIds)
        ve::platform::passStep("store: player told", transactionId);
    if (!ve::VeDirector::hasSharedDirector()) {
        for (const std::string& transactionId : transactionIds)
            GAME_LOG("store: %s told, but no frame is drawn; it stays unfinished and is told again at the next start",
                     transactionId.c_str());
        return;
    }
    // A frame comes even where the result changed nothing on stage (a notice without its text):
    // the stage it shows is what the player was told by.
    ve::veSceneChanged();
    for (const std::string& transactionId : transactionIds) {
        // Told again before its frame came: one finish.
        if (!m_told.insert(transactionId).second)
            continue;
        GAME_LOG("store: %s told; it is finished once a frame showing it is presented", transactionId.c_str());
        const std::weak_ptr<MyObserver*> attached = m_attached;
        ve::VeDirector::sharedDirector()->whenPresented([attached, transactionId] {
            if (const std::shared_ptr<MyObserver*> observer = attached.lock())
                (*observer)->finishPresented(transactionId);
        });
    }
}

void MyObserver::finishPresented(const std::string& transactionId)
{
    // Only a payment still waiting for its frame: not one finished meanwhile.
    if (!m_told.erase(transactionId) || !m_pStore)
        return;
    GAME_LOG("store: %s shown; finished", transactionId.c_str());
    m_pStore->finishTransaction(transactionId);
}

// Only the shop that paid, while it still awaits the answer of its own request, shows it; any
// other answer (a receipt sent again after a login, or one the shop already called pending) is
// told here, and taken, so that no later payment can take it for its own.
void MyObserver::tellAnswer(const Sent& answered, int result)
{
    GAME_LOG("store: %s %s", answered.key.c_str(), result == 1 ? "credited" : "not credited");
    if (chargeRequests())
        chargeRequests()->fetchChargeResult();
    const std::string text = paymentnotice::answerText(result, answered.product);
    if (!text.empty())
        screens::showSysTipText(text);
}

int MyObserver::onLoginSuccess(unsigned short, int)
{
    m_awaiting.clear();
    if (m_bUnsaved)
        saveReceipts();
    // Kept while no player module could say it is too long for a request.
    setAsideUncarried();
    for (const auto& [key, text] : m_receipts.pairs())
        sendReceipt(key, text, false);
    return 0;
}
