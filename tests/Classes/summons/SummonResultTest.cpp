// Which queued summon result a result screen shows: only its own summon's, after the request
// is acknowledged, whatever came earlier or late.
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/modules/EggModule.h"
#include "Classes/summons/SummonResultWatch.h"
#include "tests/Classes/common/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using screentest::ScreenTest;

namespace {

class SummonResultTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        // The assertion sits in a helper, so a failed scene start ends SetUp here and the test
        // body is skipped.
        ASSERT_NE(runGameScene(), nullptr);
        // Results queued while the scene was starting are thrown away, so each test begins with an
        // empty result queue.
        drain();
    }
    void TearDown() override
    {
        drain();
        // Any request numbers still registered as pending are cleared, so none of them reach the
        // next test.
        WaitRequestLayer::clearWaitRequests();
        ScreenTest::TearDown();
    }
    static void drain()
    {
        // popPickServant is called until it returns false, and each result it fills in is
        // discarded.
        std::vector<unsigned int> out;
        while (EggModule::instance().popPickServant(out)) {}
    }
    // Each slot becomes one servant type id in a single SCPickServant message, which is handed to
    // EggModule as a received message. Every call queues exactly one result.
    static void arrive(const std::vector<int>& slots)
    {
        SCPickServant pb;
        for (int s : slots)
            pb.add_servanttypeid(s);
        SCPickServantWraper msg;
        msg.init(pb);
        EggModule::instance().msgPickServant(msg);
    }
};

TEST_F(SummonResultTest, TakesOnlyItsOwnSummonsResult)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int>> before;   // results queued while the request is pending
        bool acknowledged;
        std::vector<std::vector<int>> after;    // results arriving after the acknowledgement
        bool taken;
        std::vector<unsigned int> shown;
    };
    const Case cases[] = {
        {"nothing while the request is pending", {{0, 1}}, false, {}, false, {}},
        {"the answer once acknowledged", {{0, 1, 2}}, true, {}, true, {0, 1, 2}},
        {"an earlier summon's late answer is dropped", {{7}, {3, 4}}, true, {}, true, {3, 4}},
        {"acknowledged without an answer yet: keeps waiting", {}, true, {}, false, {}},
        {"an answer after the acknowledgement still comes", {}, true, {{5, 6}}, true, {5, 6}},
    };
    // The number is raised before each case, so the five cases use request numbers 41 to 45 and
    // never reuse one.
    unsigned short seq = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drain();
        ++seq;
        SummonResultWatch watch;
        // The watch is given the number before it is registered as pending, in the same order as a
        // summon press.
        watch.setRequest(seq);
        WaitRequestLayer::addWaitRequest(seq);
        for (const auto& r : c.before)
            arrive(r);
        std::vector<unsigned int> out;
        if (c.acknowledged) {
            WaitRequestLayer::removeWaitRequest(seq);
            if (!c.after.empty()) {
                // Once the request is acknowledged and nothing has arrived, take must still return
                // false.
                EXPECT_FALSE(watch.take(out));
                for (const auto& r : c.after)
                    arrive(r);
            }
        }
        EXPECT_EQ(watch.take(out), c.taken);
        if (c.taken) {
            EXPECT_EQ(out, c.shown);
            // After a successful take the queue must be empty, so an earlier summon's result was
            // dropped and not left for later.
            EXPECT_FALSE(EggModule::instance().popPickServant(out)) << "an older result was left queued";
        }
        // Cases that were never acknowledged still hold their number, and it is removed here.
        WaitRequestLayer::removeWaitRequest(seq);
    }
}

TEST_F(SummonResultTest, WithoutARequestNumberResultsComeInOrder)
{
    arrive({1});
    arrive({2, 3});
    // This watch is never given a request number, so each take returns the oldest queued result
    // and then false when the queue is empty.
    SummonResultWatch watch;
    std::vector<unsigned int> out;
    ASSERT_TRUE(watch.take(out));
    EXPECT_EQ(out, (std::vector<unsigned int>{1}));
    ASSERT_TRUE(watch.take(out));
    EXPECT_EQ(out, (std::vector<unsigned int>{2, 3}));
    EXPECT_FALSE(watch.take(out));
}

} // namespace
