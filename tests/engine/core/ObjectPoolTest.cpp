/*
 * Checks that autorelease pools release their objects when drained, and how the shared pool
 * manager keeps its stack of pools. Each Tracked object writes its name into a log when destroyed,
 * so a test can see which objects died and in what order. The fixture purges the shared manager
 * before and after each test, so every test starts with no pools and leaves none behind. The last
 * test checks VeObject's copy, id and equality behaviour on plain objects.
 */
#include "engine/core/VeArray.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ve;

namespace {

// Records its name in a shared log when destroyed.
class Tracked : public VeObject {
public:
    // The log is held by reference, so it must outlive the object; the fixture's log lives until
    // after TearDown has purged any pool still holding a Tracked.
    Tracked(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    ~Tracked() override { m_log.push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class PoolTest : public ::testing::Test {
protected:
    // Purging in both SetUp and TearDown drains any pool a test leaves behind while this fixture's
    // log is still alive.
    void SetUp() override { VePoolManager::purgePoolManager(); }
    void TearDown() override { VePoolManager::purgePoolManager(); }
    std::vector<std::string> log;
};

} // namespace

TEST_F(PoolTest, DrainReleasesInReverseOrderOfAutorelease)
{
    VePoolManager::sharedPoolManager()->push();
    (new Tracked("A", log))->autorelease();
    (new Tracked("B", log))->autorelease();
    (new Tracked("C", log))->autorelease();
    EXPECT_TRUE(log.empty());
    VePoolManager::sharedPoolManager()->pop();
    // The pool drains last-in first-out, so C, autoreleased last, is destroyed first.
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(PoolTest, RetainedObjectSurvivesDrainWithCountOne)
{
    VePoolManager::sharedPoolManager()->push();
    auto* kept = new Tracked("kept", log);
    kept->autorelease();
    // Retaining after autorelease raises the count to 2, so the pop's single release leaves 1 and
    // the object survives.
    kept->retain();
    EXPECT_EQ(kept->retainCount(), 2u);
    VePoolManager::sharedPoolManager()->pop();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(kept->retainCount(), 1u);
    // This release takes the count from 1 to 0, which destroys the object.
    kept->release();
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
}

TEST_F(PoolTest, DoubleAutoreleaseIsReleasedTwice)
{
    VePoolManager::sharedPoolManager()->push();
    auto* obj = new Tracked("twice", log);
    obj->retain(); // count 2: both autoreleases hand one reference to the pool
    obj->autorelease();
    obj->autorelease();
    // Each autorelease adds its own entry, so one object counts twice in the pool.
    EXPECT_EQ(VePoolManager::sharedPoolManager()->getCurrentPool()->count(), 2u);
    VePoolManager::sharedPoolManager()->pop();
    // The pop releases both entries, taking the count from 2 to 0, and the object is destroyed
    // exactly once.
    EXPECT_EQ(log, (std::vector<std::string>{"twice"}));
}

TEST_F(PoolTest, ObjectDestroyedWhileInPoolRemovesItself)
{
    VePoolManager::sharedPoolManager()->push();
    auto* obj = new Tracked("early", log);
    obj->retain();
    obj->autorelease();
    // The first release takes the count to 1 and the next takes it to 0, destroying the object
    // while the pool still lists it; the expected pool count of 0 shows the object removed its own
    // entry.
    obj->release();
    obj->release(); // count 0 while the pool still lists it
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));
    EXPECT_EQ(VePoolManager::sharedPoolManager()->getCurrentPool()->count(), 0u);
    VePoolManager::sharedPoolManager()->pop(); // must not release it again (ASan would catch it)
}

TEST_F(PoolTest, PopKeepsTheBottomPoolAndIgnoresAnEmptyStack)
{
    VePoolManager* mgr = VePoolManager::sharedPoolManager();
    mgr->pop(); // no pool at all: nothing happens
    EXPECT_EQ(mgr->poolCount(), 0u);

    (new Tracked("x", log))->autorelease(); // creates the first pool on demand
    EXPECT_EQ(mgr->poolCount(), 1u);
    VeAutoreleasePool* bottom = mgr->getCurrentPool();
    // Popping the only pool drains it but keeps it, so poolCount stays 1 and the same pool stays
    // current.
    mgr->pop();
    EXPECT_EQ(log, (std::vector<std::string>{"x"}));
    EXPECT_EQ(mgr->poolCount(), 1u);
    EXPECT_EQ(mgr->getCurrentPool(), bottom);
    EXPECT_EQ(bottom->count(), 0u);
}

TEST_F(PoolTest, DirectorPushAfterEarlyAutoreleaseCollapsesToOnePool)
{
    VePoolManager* mgr = VePoolManager::sharedPoolManager();
    (new Tracked("early", log))->autorelease(); // before the director exists
    mgr->push();                                 // the director's push
    (new Tracked("frame", log))->autorelease();
    mgr->pop(); // first frame: drains and removes the second pool
    EXPECT_EQ(log, (std::vector<std::string>{"frame"}));
    // The bottom pool, created on demand by the early autorelease, remains and still holds
    // "early".
    EXPECT_EQ(mgr->poolCount(), 1u);
    mgr->pop(); // now the first pool is the per-frame one
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "early"}));
}

TEST_F(PoolTest, PurgeDrainsEverything)
{
    (new Tracked("a", log))->autorelease();
    VePoolManager::sharedPoolManager()->push();
    (new Tracked("b", log))->autorelease();
    VePoolManager::purgePoolManager();
    // Purging drains the bottom pool first, so "a" dies before "b".
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(ObjectTest, CopyOfUncopyableClassIsNullAndIdsIncrease)
{
    auto* a = new VeObject();
    auto* b = new VeObject();
    // A class without copy support gives nullptr from copy.
    EXPECT_EQ(a->copy(), nullptr);
    // Ids come from creation order: b is created right after a, so its id is one greater.
    EXPECT_EQ(b->m_uID, a->m_uID + 1);
    EXPECT_TRUE(a->isEqual(a));
    EXPECT_FALSE(a->isEqual(b));
    // Both objects were made with new and never autoreleased, so each release drops the count to 0
    // and destroys it.
    a->release();
    b->release();
}
