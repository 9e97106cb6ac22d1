// The stroke recogniser (angle map, capture threshold, alignment cost, acceptance, ties)
// and the gesture layer fed through the director's touch dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/gesture/GSMouseGesture.h"
#include "Classes/gesture/GestureLayer.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/engine/InputInjection.h"

namespace {

// Keeps every reported name in order, so a test can check both which gesture won and that only one
// report was made.
class Names : public GSMatchListener {
public:
    void notifyMatch(std::string name) override { names.push_back(name); }
    std::vector<std::string> names;
};

// Turns a digit string such as "02" into the direction codes {0, 2}, the same form the templates
// use.
std::vector<int> codes(const std::string& digits) {
    std::vector<int> out;
    for (char c : digits) out.push_back(c - '0');
    return out;
}

// Draws a stroke from (0, 0) through the given steps, each far enough to count.
void draw(GSMouseGesture& g, const std::vector<std::pair<int, int>>& steps) {
    // Each step is relative to the previous point, so the position builds up from (0, 0).
    int x = 0, y = 0;
    g.StartCapture(x, y);
    for (const auto& step : steps) {
        x += step.first;
        y += step.second;
        g.Capturing(x, y);
    }
    g.StopCapture();
}

TEST(GSMouseGesture, AngleMapAndStepDirections) {
    Names names;
    GSMouseGesture g;
    g.Init(&names);
    const std::vector<int>& map = g.GetAngleMap();
    ASSERT_EQ(map.size(), 101u);
    // Eight codes share the 101 entries in runs of 12 or 13; code k covers entries firstOf[k] up
    // to firstOf[k + 1] - 1.
    const int firstOf[] = {0, 13, 25, 38, 50, 63, 75, 88, 101};
    for (int code = 0; code < 8; ++code)
        for (int i = firstOf[code]; i < firstOf[code + 1]; ++i) ASSERT_EQ(map[i], code) << "entry " << i;
    EXPECT_EQ(map[100], 7);

    // Codes go round in 45-degree steps with y as given: 0 is +x, 2 is +y, 4 is -x, 6 is -y. (9,
    // 7) is about 38 degrees, nearer 45, so 1; (12, -4) is about -18 degrees, so 0; (12, -5) is
    // about -22.6 degrees, just past the -22.5 boundary, so 7.
    const struct {
        int dx, dy, code;
    } steps[] = {{20, 0, 0}, {10, 10, 1}, {0, 20, 2}, {-10, 10, 3}, {-20, 0, 4}, {-10, -10, 5},
                 {0, -20, 6}, {10, -10, 7}, {9, 7, 1}, {12, -4, 0}, {12, -5, 7}, {-12, -4, 4}, {3, -12, 6}};
    for (const auto& s : steps) {
        // A new capture before each step, so the moves hold only that step's code.
        g.StartCapture(100, 100);
        g.Capturing(100 + s.dx, 100 + s.dy);
        EXPECT_EQ(g.GetMoves(), std::vector<int>{s.code}) << s.dx << "," << s.dy;
    }
}

TEST(GSMouseGesture, CaptureNeedsASquaredStepAbove128) {
    Names names;
    GSMouseGesture g;
    g.Init(&names);
    g.AddGesture("1", "0", nullptr);

    g.StartCapture(0, 0);
    // A point counts only when its squared distance is strictly above 128, so (8, 8) is refused.
    g.Capturing(8, 8);  // 128: ignored
    EXPECT_TRUE(g.GetMoves().empty());
    g.StopCapture();
    EXPECT_TRUE(names.names.empty()) << "a stroke without moves matches nothing";

    g.StartCapture(0, 0);
    for (int x = 5; x <= 15; x += 5) g.Capturing(x, 0);  // 25 and 100 ignored, 225 counts from the start
    EXPECT_EQ(g.GetMoves(), std::vector<int>{0});
    g.Capturing(15, 11);  // 121 from the last accepted point: ignored
    EXPECT_EQ(g.GetMoves().size(), 1u);
    g.StopCapture();
    // The single rightward move matches the one-move template "0" registered as "1".
    EXPECT_EQ(names.names, std::vector<std::string>{"1"});

    // Points far apart must not overflow the distance.
    g.StartCapture(-2000000000, -2000000000);
    // Each axis moves by 4,000,000,000, more than an int holds; the point must still be taken, and
    // it reads as the diagonal code 1.
    g.Capturing(2000000000, 2000000000);
    EXPECT_EQ(g.GetMoves(), std::vector<int>{1});
}

// CostLeven is called without Init. The rows show the cost is the sum of DifAngle over moves that
// differ from the template: in "00122" against "02" the 1 costs 1; in "0022" against "0" the two
// 2s cost 2 each, 4 in all. No moves costs 100000, and a template of {-1} matches only an empty
// stroke.
TEST(GSMouseGesture, CostRows) {
    GSMouseGesture g;
    const struct {
        const char* name;
        std::vector<int> templ;
        std::vector<int> moves;
        int cost;
    } rows[] = {
        {"exact", codes("02"), codes("000222"), 0},
        {"one off by 45 degrees", codes("02"), codes("00122"), 1},
        {"turn against a straight template", codes("0"), codes("0022"), 4},
        {"three strokes", codes("631"), codes("663311"), 0},
        {"opposite", codes("0"), codes("4"), 4},
        {"shorter way round", codes("0"), codes("7"), 1},
        {"no moves", codes("0"), {}, 100000},
        {"empty template, no moves", {-1}, {}, 0},
        {"empty template, some moves", {-1}, codes("0"), 100000},
    };
    for (const auto& row : rows) EXPECT_EQ(g.CostLeven(row.templ, row.moves), row.cost) << row.name;
    // Distance in eighths taken the shorter way round: 1 to 6 is 5 one way and 3 the other, so 3.
    EXPECT_EQ(GSMouseGesture::DifAngle(1, 6), 3);
    EXPECT_EQ(GSMouseGesture::DifAngle(7, 0), 1);
}

TEST(GSMouseGesture, AcceptanceAndTies) {
    // Five lefts against "0" cost 4 each, 20 in all, which is still accepted; one more up-right
    // move adds 1, and 21 is refused. Right, right, up, up costs 4 against "0" but 0 against "02",
    // so "2" wins. Down-right, code 7, costs 1 against both "0" and "6", so the one registered
    // first is reported.
    const std::pair<int, int> left{-20, 0}, upRight{20, 20}, right{20, 0}, up{0, 20}, downRight{20, -20};
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> templates;
        std::vector<std::pair<int, int>> stroke;
        std::string reported;  // "" for none
    } rows[] = {
        {"cost 20 is accepted", {{"1", "0"}}, {left, left, left, left, left}, "1"},
        {"cost 21 is not", {{"1", "0"}}, {left, left, left, left, left, upRight}, ""},
        {"lowest cost wins over an earlier match", {{"1", "0"}, {"2", "02"}}, {right, right, up, up}, "2"},
        {"tie: first registered", {{"1", "0"}, {"21", "6"}}, {downRight}, "1"},
        {"tie: first registered, other order", {{"21", "6"}, {"1", "0"}}, {downRight}, "21"},
        {"empty name is never reported", {{"", "0"}}, {right}, ""},
    };
    for (const auto& row : rows) {
        Names names;
        GSMouseGesture g;
        g.Init(&names);
        for (const auto& t : row.templates) g.AddGesture(t.first, t.second, nullptr);
        draw(g, row.stroke);
        EXPECT_EQ(names.names.empty() ? "" : names.names.front(), row.reported) << row.name;
        // However many templates pass, a stroke is reported at most once.
        EXPECT_LE(names.names.size(), 1u) << row.name;
    }

    // Against the whole catalogue: R R R U U U is "2" although "1" also passes.
    Names names;
    GSMouseGesture g;
    g.Init(&names);
    // Every catalogue sign is registered under its number as text.
    for (int sign : gestureCatalogueSigns()) g.AddGesture(std::to_string(sign), gestureMovesForSign(sign), nullptr);
    draw(g, {right, right, right, up, up, up});
    EXPECT_EQ(names.names, std::vector<std::string>{"2"});
}


// A receiver behind the layer, to show that the layer does not swallow touches.
class Behind : public ve::VeObject, public ve::VeTouchDelegate {
public:
    // Claims each touch by returning true and logs b, m or e, so the log shows every touch that
    // reaches it.
    bool touchBegan(ve::VeTouch*, ve::VeEvent*) override { log += "b"; return true; }
    void touchMoved(ve::VeTouch*, ve::VeEvent*) override { log += "m"; }
    void touchEnded(ve::VeTouch*, ve::VeEvent*) override { log += "e"; }
    std::string log;
};

// The layer draws the finger's trail, so these run with GL.
class GestureLayerTest : public ve::test::GLDirectorTest {
public:
    // Touch state is reset on both sides of each test, so it starts and ends with no touch in
    // progress.
    void SetUp() override {
        GLDirectorTest::SetUp();
        ve::VeEGLViewProtocol::resetTouches();
    }
    void TearDown() override {
        ve::VeEGLViewProtocol::resetTouches();
        GLDirectorTest::TearDown();
    }
    // A right-then-up stroke ("02", sign 2) in frame pixels (y down).
    static void strokeRightUp(float x, float y) {
        ve::test::touchBegan(1, x, y);
        ve::test::touchMoved(1, x + 30, y);
        ve::test::touchMoved(1, x + 60, y);
        ve::test::touchMoved(1, x + 60, y - 30);
        ve::test::touchMoved(1, x + 60, y - 60);
        ve::test::touchEnded(1, x + 60, y - 60);
    }
};

TEST_F(GestureLayerTest, TouchesThroughTheDispatcherYieldTheSignOnce) {
    GestureLayer* layer = GestureLayer::create({2, 5, 99});
    ASSERT_NE(layer, nullptr);
    layer->retain();  // outlives its time in the scene
    auto* behind = new Behind();
    // Registered to swallow touches, yet its log below shows the layer lets every touch through to
    // it.
    director->getTouchDispatcher()->addTargetedDelegate(behind, 5, true);
    EXPECT_EQ(layer->takeMatchedSign(), 0) << "nothing before any touch";

    strokeRightUp(100, 200);
    EXPECT_EQ(layer->takeMatchedSign(), -1) << "not in the running scene: strokes are not seen";

    scene->addChild(layer);
    // The layer is ticked once in the running scene before the next stroke arrives.
    director->mainLoop();
    strokeRightUp(100, 200);
    EXPECT_EQ(layer->takeMatchedSign(), 2);
    EXPECT_EQ(layer->takeMatchedSign(), -1) << "delivered once";
    // Each stroke is one began, four moves and one end, so the two strokes log "bmmmme" twice.
    EXPECT_EQ(behind->log, "bmmmmebmmmme") << "the handler behind gets every touch";

    // Two gestures before a poll: only the second ("050": right, down-left, right).
    strokeRightUp(100, 200);
    // (140, 100) is right (0); then (-30, +30) with y down is down-left (5); then right again (0).
    // The 2 from the stroke before is overwritten by this 5.
    ve::test::touchBegan(1, 100, 100);
    ve::test::touchMoved(1, 140, 100);
    ve::test::touchMoved(1, 110, 130);
    ve::test::touchMoved(1, 150, 130);
    ve::test::touchEnded(1, 150, 130);
    EXPECT_EQ(layer->takeMatchedSign(), 5);

    // A cancelled touch is not matched.
    ve::test::touchBegan(1, 100, 200);
    ve::test::touchMoved(1, 160, 200);
    ve::test::touchCancelled(1, 160, 200);
    // Without a touchEnded the stroke is never matched.
    EXPECT_EQ(layer->takeMatchedSign(), -1);

    scene->removeChild(layer);
    strokeRightUp(100, 200);
    EXPECT_EQ(layer->takeMatchedSign(), -1) << "after leaving the scene strokes are not seen";
    director->getTouchDispatcher()->removeDelegate(behind);
    behind->release();
    layer->release();
}

TEST_F(GestureLayerTest, SignsOutsideTheCatalogueRecogniseNothing) {
    // None of 99, 0 or -3 is in the catalogue, so the layer has no template and both strokes below
    // go unmatched.
    GestureLayer* layer = GestureLayer::create({99, 0, -3});
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    director->mainLoop();
    strokeRightUp(100, 200);
    ve::test::touchBegan(1, 100, 100);
    ve::test::touchMoved(1, 200, 100);
    ve::test::touchEnded(1, 200, 100);
    EXPECT_EQ(layer->takeMatchedSign(), 0);
}

}  // namespace
