// Action timelines read from layout files and played on the widgets: values at fixed frame
// steps and pixels at the end, frames of every kind, play, stop and loop, and timelines whose
// widgets are missing or whose frames are malformed.
#include "engine/core/VeArray.h"
#include "engine/studio/ActionManagerEx.h"
#include "engine/studio/ActionNode.h"
#include "engine/studio/ActionObject.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/WidgetSearch.h"
#include "tests/engine/studio/LayoutSamples.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace ve::test::ui {
namespace {

using namespace ve::ui;
using ve::extension::ActionManager;
using ve::extension::ActionNode;
using ve::extension::ActionObject;
using ve::extension::GUIReader;

// A white 20 x 20 picture ("show", action tag 7) animated on every track over frames 0 to 10,
// and a cyan one ("late", tag 8) whose only track starts at frame 10.
const char* kShowLayout = R"({ "version": "1.2.0.1", "designWidth": 1024, "designHeight": 614,
  "textures": ["ui.plist"],
  "widgetTree": { "classname": "Layout", "options": { "name": "root" }, "children": [
    { "classname": "ImageView", "options": { "name": "show", "actiontag": 7, "x": 100, "y": 100,
        "fileNameData": {"resourceType": 1, "path": "ball_d.png"} } },
    { "classname": "ImageView", "options": { "name": "late", "actiontag": 8, "x": 900, "y": 500,
        "fileNameData": {"resourceType": 1, "path": "item.png"} } } ] },
  "animation": { "actionlist": [
    { "name": "Show", "loop": false, "unittime": 0.1, "actionnodelist": [
      { "ActionTag": 7, "actionframelist": [
        { "frameid": 0, "tweenType": 0, "positionx": 100, "positiony": 100, "scalex": 1, "scaley": 1,
          "rotation": 0, "opacity": 255, "colorr": 255, "colorg": 255, "colorb": 255 },
        { "frameid": 10, "tweenType": 0, "positionx": 300, "positiony": 200, "scalex": 2, "scaley": 3,
          "rotation": 90, "opacity": 128, "colorr": 255, "colorg": 0, "colorb": 0 } ] },
      { "ActionTag": 8, "actionframelist": [
        { "frameid": 10, "positionx": 500, "positiony": 500 },
        { "frameid": 20, "tweenType": 4, "positionx": 700, "positiony": 500 } ] } ] },
    { "name": "Loop", "loop": true, "unittime": 0.1, "actionnodelist": [
      { "ActionTag": 7, "actionframelist": [
        { "frameid": 0, "positionx": 0, "positiony": 0 }, { "frameid": 5, "positionx": 500, "positiony": 0 } ] } ] },
    { "name": "Empty loop", "loop": true, "unittime": 0.1 } ] } })";

// Builds on UITest, which provides the group that hosts trees, the temporary directory and the
// single-frame tick.
class TimelineTest : public UITest {
protected:
    // Writes the text under the temporary directory and reads it as a layout. The tree is returned
    // unhosted, or null if reading fails.
    Widget* read(const std::string& name, const std::string& text)
    {
        const std::string path = dir.write(name, text);
        return GUIReader::instance()->widgetFromJsonFile(path.c_str());
    }
    // Reads the layout and hosts its tree.
    Widget* show(const std::string& name, const std::string& text)
    {
        Widget* root = read(name, text);
        // A null root is passed back without touching the group.
        if (root) group->addWidget(root);
        return root;
    }
    // Runs single ticks. The step tables below count frames of 20 ms this way.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) tick();
    }
};

TEST_F(TimelineTest, FilesAreKeptUnderTheirBareNameAndTimelinesFoundByName)
{
    // The custom class is registered before the sample that uses it is read.
    LayoutSamples::registerCustomClass();
    Widget* root = show("gameui/all_v300.json", LayoutSamples::allWidgets());
    ASSERT_NE(root, nullptr);
    ActionManager* m = ActionManager::instance();
    // Timelines are kept under the file's bare name, so the full path and the path with its
    // directory both miss. Unknown timeline names and files never read give null for both get and
    // play.
    EXPECT_EQ(m->getActionByName((dir.path() + "/gameui/all_v300.json").c_str(), "Animation0"), nullptr);
    EXPECT_EQ(m->getActionByName("gameui/all_v300.json", "Animation0"), nullptr);
    EXPECT_EQ(m->getActionByName("all_v300.json", "NoSuch"), nullptr);
    EXPECT_EQ(m->getActionByName("never_read.json", "Animation0"), nullptr);
    EXPECT_EQ(m->playActionByName("never_read.json", "Animation0"), nullptr);

    ActionObject* a = m->getActionByName("all_v300.json", "Animation0");
    ASSERT_NE(a, nullptr);
    // The file holds two timelines named Animation0; the lookup returns the first, whose unit time
    // is 0.1.
    EXPECT_FLOAT_EQ(a->getUnitTime(), 0.1f) << "the first of two timelines of that name";
    EXPECT_FLOAT_EQ(a->getTotalTime(), 1.0f);
    ActionObject* turn = m->getActionByName("all_v300.json", "Turn");
    ASSERT_NE(turn, nullptr);
    EXPECT_FLOAT_EQ(turn->getTotalTime(), 2.0f);

    // The rotation track turns by the differences of its key frames: +350, then -340.
    Widget* v2 = findWidgetByName(root, "v2");
    // At 0.5 s the widget is halfway to +350, at 175. At 1.5 s it is halfway back by 340: 350 -
    // 170 = 180. From 2 s on it holds at 10, as the 3 s step shows.
    const struct {
        float time, rotation;
    } steps[] = {{0.0f, 0.0f}, {0.5f, 175.0f}, {1.0f, 350.0f}, {1.5f, 180.0f}, {2.0f, 10.0f}, {3.0f, 10.0f}};
    for (const auto& s : steps) {
        turn->applyTimelineTime(s.time);
        EXPECT_NEAR(v2->getRotation(), s.rotation, 1e-3f) << "at " << s.time << " s";
    }

    // Reading the same name again replaces the timelines.
    read("other/all_v300.json", "{\"version\": \"1.2.0.1\", \"widgetTree\": {\"classname\": \"Layout\"}, "
                                "\"animation\": {\"actionlist\": [{\"name\": \"Only\"}]}}");
    // Reading a file with the same bare name from another directory replaces the whole set.
    // Animation0 is gone and only "Only" remains.
    EXPECT_EQ(m->getActionByName("all_v300.json", "Animation0"), nullptr);
    EXPECT_NE(m->getActionByName("all_v300.json", "Only"), nullptr);
}

TEST_F(TimelineTest, PlayedTimelineMovesScalesTurnsFadesAndTintsItsWidgets)
{
    // Both widgets are moved away from their file positions below, so the jump back on play is
    // visible.
    Widget* root = show("show.json", kShowLayout);
    ASSERT_NE(root, nullptr);
    Widget* img = findWidgetByName(root, "show");
    Widget* late = findWidgetByName(root, "late");
    img->setPosition(VePoint(50, 50));
    late->setPosition(VePoint(10, 10));

    // Playing applies time 0 at once: "show" goes back to 100, and "late" goes to 500 even though
    // its first key frame is frame 10.
    ActionObject* a = ActionManager::instance()->playActionByName("show.json", "Show");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->getTotalTime(), 1.0f) << "the longest node spans 10 frames";
    // Playing puts every widget at its state at time 0 at once, also a track whose first key
    // frame is later than 0.
    EXPECT_FLOAT_EQ(img->getPositionX(), 100);
    EXPECT_FLOAT_EQ(late->getPositionX(), 500);

    // Frames of 20 ms; the first frame after play counts no time.
    const struct {
        // frames counts ticks since play. The first tick counts no time, so 11 ticks are 0.2 s.
        // That gives x = 100 + 200 × 0.2 = 140, scale 1 + 0.2 = 1.2 and 1 + 2 × 0.2 = 1.4, opacity
        // 255 - 127 × 0.2 ≈ 229, green 255 × 0.8 = 204, and late 500 + 200 × 0.2² under its
        // quadratic-in ease.
        int frames;
        float x, y, scaleX, scaleY, rotation;
        int opacity, green;
        float lateX;
    } steps[] = {
        {1, 100, 100, 1, 1, 0, 255, 255, 500},
        {11, 140, 120, 1.2f, 1.4f, 18, 229, 204, 500 + 200 * 0.04f},
        {26, 200, 150, 1.5f, 2, 45, 191, 127, 500 + 200 * 0.25f},
        {51, 300, 200, 2, 3, 90, 128, 0, 700},
        {80, 300, 200, 2, 3, 90, 128, 0, 700},
    };
    int done = 0;
    for (const auto& s : steps) {
        // Only the difference from the previous row is ticked, so each row's count is cumulative
        // since play.
        ticks(s.frames - done);
        done = s.frames;
        EXPECT_NEAR(img->getPositionX(), s.x, 0.01f) << "after " << s.frames << " frames";
        EXPECT_NEAR(img->getPositionY(), s.y, 0.01f) << "after " << s.frames << " frames";
        EXPECT_NEAR(img->getScaleX(), s.scaleX, 1e-4f) << "after " << s.frames << " frames";
        EXPECT_NEAR(img->getScaleY(), s.scaleY, 1e-4f) << "after " << s.frames << " frames";
        EXPECT_NEAR(img->getRotation(), s.rotation, 0.01f) << "after " << s.frames << " frames";
        EXPECT_NEAR(img->getOpacity(), s.opacity, 1) << "after " << s.frames << " frames";
        // Red is 255 on both key frames, while green and blue fall together to 0, so the tint ends
        // pure red.
        EXPECT_EQ(img->getColor().r, 255) << "after " << s.frames << " frames";
        EXPECT_NEAR(img->getColor().g, s.green, 1) << "after " << s.frames << " frames";
        EXPECT_NEAR(img->getColor().b, s.green, 1) << "after " << s.frames << " frames";
        EXPECT_NEAR(late->getPositionX(), s.lateX, 0.01f) << "after " << s.frames << " frames (quadratic in)";
    }

    // The white picture is drawn red at half opacity, 40 x 60 around (300, 200), turned a quarter:
    // 60 wide and 40 high.
    const Frame f = frame();
    // Scaled 2 by 3, the 20-point picture is 40 by 60. Turned a quarter, it spans x 270 to 330 and
    // y 180 to 220. The checked area is that box inset by 4, and white tinted red at opacity 128
    // over black gives red 128.
    EXPECT_TRUE(areaIs(f, 274, 184, 52, 32, Rgba{128, 0, 0, 255}, 10));
    // This strip lies between y 225 and 235, just past the turned picture's edge at 220.
    EXPECT_TRUE(areaIs(f, 265, 225, 70, 10, kBlack)) << "nothing above the turned picture";
    // This box is centred on the file's starting point (100, 100), where the picture began.
    EXPECT_TRUE(areaIs(f, 90, 90, 20, 20, kBlack)) << "nothing left at the start";
}

TEST_F(TimelineTest, StopHoldsPlayRestartsAndLoopReplays)
{
    Widget* root = show("show.json", kShowLayout);
    ASSERT_NE(root, nullptr);
    Widget* img = findWidgetByName(root, "show");
    ActionManager* m = ActionManager::instance();

    ActionObject* a = m->playActionByName("show.json", "Show");
    ticks(26);
    // 26 ticks are 0.5 s, halfway from 100 to 300.
    EXPECT_NEAR(img->getPositionX(), 200, 0.01f);
    a->stop();
    ticks(10);
    EXPECT_NEAR(img->getPositionX(), 200, 0.01f) << "stopped where it was";

    a->play();
    // play after stop resets to time 0 at once, before any tick.
    EXPECT_FLOAT_EQ(img->getPositionX(), 100) << "play starts again from time 0";
    ticks(26);
    a->play();
    ticks(11);
    // After the restart, 11 ticks reproduce the first 0.2 s: 140.
    EXPECT_NEAR(img->getPositionX(), 140, 0.01f) << "playing a playing timeline restarts it";
    a->stop();

    // A loop of 0.5 s from x = 0 to 500 replays in the frame after it ends.
    ActionObject* loop = m->playActionByName("show.json", "Loop");
    ASSERT_NE(loop, nullptr);
    // 5 frames × 0.1 s give 0.5 s.
    EXPECT_FLOAT_EQ(loop->getTotalTime(), 0.5f);
    ticks(26);
    EXPECT_NEAR(img->getPositionX(), 500, 0.01f) << "the end of the first round";
    // The round ends at 500, and the replay from time 0 shows only one tick later.
    ticks(1);
    EXPECT_NEAR(img->getPositionX(), 0, 0.01f) << "replayed from time 0";
    // 11 ticks into the second round are 0.2 of 0.5 s, so x = 0.4 × 500 = 200.
    ticks(11);
    EXPECT_NEAR(img->getPositionX(), 200, 0.01f) << "the second round runs as the first";
    ticks(40);
    // Over 40 more ticks, spanning further rounds, x never passes the loop's end at 500.
    EXPECT_LT(img->getPositionX(), 500.01f);
    loop->stop();
    // After stop, the position must hold through 30 ticks.
    const float held = img->getPositionX();
    ticks(30);
    EXPECT_FLOAT_EQ(img->getPositionX(), held);

    // A looping timeline without nodes replays itself every frame, harmlessly.
    ActionObject* empty = m->playActionByName("show.json", "Empty loop");
    ASSERT_NE(empty, nullptr);
    // With no nodes, the span is 0, so the loop ends as soon as it starts.
    EXPECT_FLOAT_EQ(empty->getTotalTime(), 0.0f);
    ticks(5);
    empty->stop();
}

TEST_F(TimelineTest, FrameElementsGiveOneFramePerPropertyGroup)
{
    const struct {
        const char* name;
        const char* frame;
        // Tracks are indexed by frame type: each element adds one frame to every track whose
        // properties it names. Values are cut to 8 bits, so opacity 300 becomes 300 - 256 = 44,
        // colour 256 becomes 0, and -1 and 511 become 255. A null property becomes 0, and
        // tweenParameter [1, null] becomes {1, 0}.
        int tracks[5];  // frames per track: move, scale, rotation, tint, fade
        const char* check;
        int tween = 0;
        std::vector<float> parameters = {};
    } rows[] = {
        {"position", R"("positionx": 30, "positiony": 40)", {1, 0, 0, 0, 0}, "x=30 y=40"},
        {"position null", R"("positionx": null, "positiony": 40)", {1, 0, 0, 0, 0}, "x=0 y=40"},
        {"scale", R"("scalex": 2, "scaley": 0.5)", {0, 1, 0, 0, 0}, "sx=2 sy=0.5"},
        {"rotation", R"("rotation": 30)", {0, 0, 1, 0, 0}, "r=30"},
        {"opacity", R"("opacity": 100)", {0, 0, 0, 0, 1}, "o=100"},
        {"opacity cut to 8 bits", R"("opacity": 300)", {0, 0, 0, 0, 1}, "o=44"},
        {"colour", R"("colorr": 10, "colorg": 20, "colorb": 30)", {0, 0, 0, 1, 0}, "c=10,20,30"},
        {"colour cut to 8 bits", R"("colorr": 256, "colorg": -1, "colorb": 511)", {0, 0, 0, 1, 0}, "c=0,255,255"},
        {"position and rotation", R"("positionx": 5, "rotation": 15, "tweenType": 5, "tweenParameter": [1, null])",
         {1, 0, 1, 0, 0}, "x=5 y=0 r=15", 5, {1, 0}},
        {"nothing", R"("frameid": 3)", {0, 0, 0, 0, 0}, ""},
    };
    for (const auto& r : rows) {
        // The row's properties are spliced into a single element at frame 4 of node tag 3, which
        // is the root Layout itself.
        const std::string text = std::string(R"({"version": "1.2.0.1", "widgetTree": {"classname": "Layout",
            "options": {"actiontag": 3, "width": 10, "height": 10}}, "animation": {"actionlist": [{"name": "A",
            "unittime": 0.1, "actionnodelist": [{"ActionTag": 3, "actionframelist": [{"frameid": 4, )") +
                                 r.frame + "}]}]}]}}";
        Widget* root = read("frames.json", text);
        ASSERT_NE(root, nullptr) << r.name;
        ActionObject* a = ActionManager::instance()->getActionByName("frames.json", "A");
        ASSERT_NE(a, nullptr) << r.name;
        ASSERT_EQ(a->getNodes()->count(), 1u) << r.name;
        auto* node = static_cast<ActionNode*>(a->getNodes()->objectAtIndex(0));
        EXPECT_EQ(node->getTargetNode(), root) << r.name;
        // Tracks without a frame skip the per-frame checks but still have their count compared.
        for (int t = 0; t < 5; ++t) {
            EXPECT_EQ(static_cast<int>(node->getTrack(t)->count()), r.tracks[t]) << r.name << " track " << t;
            if (node->getTrack(t)->count() == 0) continue;
            auto* frame = static_cast<ve::extension::ActionFrame*>(node->getTrack(t)->objectAtIndex(0));
            EXPECT_EQ(frame->getFrameIndex(), 4) << r.name;
            EXPECT_EQ(frame->getFrameType(), t) << r.name;
            // Every frame of one element shares its index, tween type and parameters.
            EXPECT_EQ(frame->getTweenType(), r.tween) << r.name;
            EXPECT_EQ(frame->getTweenParameters(), r.parameters) << r.name;
        }
        // Applying the frame's time gives the widget the frame's values.
        root->setColor(veWHITE);
        root->setOpacity(255);
        // 0.4 s is frame 4 at the unit time of 0.1, the frame's own time.
        a->applyTimelineTime(0.4f);
        std::string got;
        auto add = [&](const std::string& s) { got += (got.empty() ? "" : " ") + s; };
        // Rounds to three decimals and prints with %g, so 2 prints "2" and 0.5 prints "0.5",
        // matching the check strings.
        auto num = [](float v) {
            char b[32];
            std::snprintf(b, sizeof b, "%g", std::round(v * 1000) / 1000);
            return std::string(b);
        };
        if (node->getTrack(0)->count()) add("x=" + num(root->getPositionX()) + " y=" + num(root->getPositionY()));
        if (node->getTrack(1)->count()) add("sx=" + num(root->getScaleX()) + " sy=" + num(root->getScaleY()));
        if (node->getTrack(2)->count()) add("r=" + num(root->getRotation()));
        // Opacity is added before colour, which is the order the check strings use.
        if (node->getTrack(4)->count()) add("o=" + std::to_string(root->getOpacity()));
        if (node->getTrack(3)->count())
            add("c=" + std::to_string(root->getColor().r) + "," + std::to_string(root->getColor().g) + "," +
                std::to_string(root->getColor().b));
        EXPECT_EQ(got, r.check) << r.name;
    }
}

TEST_F(TimelineTest, MissingWidgetsAndMalformedTimelinesLoadAsFarAsSound)
{
    const struct {
        const char* name;
        const char* animation;
        // The expected total time is the frame span times the unit time: 30 × 0.1 = 3.0, -0.1
        // gives -3.0, and ((2^31 - 1) - (-2^31)) × 0.1 = 429496729.5. A value of -1 means no
        // timeline named A can be played at all.
        float totalTime;
    } cases[] = {
        {"widget missing", R"({"actionlist": [{"name": "A", "unittime": 0.1, "actionnodelist": [{"ActionTag": 99,
            "actionframelist": [{"frameid": 0, "positionx": 1}, {"frameid": 30, "positionx": 2}]}]}]})", 3.0f},
        {"no unit time: every frame at 0", R"({"actionlist": [{"name": "A", "actionnodelist": [{"ActionTag": 3,
            "actionframelist": [{"frameid": 0, "positionx": 1}, {"frameid": 30, "positionx": 2}]}]}]})", 0.0f},
        {"negative unit time", R"({"actionlist": [{"name": "A", "unittime": -0.1, "actionnodelist": [{"ActionTag": 3,
            "actionframelist": [{"frameid": 0, "positionx": 1}, {"frameid": 30, "positionx": 2}]}]}]})", -3.0f},
        {"frames out of order", R"({"actionlist": [{"name": "A", "unittime": 0.1, "actionnodelist": [{"ActionTag": 3,
            "actionframelist": [{"frameid": 30, "rotation": 1}, {"frameid": 0, "rotation": 2},
            {"frameid": 10, "rotation": 3}]}]}]})", 0.0f},
        {"extreme frame indices", R"({"actionlist": [{"name": "A", "unittime": 0.1, "actionnodelist": [{"ActionTag": 3,
            "actionframelist": [{"frameid": -2147483648, "scalex": 1}, {"frameid": 2147483647, "scalex": 2}]}]}]})",
         429496729.5f},
        {"Bezier with too few parameters", R"({"actionlist": [{"name": "A", "unittime": 0.1, "actionnodelist": [
            {"ActionTag": 3, "actionframelist": [{"frameid": 0, "opacity": 0},
            {"frameid": 2, "opacity": 255, "tweenType": -1, "tweenParameter": [0.5]}]}]}]})", 0.2f},
        {"fade and tint eased far out of range", R"({"actionlist": [{"name": "A", "unittime": 0.1, "actionnodelist": [
            {"ActionTag": 3, "actionframelist": [{"frameid": 0, "opacity": 0, "colorr": 0, "colorg": 0, "colorb": 0},
            {"frameid": 2, "opacity": 255, "colorr": 255, "colorg": 9, "colorb": 0, "tweenType": -1,
             "tweenParameter": [1e30, -1e30, 3e38, -3e38]}]}]}]})", 0.2f},
        {"opacity beyond what an int holds as a float", R"({"actionlist": [{"name": "A", "unittime": 0.1,
            "actionnodelist": [{"ActionTag": 3, "actionframelist": [{"frameid": 0, "opacity": 2147483647},
            {"frameid": 2, "opacity": -2147483648, "tweenType": 18}]}]}]})", 0.2f},
        {"wrong types", R"({"actionlist": [null, 1, "x", [], {"name": 5, "loop": "yes", "unittime": "0.1",
            "actionnodelist": {"a": 1}}, {"name": "A", "actionnodelist": [null, 2, {"ActionTag": "3",
            "actionframelist": [null, 7, {"frameid": "1", "tweenType": [], "tweenParameter": "x",
            "positionx": {}, "colorr": "red"}]}]}]})", 0.0f},
        {"no action list", R"({"actionlist": {"name": "A"}})", -1.0f},
        {"not an object", R"([1, 2])", -1.0f},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"version": "1.2.0.1", "widgetTree": {"classname": "Layout",
            "options": {"actiontag": 3, "width": 10, "height": 10}}, "animation": )") +
                                 c.animation + "}";
        // The tree is hosted so the frames below draw it, and removed at the end of each case so
        // the next case starts alone.
        Widget* root = show("bad_timeline.json", text);
        ASSERT_NE(root, nullptr) << c.name << ": the widget tree is read whatever the timelines hold";
        ActionObject* a = ActionManager::instance()->playActionByName("bad_timeline.json", "A");
        if (c.totalTime == -1.0f) {
            EXPECT_EQ(a, nullptr) << c.name;
        } else {
            ASSERT_NE(a, nullptr) << c.name;
            EXPECT_FLOAT_EQ(a->getTotalTime(), c.totalTime) << c.name;
            // No value is checked here. The case passes if applying zero, small, huge and negative
            // times, then playing, and then the frames below all run through.
            for (float t : {0.0f, 0.05f, 1.0f, 1e30f, -1.0f}) a->applyTimelineTime(t);
            a->play();
        }
        frame(5);
        // stop is called only when a timeline was found; frames still ran when none was.
        if (a) a->stop();
        root->removeFromParent();
    }
}

TEST_F(TimelineTest, TimelineOutlivingItsWidgetTreeStillPlaysSafely)
{
    // The tree is read but never hosted.
    Widget* root = read("gone.json", kShowLayout);
    ASSERT_NE(root, nullptr);
    // Never hosted: the tree goes with the autorelease pool of the next frame.
    frame();
    // The timeline is played after the tree it animates has gone.
    ActionObject* a = ActionManager::instance()->playActionByName("gone.json", "Show");
    ASSERT_NE(a, nullptr);
    // 60 frames are 1.2 s, past the timeline's 1 s end, so it plays through to its end.
    frame(60);
    a->play();
    frame(3);
    a->stop();
    // Reading the file again drops the old timelines and with them the last of the old tree.
    read("gone.json", kShowLayout);
    // A frame runs after the second read to drain the autorelease pool.
    frame();
}

} // namespace
} // namespace ve::test::ui
