// The widget base and the touch group driven through real injected touches: which widget takes
// a touch, the event numbers its listener sees, and the searches of the hosted tree.
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/WidgetSearch.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

namespace ve::test::ui {
namespace {

using namespace ve::ui;

// A panel that records what its children tell it.
class RecordingPanel : public Layout {
public:
    // Goes through createWidgetOf like the other widget factories, so callers get a
    // RecordingPanel, not a plain Layout.
    static RecordingPanel* create() { return createWidgetOf<RecordingPanel>(); }
    // Records the phase first and then passes it on to Layout, so the panel's normal handling of a
    // child's touch still runs. The third test compares these phases with what the winning
    // button's own listener saw.
    void onChildTouchEvent(int phase, Widget* sender, const VePoint& point) override
    {
        childPhases.push_back(phase);
        Layout::onChildTouchEvent(phase, sender, point);
    }
    // Only appended to and never cleared, so it holds every phase any child reported since the
    // panel was made.
    std::vector<int> childPhases;
};

// Adds a button maker on top of UITest, whose group, scene, press/drag/lift/abort and drawFrame
// helpers the tests below drive.
class WidgetTouchTest : public UITest {
protected:
    // A 64 x 32 touch-enabled button centred at (x, y).
    Button* addButton(Widget* parent, float x, float y)
    {
        Button* b = Button::create();
        b->loadTextureNormal("btn_n.png", UI_TEX_TYPE_PLIST);
        // The position is the button's centre, so (200, 300) gives the 168..232 x 284..316 box the
        // strokes below are laid out against.
        b->setPosition(VePoint(x, y));
        parent->addChild(b);
        return b;
    }
};

// One scripted touch: the steps are injected in order and events is the exact list the listener
// must end with. In these tables 0 is began, 1 moved, 2 ended inside, and 3 is both a cancel and a
// release outside the button.
struct Stroke {
    const char* name;
    std::vector<std::pair<char, VePoint>> steps;  // 'b' began, 'm' moved, 'e' ended, 'c' cancelled
    std::vector<int> events;
};

TEST_F(WidgetTouchTest, ListenerSeesThePhasesOfEveryStroke)
{
    // The button covers x 168..232, y 284..316.
    const Stroke strokes[] = {
        {"tap", {{'b', {200, 300}}, {'e', {200, 300}}}, {0, 2}},
        {"release outside", {{'b', {200, 300}}, {'m', {400, 300}}, {'e', {400, 300}}}, {0, 1, 3}},
        {"out and back", {{'b', {200, 300}}, {'m', {400, 300}}, {'m', {210, 305}}, {'e', {210, 305}}}, {0, 1, 1, 2}},
        {"cancelled", {{'b', {200, 300}}, {'c', {200, 300}}}, {0, 3}},
        {"edge is inside", {{'b', {168, 284}}, {'e', {168, 284}}}, {0, 2}},
        {"missed", {{'b', {100, 300}}, {'e', {100, 300}}}, {}},
    };
    // Each stroke gets a cleared group and a new button and log. For example, "out and back"
    // leaves at (400, 300) and returns to (210, 305), still inside 168..232, so it ends with 2
    // rather than 3.
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        group->clear();
        Button* b = addButton(group->getRootWidget(), 200, 300);
        EventLog log;
        log.listen(b);
        std::vector<bool> focus;
        // 'b', 'm' and 'e' map to press, drag and lift; any other letter, here 'c', goes to abort.
        for (const auto& [kind, p] : s.steps) {
            switch (kind) {
            case 'b': press(p.x, p.y); break;
            case 'm': drag(p.x, p.y); break;
            case 'e': lift(p.x, p.y); break;
            default: abort(p.x, p.y); break;
            }
            // Focus is sampled after every step so the drag out can be checked below.
            focus.push_back(b->isFocused());
        }
        EXPECT_EQ(log.events, s.events);
        EXPECT_FALSE(b->isFocused());
        EXPECT_EQ(b->getBrightStyle(), BRIGHT_NORMAL);
        // Only the strokes with more than two steps have a move at index 1, and in each of them
        // that move goes to (400, 300), outside the button. So focus must already be lost there,
        // not only at the end.
        if (s.steps.size() > 2) {
            EXPECT_FALSE(focus[1]) << "the highlight follows the finger out";
        }
        // Detaches the listener before log is destroyed at the end of this iteration.
        b->addTouchEventListener(nullptr, nullptr);
    }
}

TEST_F(WidgetTouchTest, OnlyAVisibleEnabledTouchEnabledWidgetTakesTheTouch)
{
    // prepare changes the panel or the button before a tap at the button's centre. taken says
    // whether the listener must see {0, 2} or nothing at all.
    struct Case {
        const char* name;
        void (*prepare)(Layout* panel, Button* button);
        bool taken;
    };
    // Being disabled or hidden blocks the touch whether it is set on the button or on its panel.
    // Not being bright does not block it.
    const Case cases[] = {
        {"plain", [](Layout*, Button*) {}, true},
        {"touch disabled", [](Layout*, Button* b) { b->setTouchEnabled(false); }, false},
        {"disabled", [](Layout*, Button* b) { b->setEnabled(false); }, false},
        {"disabled by its panel", [](Layout* p, Button*) { p->setEnabled(false); }, false},
        {"invisible", [](Layout*, Button* b) { b->setVisible(false); }, false},
        {"inside an invisible panel", [](Layout* p, Button*) { p->setVisible(false); }, false},
        {"not bright", [](Layout*, Button* b) { b->setBright(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group->clear();
        // The 400 x 400 panel is the group's widget, so the button at (200, 300) sits inside it
        // and the panel-level cases reach it.
        Layout* panel = Layout::create();
        panel->setSize(VeSize(400, 400));
        group->addWidget(panel);
        Button* b = addButton(panel, 200, 300);
        c.prepare(panel, b);
        EventLog log;
        log.listen(b);
        press(200, 300);
        lift(200, 300);
        EXPECT_EQ(log.events, c.taken ? std::vector<int>({0, 2}) : std::vector<int>{});
        b->addTouchEventListener(nullptr, nullptr);
    }
}

TEST_F(WidgetTouchTest, TheTopMostDeepestWidgetWinsAndAncestorsOnlyHearOfIt)
{
    RecordingPanel* panel = RecordingPanel::create();
    panel->setSize(VeSize(500, 500));
    panel->setTouchEnabled(true);
    group->addWidget(panel);
    Button* under = addButton(panel, 200, 300);
    Button* over = addButton(panel, 210, 300);  // later in the list: drawn on top
    EventLog underLog, overLog, panelLog;
    underLog.listen(under);
    overLog.listen(over);
    panelLog.listen(panel);

    // (205, 300) lies in both buttons: under spans 168..232 and over spans 178..242. The later
    // child, over, takes the whole stroke.
    press(205, 300);
    drag(206, 301);
    lift(206, 301);
    EXPECT_EQ(overLog.events, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(underLog.events.empty());
    EXPECT_TRUE(panelLog.events.empty());
    // The panel's own listener stays silent, but it is told of each child phase in order: began,
    // moved, ended.
    EXPECT_EQ(panel->childPhases, (std::vector<int>{0, 1, 2}));

    // Beside the buttons, the touch-enabled panel takes it itself.
    press(400, 100);
    // (400, 100) is outside both buttons, so the touch-enabled panel is the deepest widget there
    // and takes the touch.
    lift(400, 100);
    EXPECT_EQ(panelLog.events, (std::vector<int>{0, 2}));

    // A higher z-order puts the first button on top.
    under->setZOrder(5);
    // A frame is drawn before the next press, so the raised z-order is in place when the touch is
    // hit-tested.
    drawFrame();
    press(205, 300);
    lift(205, 300);
    EXPECT_EQ(underLog.events, (std::vector<int>{0, 2}));
    // Detaches all three listeners before the logs go out of scope.
    for (Widget* w : std::initializer_list<Widget*>{under, over, panel}) w->addTouchEventListener(nullptr, nullptr);
}

// A layer under the group: sees the touches the group does not claim.
class CountingLayer : public VeLayer {
public:
    // Returns an initialised, autoreleased layer, like the engine's own factories.
    static CountingLayer* create()
    {
        auto* l = new CountingLayer();
        l->init();
        l->autorelease();
        return l;
    }
    void onEnter() override
    {
        // The mode, priority and touch flag are set before VeLayer::onEnter, so the layer enters
        // with them already in place.
        setTouchMode(kVeTouchesOneByOne);
        setTouchPriority(10);
        setTouchEnabled(true);
        VeLayer::onEnter();
    }
    // Claims every touch it is offered and counts it, so began is the number of presses that
    // reached it.
    bool touchBegan(VeTouch*, VeEvent*) override
    {
        ++began;
        return true;
    }
    void touchEnded(VeTouch*, VeEvent*) override {}
    // Presses that were passed down to this layer.
    int began = 0;
};

TEST_F(WidgetTouchTest, UnclaimedTouchesAndClippedPartsPassToLowerLayers)
{
    CountingLayer* below = CountingLayer::create();
    // Z order -1 puts the layer under the touch group in the scene.
    scene->addChild(below, -1);
    Layout* clip = Layout::create();
    clip->setSize(VeSize(100, 100));
    clip->setPosition(VePoint(150, 250));  // covers 150..250 x 250..350
    clip->setClippingEnabled(true);
    group->addWidget(clip);
    Button* b = addButton(clip, 90, 50);  // world 208..272 x 284..316: its right part is clipped
    EventLog log;
    log.listen(b);

    // (240, 300) is inside both the clip panel and the button's visible part, so the button takes
    // the touch and nothing reaches the layer.
    press(240, 300);
    lift(240, 300);
    EXPECT_EQ(log.events, (std::vector<int>{0, 2}));
    EXPECT_TRUE(b->isAffectedByClipping());
    EXPECT_EQ(below->began, 0);

    // x 260 is on the button (208..272) but beyond the panel's right edge at 250, so the clipped
    // part does not take the touch.
    press(260, 300);  // on the button, outside its clipping panel
    lift(260, 300);
    press(600, 100);  // on nothing
    lift(600, 100);
    EXPECT_EQ(log.events, (std::vector<int>{0, 2}));
    // Both the clipped press and the press on empty space fell through to the layer; the button's
    // log is unchanged.
    EXPECT_EQ(below->began, 2);
    b->addTouchEventListener(nullptr, nullptr);
}

// Touch ids 1 to 3 are separate fingers; each stroke goes only to the widget its own press landed
// on.
TEST_F(WidgetTouchTest, EachFingerEndsOnlyWhatItPressed)
{
    Button* a = addButton(group->getRootWidget(), 200, 300);
    Button* b = addButton(group->getRootWidget(), 500, 300);
    EventLog logA, logB;
    logA.listen(a);
    logB.listen(b);
    press(200, 300, 1);
    press(500, 300, 2);
    press(800, 100, 3);  // on nothing: not claimed although others are held
    lift(800, 100, 3);
    // Finger 2 moves within b (468..532), which gives b its moved event.
    drag(520, 300, 2);
    // Lifting finger 1 ends only a. Finger 2 still holds b, so b stays focused with {0, 1}.
    lift(200, 300, 1);
    EXPECT_EQ(logA.events, (std::vector<int>{0, 2}));
    EXPECT_EQ(logB.events, (std::vector<int>{0, 1}));
    EXPECT_TRUE(b->isFocused());
    lift(520, 300, 2);
    EXPECT_EQ(logB.events, (std::vector<int>{0, 1, 2}));
    a->addTouchEventListener(nullptr, nullptr);
    b->addTouchEventListener(nullptr, nullptr);
}

// Removes the whole group from the scene when the button reports its release.
class Closer : public VeObject {
public:
    void onTouch(VeObject*, TouchEventType type)
    {
        // Takes the whole group out of the scene from inside the ended callback, while the group
        // is still dispatching that touch.
        if (type == TOUCH_EVENT_ENDED) group->removeFromParent();
    }
    TouchGroup* group = nullptr;
};

TEST_F(WidgetTouchTest, AListenerMayCloseTheScreenItIsOn)
{
    Button* b = addButton(group->getRootWidget(), 200, 300);
    Closer closer;
    closer.group = group;
    // closer lives on the stack for the whole test; the callback runs on the lift below.
    b->addTouchEventListener(&closer, toucheventselector(Closer::onTouch));
    press(200, 300);
    lift(200, 300);
    // The group was the scene's only child, so an empty scene shows the removal took effect and
    // the dispatch survived it.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTouchTest, SearchesArePreOrderAndFirstMatchWins)
{
    Widget* root = group->getRootWidget();
    Layout* a = Layout::create();
    a->setName("panel");
    a->setTag(7);
    Widget* a1 = Widget::create();
    a1->setName("item");
    a1->setTag(3);
    a1->setActionTag(11);
    a->addChild(a1);
    Widget* b = Widget::create();
    b->setName("item");
    b->setTag(3);
    b->setActionTag(11);
    root->addChild(a);
    root->addChild(b);
    Widget* unnamed = Widget::create();  // also called "default"
    b->addChild(unnamed);

    // The search goes depth first in insertion order: root, then a and its child a1, then b. So a1
    // is found before b, which has the same name, tag and action tag.
    EXPECT_EQ(group->getWidgetByName("item"), a1);
    EXPECT_EQ(group->getWidgetByTag(3), a1);
    EXPECT_EQ(findWidgetByActionTag(root, 11), a1);
    // The root itself carries the default name and is tested before any child, so it wins over the
    // unnamed child of b.
    EXPECT_EQ(group->getWidgetByName("default"), root);
    // Name matching is case-sensitive, and a search with no match returns null.
    EXPECT_EQ(group->getWidgetByName("Item"), nullptr);
    EXPECT_EQ(group->getWidgetByTag(99), nullptr);
    EXPECT_EQ(findWidgetByName(nullptr, "item"), nullptr);
    // getChildByName looks only at direct children, so it skips a1 inside a and finds b.
    EXPECT_EQ(root->getChildByName("item"), b) << "direct children only";
    EXPECT_EQ(root->getChildByTag(7), a);

    // clear empties the root but keeps the same root widget, so later searches find nothing below
    // it.
    group->clear();
    EXPECT_EQ(group->getRootWidget(), root);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(group->getWidgetByName("item"), nullptr);
}

} // namespace
} // namespace ve::test::ui
