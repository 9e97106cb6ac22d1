#include "Classes/core/Store.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/RepeatedKeys.h"
#include "engine/support/base64.h"
#include "platform/base/Steps.h"
#include "platform/crypto/CryptoApi.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <utility>

namespace {
// An id no other transaction of any local store has had, in this launch or another, in this
// data directory or another (a server tells a new payment from a repeat by its receipt):
// 128 bits from the system's random source. Empty when no random source answers.
std::string newTransactionId()
{
    unsigned char bytes[16] = {};
    const ve::platform::CryptoApi* lib = ve::platform::cryptoApi();
    bool filled = lib && lib->RAND_bytes(bytes, sizeof bytes) == 1;
    if (!filled) {
        // Without libcrypto: the C++ library's device, the kernel's random source on Linux.
        try {
            std::random_device device;
            for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
            filled = true;
        } catch (const std::exception&) {
        }
    }
    if (!filled)
        return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string id = "T";
    for (const unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

// A queue entry: the product, a blank, and the receipt in Base64 (which has no blank), so that
// a product with blanks still reads back.
std::string queueEntry(const StoreTransaction& t)
{
    return t.productId + " " +
           ve::base64Encode(reinterpret_cast<const unsigned char*>(t.receipt.data()), t.receipt.size());
}

// False, with the reason, for an entry this store did not write.
bool readQueueEntry(const std::string& id, const std::string& entry, StoreTransaction& t, std::string& why)
{
    const size_t blank = entry.rfind(' ');
    if (blank == std::string::npos) {
        why = "no product and receipt";
        return false;
    }
    const std::string text = entry.substr(blank + 1);
    unsigned char* raw = nullptr;
    const int n = ve::base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                   static_cast<unsigned>(text.size()), &raw);
    const std::unique_ptr<unsigned char, void (*)(void*)> owned(raw, std::free);
    const std::string receipt = n > 0 && raw ? std::string(reinterpret_cast<const char*>(raw), static_cast<size_t>(n))
                                             : std::string();
    // The decoder skips what is not Base64: only a text it would write again is a receipt.
    if (ve::base64Encode(reinterpret_cast<const unsigned char*>(receipt.data()), receipt.size()) != text) {
        why = "a receipt that is not Base64";
        return false;
    }
    t.id = id;
    t.productId = entry.substr(0, blank);
    t.state = STORE_PURCHASED;
    t.receipt = receipt;
    return true;
}
} // namespace

bool LocalStore::keepQueueIn(const std::string& directory)
{
    m_bKeeping = true;
    m_charged.clear();
    // It holds receipts: for this user's eyes only. A file that does not parse is set aside whole
    // and a new one started (logged by the map).
    m_queue.setFileMode(0600);
    m_queue.setRepeatedKeys(XmlMap::RepeatedKeys::SetAside);
    m_bQueueOpen = m_queue.open(directory + QUEUE_FILE, false);
    if (!m_bQueueOpen) {
        GAME_LOG("store: the payment queue %s%s cannot be kept; payments are refused", directory.c_str(), QUEUE_FILE);
        return false;
    }
    keepRepeatedEntries();
    for (const auto& [id, entry] : m_queue.pairs()) {
        StoreTransaction t;
        std::string why;
        // Left in the file as it is, never dropped: only a receipt is ever told.
        if (id.empty() || !readQueueEntry(id, entry, t, why)) {
            GAME_LOG("store: the payment queue's entry \"%s\" cannot be read (%s); it stays in the file, not told",
                     id.c_str(), id.empty() ? "no transaction id" : why.c_str());
            continue;
        }
        m_charged[id] = t;
    }
    if (!m_charged.empty())
        GAME_LOG("store: %zu payments charged in an earlier launch are not finished", m_charged.size());
    return true;
}

// A queue may hold two entries under one transaction id (edited by hand, or written by a store
// that gave an id again): each is a payment of its own, so the later one is kept under an id of
// its own, "T~2", "T~3" ... (the first free), as the purchase flow keeps its receipts; the same
// entry twice under one payment's ids is one payment. Linear in the entries: each payment's next
// free id is searched onwards from the last one given.
void LocalStore::keepRepeatedEntries()
{
    const RepeatsKept kept = keepRepeatedUnderOwnKeys(m_queue, nullptr);
    if (kept.steps == 0)
        return;
    // A line for the file, however many it held so.
    if (kept.moved > 0)
        GAME_LOG("store: %zu entries of the payment queue were under a transaction id an earlier entry held; each is "
                 "kept under an id of its own (the first: %s)",
                 kept.moved, kept.first.c_str());
    if (kept.same > 0)
        GAME_LOG("store: %zu entries of the payment queue repeated a payment the queue holds; each is kept once",
                 kept.same);
    if (!m_queue.doSave())
        GAME_LOG("store: the payment queue could not be written again; it is read the same way at the next start");
}

bool LocalStore::keepCharged(const StoreTransaction& t)
{
    if (!m_bKeeping)
        return true;
    if (!m_bQueueOpen)
        return false;
    m_queue.setValue(t.id, queueEntry(t));
    if (m_queue.doSave())
        return true;
    m_queue.removeValue(t.id);
    return false;
}

void LocalStore::setListener(StoreListener* listener)
{
    m_pListener = listener;
    if (!listener || m_charged.empty())
        return;
    // A copy: the listener may finish transactions while it hears of them.
    std::vector<StoreTransaction> again;
    for (const auto& [id, t] : m_charged)
        again.push_back(t);
    GAME_LOG("store: %zu payments charged and not finished are told again", again.size());
    listener->transactionsUpdated(again);
}

void LocalStore::requestProducts(const std::set<std::string>& ids)
{
    if (!m_pListener)
        return;
    if (!m_requestError.empty()) {
        const std::string error = std::move(m_requestError);
        m_requestError.clear();
        m_pListener->requestFailed(error);
        return;
    }
    std::vector<std::string> products, invalid;
    for (const std::string& id : ids) (m_valid.count(id) ? products : invalid).push_back(id);
    m_pListener->productsResponse(products, invalid);
}

void LocalStore::setCatalogue(std::vector<StoreProduct> products)
{
    m_catalogue = std::move(products);
    m_valid.clear();
    for (const StoreProduct& p : m_catalogue)
        m_valid.insert(p.id);
}

std::string LocalStore::receiptOf(const std::string& transactionId, const std::string& productId)
{
    return "local-store:" + transactionId + ":" + productId;
}

void LocalStore::scriptOutcome(int state, const std::string& receipt) { m_outcomes.emplace_back(state, receipt); }

void LocalStore::addPayment(const std::string& productId)
{
    m_payments.push_back(productId);
    StoreTransaction t;
    t.id = newTransactionId();
    t.productId = productId;
    if (t.id.empty()) {
        // A receipt that could repeat another's could be taken for it: nothing is paid.
        GAME_LOG("store: no random source for a transaction id; the payment is refused");
        t.id = "T-unpaid-" + std::to_string(++m_nUnpaid);
        t.state = STORE_FAILED;
        m_transactions.push_back(t);
        if (m_pListener)
            m_pListener->transactionsUpdated({t});
        return;
    }
    if (m_pListener)
        m_pListener->transactionsUpdated({t});
    const bool listed = std::any_of(m_catalogue.begin(), m_catalogue.end(),
                                    [&](const StoreProduct& p) { return p.id == productId; });
    if (!m_outcomes.empty()) {
        t.state = m_outcomes.front().first;
        t.receipt = m_outcomes.front().second;
        m_outcomes.pop_front();
    } else if (listed) {
        t.state = STORE_PURCHASED;
        t.receipt = receiptOf(t.id, productId);
    } else {
        t.state = STORE_FAILED;
    }
    // Charged only once kept: a charge the queue could not keep would be lost with the program.
    if (t.state == STORE_PURCHASED) {
        if (keepCharged(t)) {
            m_charged[t.id] = t;
            ve::platform::passStep("store: payment kept", t.id);
        } else {
            GAME_LOG("store: %s cannot be kept in the payment queue; the payment is refused", t.id.c_str());
            t.state = STORE_FAILED;
            t.receipt.clear();
        }
    }
    m_transactions.push_back(t);
    if (m_pListener)
        m_pListener->transactionsUpdated({t});
}

void LocalStore::finishTransaction(const std::string& transactionId)
{
    // A copy: the id given may be a key of the queue it leaves.
    const std::string id = transactionId;
    if (std::find(m_finished.begin(), m_finished.end(), id) == m_finished.end())
        m_finished.push_back(id);
    if (!m_charged.erase(id) || !m_bQueueOpen)
        return;
    m_queue.removeValue(id);
    // Still in the file, it is told again at the next start: the same payment, sent once more.
    if (!m_queue.doSave())
        GAME_LOG("store: %s is finished but stays in the payment queue file", id.c_str());
    ve::platform::passStep("store: payment finished", id);
}

std::vector<std::string> LocalStore::unfinished() const
{
    std::vector<std::string> ids;
    for (const StoreTransaction& t : m_transactions)
        if (std::find(m_finished.begin(), m_finished.end(), t.id) == m_finished.end())
            ids.push_back(t.id);
    return ids;
}
