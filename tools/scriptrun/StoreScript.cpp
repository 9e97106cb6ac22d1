/*
 * Keeps one local store per process in a function-local static. Whenever a different session asks,
 * it is replaced by a fresh store, which keeps its queue in that session's data directory and is
 * attached to the purchase observer. checkStoreWords validates the shape of store words, and
 * applyStoreWords relies on that shape without checking it again.
 */
#include "tools/scriptrun/StoreScript.h"

#include "Classes/core/MyObserver.h"
#include "tools/scriptrun/Session.h"

#include <memory>
#include <vector>

namespace scriptrun {

namespace {
struct RunStore {
    const Session* owner = nullptr;
    std::unique_ptr<LocalStore> store;
};

RunStore& runStore()
{
    static RunStore s;
    return s;
}
} // namespace

LocalStore& scriptStore(Session& session)
{
    RunStore& s = runStore();
    if (s.owner != &session || !s.store) {
        s.store = std::make_unique<LocalStore>();
        s.owner = &session;
        std::string dir = session.dataDir();
        // A trailing slash is added so the directory joins directly with file names; an empty
        // directory is passed on as it is.
        if (!dir.empty() && dir.back() != '/')
            dir += '/';
        // It keeps what it charged beside the game's files, as the game's own store does.
        s.store->keepQueueIn(dir);
        MyObserver::sharedInstance().attach(*s.store, dir);
    }
    return *s.store;
}

bool checkStoreWords(const std::vector<std::string>& words, std::string& error)
{
    const size_t n = words.size();
    if (n == 2 && words[0] == "products" && (words[1] == "all" || words[1] == "none"))
        return true;
    if (n == 2 && words[0] == "allowed" && (words[1] == "on" || words[1] == "off"))
        return true;
    if (n == 3 && words[0] == "next" && words[1] == "purchased")
        return true;
    if (n == 2 && words[0] == "next" && words[1] == "failed")
        return true;
    error = "store takes: products all|none, allowed on|off, next purchased RECEIPT, next failed";
    return false;
}

void applyStoreWords(LocalStore& store, const std::vector<std::string>& words)
{
    if (words[0] == "products") {
        std::set<std::string> all;
        if (words[1] == "all")
            all.insert(std::begin(MyObserver::PRODUCTS), std::end(MyObserver::PRODUCTS));
        // "products none" leaves the set empty, so nothing is offered for sale.
        store.setProducts(all);
    } else if (words[0] == "allowed") {
        store.setAllowed(words[1] == "on");
    } else if (words[1] == "purchased") {
        store.scriptOutcome(STORE_PURCHASED, words[2]);
    } else {
        store.scriptOutcome(STORE_FAILED);
    }
}

} // namespace scriptrun
