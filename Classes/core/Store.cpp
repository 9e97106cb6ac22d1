#include "Classes/core/Store.h"

#include "Classes/core/GameLogLayer.h"
#include "platform/crypto/CryptoApi.h"

#include <algorithm>
#include <random>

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
} // namespace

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
    m_transactions.push_back(t);
    if (m_pListener)
        m_pListener->transactionsUpdated({t});
}

void LocalStore::finishTransaction(const std::string& transactionId)
{
    if (std::find(m_finished.begin(), m_finished.end(), transactionId) == m_finished.end())
        m_finished.push_back(transactionId);
}

std::vector<std::string> LocalStore::unfinished() const
{
    std::vector<std::string> ids;
    for (const StoreTransaction& t : m_transactions)
        if (std::find(m_finished.begin(), m_finished.end(), t.id) == m_finished.end())
            ids.push_back(t.id);
    return ids;
}
