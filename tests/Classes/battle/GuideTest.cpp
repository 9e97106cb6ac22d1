// The rune tutorial: the finger path of each rune family, the halt until the player draws
// the rune, the count in save.xml, and the track that runs its path over and over; and the
// finger's own trail.
#include "tests/Classes/battle/BattleTestSupport.h"

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/battle/RazerTrackLayer.h"
#include "Classes/battle/UIBattleLayer.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/XmlMap.h"
#include "Classes/battle/UIFuwenLayer.h"
#include "Classes/gesture/GSMouseGesture.h"
#include "Classes/gesture/GestureLayer.h"
#include "Classes/gesture/RazerLayer.h"
#include "engine/actions/VePointArray.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/WidgetSearch.h"
#include "tools/battlesim/BattleStroke.h"

using namespace battletest;

namespace {

using GuideTest = BattleTest;

// Each case pairs a rune id with the 2 to 4 guide points expected for it; an empty list means
// guidePath must return null or a path with no points.
TEST_F(GuideTest, FingerPaths)
{
    struct Case {
        int id;
        std::vector<ve::VePoint> path;
    } cases[] = {
        {600000, {{350, 307}, {674, 307}}},
        {600012, {{350, 145}, {674, 145}, {674, 469}}},
        {600024, {{350, 469}, {674, 469}, {674, 145}}},
        {600030, {{350, 307}, {674, 307}, {512, 469}, {512, 145}}},
        {600041, {{350, 469}, {674, 469}, {350, 145}, {674, 145}}},
        {600054, {{350, 307}, {674, 307}, {512, 145}, {512, 469}}},
        {600005, {}}, {600060, {}}, {600070, {}}, {599999, {}}, {101, {}},
    };
    for (const Case& c : cases) {
        ve::VePointArray* path = BattleFieldLayer::guidePath(c.id);
        // ASSERT on the count, so the loop below never indexes past the expected points.
        ASSERT_EQ(path ? path->count() : 0u, c.path.size()) << c.id;
        for (unsigned i = 0; path && i < path->count(); ++i) {
            EXPECT_EQ(path->getControlPointAtIndex(i).x, c.path[i].x) << c.id;
            EXPECT_EQ(path->getControlPointAtIndex(i).y, c.path[i].y) << c.id;
        }
    }
}

// The finger particle is expected at the second point of 600030 after 0.5 s, at the third after
// 1.0 s, back at the first at 1.52 s and at the second again at 2.02 s, within 12 px: the path
// runs as a loop of about 1.5 s.
TEST_F(GuideTest, TrackRunsItsPathAndStartsAgain)
{
    RazerTrackLayer* track = RazerTrackLayer::create();
    scene->addChild(track, 15);
    ve::VePointArray* path = BattleFieldLayer::guidePath(600030);
    ASSERT_TRUE(track->showTrack(path));
    struct Check {
        float at;
        ve::VePoint where;
    } checks[] = {{0.5f, {674, 307}}, {1.0f, {512, 469}}, {1.52f, {350, 307}}, {2.02f, {674, 307}}};
    float now = 0;
    for (const Check& c : checks) {
        // The check times are cumulative, so only the gap since the previous check is run.
        runFor(c.at - now);
        now = c.at;
        EXPECT_NEAR(track->particle()->getPosition().x, c.where.x, 12) << c.at;
        EXPECT_NEAR(track->particle()->getPosition().y, c.where.y, 12) << c.at;
    }
    ve::VePointArray* one = ve::VePointArray::create();
    one->addControlPoint(ve::VePoint(1, 1));
    // A one-point path is refused, and showTrack reports that by returning false.
    EXPECT_FALSE(track->showTrack(one)) << "a path needs two to four points";
}

TEST_F(GuideTest, TheTutorialHaltsTheBattleUntilTheRuneIsDrawn)
{
    // An empty count, unlike the 0 that SetUp writes, is expected to let the tutorial show.
    SaveData::instance().setStringValue("fuwenshu", "");
    BattleFieldLayer* field = show(stateFromText(R"(seed 11
rune 0 600012
fighter 0 900001 1 400 60 1001 -1 -1 -1 -1
fighter 6 100001 1 400 40 1031 -1 -1 -1 -1
)"));
    ASSERT_NE(field, nullptr);
    // The first left hit of round 0 gives the stone that pays the rune.
    for (float t = 0; t < 30 && !field->isGuideShowing(); t += kFrame)
        frame();
    ASSERT_TRUE(field->isGuideShowing());
    // The hint image is looked up by name under the root widget of the HUD's first touch group.
    auto* guide = dynamic_cast<ve::ui::ImageView*>(
        ve::ui::findWidgetByName(screentest::childrenOf<ve::ui::TouchGroup>(field->getHud()).front()->getRootWidget(),
                                 "new_guide"));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    // Round and left stones are taken while the guide shows; 3 s later both must be unchanged, so
    // the battle did not step at all.
    const int round = logic().getRound();
    const std::vector<int> stones = logic().getLeftStones();
    runFor(3.0f);
    EXPECT_EQ(logic().getLeftStones(), stones) << "the battle waits";
    EXPECT_EQ(logic().getRound(), round);

    // The stroke points come from the battlesim helpers and are replayed as one touch down, a move
    // for each further point and one touch up.
    const auto points = strokeForMoves(gestureMovesForSign(2), 400, 250);
    touchDown(ve::VePoint(points.front().first, points.front().second));
    for (size_t k = 1; k < points.size(); ++k)
        touchMove(ve::VePoint(points[k].first, points[k].second));
    touchUp(ve::VePoint(points.back().first, points.back().second));
    frame();
    frame();
    // These checks run after the two frames that follow the touch up.
    EXPECT_FALSE(field->isGuideShowing());
    EXPECT_EQ(field->getTrackLayer(), nullptr) << "the track is gone";
    EXPECT_FALSE(guide->isVisible());
    XmlMap save;
    // The save file is opened from disk, so the count must have been written out, not only held in
    // memory.
    save.open(dir.path() + "/" + SaveData::FILE_NAME, true);
    EXPECT_EQ(save.getValue("fuwenshu"), "2");
    // No further hint in this battle; it runs to its end.
    EXPECT_TRUE(runToEnd(field, 300));
    EXPECT_FALSE(guide->isVisible());
}

TEST_F(GuideTest, NoTutorialWhenTheCountIsZero)
{
    SaveData::instance().setStringValue("fuwenshu", "0");
    BattleFieldLayer* field = show(stateFromText(R"(seed 11
rune 0 600012
fighter 0 900001 1 400 60 1001 -1 -1 -1 -1
fighter 6 100001 1 400 40 1031 -1 -1 -1 -1
)"));
    ASSERT_NE(field, nullptr);
    // The guide is checked after every frame of 20 simulated seconds, not only at the end.
    for (float t = 0; t < 20; t += kFrame) {
        frame();
        ASSERT_FALSE(field->isGuideShowing());
    }
}

TEST_F(GuideTest, TheFingerTrailFollowsEachStrokeOnItsOwn)
{
    BattleFieldLayer* field = show(stateFromText(kSmallBattle));
    ASSERT_NE(field, nullptr);
    // The trail is reached through the HUD's rune bar and its gesture layer.
    RazerLayer* trail = field->getHud()->getRuneBar()->getGestureLayer()->getTrail();
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(trail->particle(), nullptr);
    ASSERT_NE(trail->streak(), nullptr);
    EXPECT_FALSE(trail->particle()->isVisible()) << "no flame before a touch";
    struct Step {
        char phase;  // d down, m move, u up
        ve::VePoint at;
        bool flame;
    } steps[] = {{'d', {300, 200}, true}, {'u', {300, 200}, false}, {'d', {500, 300}, true},
                 {'m', {560, 320}, true}, {'m', {620, 340}, true}, {'u', {620, 340}, false}};
    for (const Step& s : steps) {
        if (s.phase == 'd')
            touchDown(s.at);
        else if (s.phase == 'm')
            touchMove(s.at);
        else
            touchUp(s.at);
        EXPECT_EQ(trail->particle()->isVisible(), s.flame) << s.phase << " " << s.at.x;
        if (s.flame) {
            // Positions are compared exactly, so the flame must sit on the touch point itself.
            EXPECT_EQ(trail->particle()->getPosition().x, s.at.x);
            EXPECT_EQ(trail->particle()->getPosition().y, s.at.y);
        }
    }
}

} // namespace
