// The random-press run's watch on the diamond shop, its close made dead or left as it is, pressed
// while a payment's receipt request has been answered: the shop's own timer then puts up its
// payment notice over it. The notice is none of the close's doing, so a dead close fails the run
// at its press, while a close that closes passes whatever the timer shows.
#include "tools/scriptrun/MonkeyStage.h"
#include "tools/scriptrun/MonkeyWatch.h"
#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Script.h"
#include "tools/scriptrun/Stage.h"
#include "tests/tools/scriptrun/StagedGame.h"

#include "Classes/core/Purchase.h"
#include "Classes/heroes/BuyDiamondLayer.h"
#include "cscommon/table/ChargeTable.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/UITextTable.h"
#include "engine/ui/Widget.h"
#include "tools/standin/StandinTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scriptrun {
namespace {

class MonkeyTimedTipTest : public StagedGame {
protected:
    void TearDown() override
    {
        // The purchase outlives the game: the next case finds it idle.
        Purchase::instance().forgetRequest();
        Purchase::instance().setState(0);
        StagedGame::TearDown();
    }

    // The shop made anew with its close dead or working, the watch turned on, a receipt request
    // answered (the shop tells the result at its next check) and the close pressed. Whether the
    // run passed, what it said on stderr, and the tips that stood at its end.
    bool pressClose(bool dead, std::string& said, size_t& tips)
    {
        scene->removeAllChildren();
        // The shop's packs and its notices' texts, from the tables the game reads at its start
        // (the game's end forgets them).
        const std::string tables = standin::StandinTables::defaultResDir() + "/table";
        if (!ChargeTable::instance()->loadDataCsv(TableData::instance()->loadFileContent(tables, "charge.csv")) ||
            !UITextTable::instance()->loadDataCsv(TableData::instance()->loadFileContent(tables, "uitext.csv"))) {
            ADD_FAILURE() << "charge.csv or uitext.csv does not load from " << tables;
            return false;
        }
        BuyDiamondLayer* shop = BuyDiamondLayer::create();
        if (!shop) {
            ADD_FAILURE() << "no diamond shop (see velm.log)";
            return false;
        }
        scene->addChild(shop);
        Runner runner(session, out.path());
        runner.frame();
        ve::ui::Widget* close = findWidget("btn_cls");
        if (!close) {
            ADD_FAILURE() << "the diamond shop shows no btn_cls";
            return false;
        }
        if (dead)
            close->addTouchEventListener(nullptr, nullptr);
        runner.setGameRunning(true);
        ::testing::internal::CaptureStderr();
        bool passed = play(runner, "watch\nidle 0.5\n");
        Purchase::instance().setReceiptSent(kAnsweredReceipt);
        passed = passed && play(runner, "tap btn_cls\nidle 0.3\nidle 0.3\n");
        said = ::testing::internal::GetCapturedStderr();
        tips = standingTips();
        fprintf(stdout, "%s\n", said.c_str());
        return passed;
    }

private:
    // A request number nothing waits for: its answer has been read.
    static constexpr int kAnsweredReceipt = 4242;

    bool play(Runner& runner, const std::string& script)
    {
        std::vector<std::string> errors;
        m_played.push_back(parseScript("timed_tip.run", script, errors));
        EXPECT_TRUE(errors.empty()) << errors.front();
        return runner.play(m_played.back(), 0, m_played.back().size());
    }

    // Every step played, kept while the runner may point at it.
    std::vector<std::vector<Step>> m_played;
};

TEST_F(MonkeyTimedTipTest, TheShopsPaymentNoticeExcusesNoDeadClose)
{
    std::string said;
    size_t tips = 0;
    EXPECT_FALSE(pressClose(true, said, tips)) << said;
    EXPECT_NE(said.find("timed_tip.run:2: failed"), std::string::npos) << said;
    EXPECT_NE(said.find("a press on btn_cls (Button in BuyDiamondLayer) stood"), std::string::npos) << said;
    EXPECT_EQ(tips, 1u) << "the shop's notice over it";
}

TEST_F(MonkeyTimedTipTest, AShopCloseThatClosesPassesWhateverTheTimerShows)
{
    std::string said;
    size_t tips = 0;
    EXPECT_TRUE(pressClose(false, said, tips)) << said;
}

} // namespace
} // namespace scriptrun
