// Registering a handler for every response wrapper puts each in the list of its own id, and an
// empty body dispatched under that id reaches exactly that handler.
#include "Classes/net/MsgMgr.h"
#include "cscommon/msg/WraperLists.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace {

struct RecordingModule {
    std::vector<const std::type_info*> seen;

    template <class Wraper>
    ErrorCode on(const Wraper&)
    {
        seen.push_back(&typeid(Wraper));
        return EC_SUCCESS;
    }
};

template <class... Wrapers>
void registerAll(MsgMgr& mgr, RecordingModule& module, std::tuple<Wrapers...>*)
{
    (mgr.msgConnect(module, &RecordingModule::on<Wrapers>), ...);
}

template <class... Wrapers>
void checkAll(MsgMgr& mgr, RecordingModule& module, std::tuple<Wrapers...>*)
{
    auto check = [&](auto* tag) {
        using W = std::remove_pointer_t<decltype(tag)>;
        const unsigned short id = ResponseMsg<W>::id;
        EXPECT_EQ(mgr.getMsgFuncs(id).size(), 1u) << typeid(W).name();
        module.seen.clear();
        EXPECT_EQ(mgr.triggerMsg(id, "", 0), EC_SUCCESS) << typeid(W).name();
        ASSERT_EQ(module.seen.size(), 1u) << typeid(W).name();
        EXPECT_EQ(*module.seen[0], typeid(W));
    };
    (check(static_cast<Wrapers*>(nullptr)), ...);
}

} // namespace

TEST(MsgCatalogue, EveryResponseWraperIsDispatchedUnderItsOwnId)
{
    MsgMgr mgr;
    RecordingModule module;
    registerAll(mgr, module, static_cast<AllResponseWrapers*>(nullptr));
    checkAll(mgr, module, static_cast<AllResponseWrapers*>(nullptr));

    std::set<unsigned short> ids;
    std::apply([&](auto... w) { (ids.insert(ResponseMsg<decltype(w)>::id), ...); }, AllResponseWrapers{});
    EXPECT_EQ(ids.size(), std::tuple_size_v<AllResponseWrapers>); // no two wrappers share an id
    for (unsigned short id = 0; id < 40; ++id) {
        if (ids.count(id)) continue;
        EXPECT_EQ(mgr.triggerMsg(id, "", 0), EC_FAILURE) << id; // nothing registered there
    }
}
