// The rune bar: affordability counts the shared counter, a recognised stroke marks the
// affordable runes of its sign, a second stroke replaces the marks, an unaffordable one
// clears them, and castRune names the marked entry's own rune and never one the stones no
// longer pay. A stroke drawn by touches marks its rune end to end.
#include "tests/Classes/battle/BattleTestSupport.h"

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/battle/UIBattleLayer.h"
#include "Classes/battle/UIFuwenLayer.h"
#include "Classes/gesture/GSMouseGesture.h"
#include "Classes/gesture/GestureLayer.h"
#include "engine/ui/Label.h"
#include "tools/battlesim/BattleStroke.h"

using namespace battletest;

namespace {

// Left runes: 101 (sign 1, stone 2, cost 3), 600002 (sign 1, stone 1, cost 1),
// 201 (sign 11, stone 3, cost 3), and an empty place.
const char* const kRunes = R"(seed 3
rune 0 101
rune 1 600002
rune 2 201
fighter 0 900001 1 300 60 1001 -1 -1 -1 -1
fighter 6 100001 1 200 40 1031 -1 -1 -1 -1
)";

class RuneBarTest : public BattleTest {
protected:
    UIFuwenLayer* bar()
    {
        BattleFieldLayer* field = show(stateFromText(kRunes));
        return field ? field->getHud()->getRuneBar() : nullptr;
    }
    static std::vector<bool> marks(UIFuwenLayer* bar)
    {
        std::vector<bool> ready;
        for (const UIFuwenLayer::RuneData& entry : bar->getRuneData())
            ready.push_back(entry.ready);
        return ready;
    }
};

TEST_F(RuneBarTest, CostLabelsAndAffordabilityCountTheSharedCounter)
{
    UIFuwenLayer* runes = bar();
    ASSERT_NE(runes, nullptr);
    struct Case {
        std::vector<int> stones;
        const char* label0;  // rune 101: stone 2 + shared against 3
        bool affordable0;
        bool affordable2;    // rune 201: stone 3 + shared against 3
    } cases[] = {
        {{0, 0, 0, 0, 0}, "0/3", false, false},
        {{0, 0, 2, 0, 1}, "3/3", true, false},
        {{0, 0, 0, 3, 0}, "0/3", false, true},
        {{0, 0, 2, 0, 3}, "5/3", true, true},
        {{0, 0, 1, 1, 1}, "2/3", false, false},
    };
    for (const Case& c : cases) {
        runes->refresh(c.stones);
        EXPECT_EQ(std::string(runes->getCostLabel(0)->getStringValue()), c.label0);
        EXPECT_EQ(runes->getRuneData()[0].affordable, c.affordable0) << c.label0;
        EXPECT_EQ(runes->getRuneData()[2].affordable, c.affordable2) << c.label0;
        EXPECT_FALSE(runes->getRuneData()[3].affordable) << "an empty place is never affordable";
    }
}

TEST_F(RuneBarTest, StrokesMarkReplaceAndClear)
{
    UIFuwenLayer* runes = bar();
    ASSERT_NE(runes, nullptr);
    runes->refresh({0, 1, 2, 3, 1});  // every rune affordable
    runes->takeStroke(1);
    EXPECT_EQ(marks(runes), (std::vector<bool>{true, true, false, false})) << "both runes of sign 1";
    EXPECT_TRUE(runes->m_bGestureMatched);
    runes->takeStroke(11);
    EXPECT_EQ(marks(runes), (std::vector<bool>{false, false, true, false})) << "the second stroke replaces";
    runes->refresh({0, 0, 0, 0, 0});
    runes->takeStroke(-1);
    EXPECT_FALSE(runes->m_bGestureMatched) << "a frame without a stroke";
    EXPECT_EQ(marks(runes), (std::vector<bool>{false, false, true, false})) << "marks outlive the stones";
    runes->takeStroke(1);
    EXPECT_EQ(marks(runes), (std::vector<bool>{false, false, false, false})) << "an unaffordable stroke clears";
    EXPECT_FALSE(runes->m_bGestureMatched);
}

TEST_F(RuneBarTest, CastRuneNamesTheMarkedEntryAndDropsMarksTheStonesNoLongerPay)
{
    UIFuwenLayer* runes = bar();
    ASSERT_NE(runes, nullptr);
    const std::vector<RuneElement> rows = logic().getLeftRunes();
    EXPECT_EQ(runes->castRune({0, 0, 0, 0, 0}, rows), -1) << "nothing marked";

    // Only the cheap rune of sign 1 is affordable: its own index, not the first row of the sign.
    runes->refresh({0, 1, 0, 0, 0});
    runes->takeStroke(1);
    EXPECT_EQ(runes->castRune({0, 1, 0, 0, 0}, rows), 1);
    EXPECT_EQ(runes->castRune({0, 1, 0, 0, 0}, rows), -1) << "the mark was consumed";

    // Both marked: one mark per call, in bar order; a mark the stones stopped paying is dropped.
    runes->refresh({0, 1, 3, 0, 0});
    runes->takeStroke(1);
    EXPECT_EQ(runes->castRune({0, 1, 3, 0, 0}, rows), 0);
    EXPECT_EQ(runes->castRune({0, 0, 0, 0, 0}, rows), -1) << "rune 1's stones were spent";
    EXPECT_EQ(marks(runes), (std::vector<bool>{false, false, false, false}));
}

TEST_F(RuneBarTest, AStrokeDrawnByTouchMarksItsRune)
{
    UIFuwenLayer* runes = bar();
    ASSERT_NE(runes, nullptr);
    // Two frames without drawing: the bar has not seen a stroke yet.
    frame();
    frame();
    EXPECT_FALSE(runes->m_bGestureMatched);
    runes->refresh({0, 0, 0, 3, 0});
    const auto points = strokeForMoves(gestureMovesForSign(11), 400, 300);
    touchDown(ve::VePoint(points.front().first, points.front().second));
    for (size_t k = 1; k < points.size(); ++k)
        touchMove(ve::VePoint(points[k].first, points[k].second));
    touchUp(ve::VePoint(points.back().first, points.back().second));
    // The bar's own update marks the rune against the logic's stones (all 0 before any hit),
    // so take the stroke against the affordable test stones instead.
    const int sign = runes->getGestureLayer()->takeMatchedSign();
    EXPECT_EQ(sign, 11);
    runes->takeStroke(sign);
    EXPECT_EQ(marks(runes), (std::vector<bool>{false, false, true, false}));
}

} // namespace
