/*
 * These tests check how a menu routes single-finger touches to its items: which item is selected,
 * unselected or activated, and when a touch passes on to a background layer that claims it.
 * LoggingItem and BackgroundLayer append to the shared g_events log, and each test compares that
 * log with the sequence it expects after injecting touches at frame pixels. Each fixture holds one
 * background layer and one menu with items A and B side by side. Further tests cover the target
 * callback and how a sprite item switches its pictures with its state.
 */
#include "engine/layers/VeLayer.h"
#include "engine/menu/VeMenu.h"
#include "tests/engine/InputInjection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ve {
namespace {

// Cleared in SetUp and before each case, so every comparison sees only its own gesture.
std::vector<std::string> g_events;

// An item of 100 x 40 points that logs its state changes as "A+", "A-" and "A!".
class LoggingItem : public VeMenuItem {
public:
    // The item has no target or selector, so activating it does nothing but log. Placed at (100,
    // 200), it covers x 50..150 and y 180..220.
    static LoggingItem* create(const char* name, float x, float y)
    {
        auto* p = new LoggingItem();
        p->m_name = name;
        p->initWithTarget(nullptr, nullptr);
        p->setContentSize(VeSize(100, 40));
        p->setPosition(VePoint(x, y));
        p->autorelease();
        return p;
    }
    void selected() override
    {
        VeMenuItem::selected();
        g_events.push_back(m_name + "+");
    }
    void unselected() override
    {
        VeMenuItem::unselected();
        g_events.push_back(m_name + "-");
    }
    // The "!" entry is logged only while the item is enabled, so a disabled item that is activated
    // leaves no entry.
    void activate() override
    {
        if (isEnabled()) g_events.push_back(m_name + "!");
        VeMenuItem::activate();
    }
    std::string m_name;
};

// Claims every touch that the menu lets through.
class BackgroundLayer : public VeLayer {
public:
    // Returning true claims any touch that reaches this layer, so a "background" entry marks a
    // touch the menu did not take.
    bool touchBegan(VeTouch*, VeEvent*) override
    {
        g_events.push_back("background");
        return true;
    }
};

class MenuTouchTest : public test::InputTest {
public:
    void SetUp() override
    {
        InputTest::SetUp();
        // The flat projection maps pixels to points without rounding noise, so edges are exact.
        director->setProjection(kVeDirectorProjection2D);
        g_events.clear();
        auto* background = new BackgroundLayer();
        background->init();
        background->setTouchMode(kVeTouchesOneByOne);
        background->setTouchEnabled(true);
        background->autorelease();
        scene->addChild(background);

        // GL coordinates: A spans x 50..150, y 180..220; B spans x 250..350, y 180..220.
        a = LoggingItem::create("A", 100, 200);
        b = LoggingItem::create("B", 300, 200);
        menu = VeMenu::create(a, b, nullptr);
        menu->setPosition(VePoint(0, 0));
        scene->addChild(menu);
    }

    // Frame pixels have their origin at the top left: GL y 200 is frame y 120.
    static constexpr float kRowY = 120;

    LoggingItem* a = nullptr;
    LoggingItem* b = nullptr;
    VeMenu* menu = nullptr;
};

// Each step gives a phase and a frame-pixel position for finger 0. The expected events are the
// whole log for the gesture.
struct Gesture {
    const char* name;
    std::vector<std::pair<test::TouchPhase, VePoint>> steps; // frame pixels, finger 0
    std::vector<std::string> expect;
};

TEST_F(MenuTouchTest, TapSlideOffAndSlideOnto)
{
    using P = test::TouchPhase;
    // With GL y = 320 - frame y, frame y 10 is GL y 310, well above A, so the finger leaves the
    // item. The point (150, 100) is GL (150, 220), exactly on A's right and top edges, and still
    // counts as a hit. A touch that begins at x 200, in the gap between the items, belongs to the
    // background for its whole run, even after it moves onto A.
    const Gesture gestures[] = {
        {"tap", {{P::Began, {100, kRowY}}, {P::Ended, {100, kRowY}}}, {"A+", "A-", "A!"}},
        {"slide off and lift outside",
         {{P::Began, {100, kRowY}}, {P::Moved, {200, kRowY}}, {P::Ended, {200, kRowY}}},
         {"A+", "A-"}},
        {"slide onto another item",
         {{P::Began, {100, kRowY}}, {P::Moved, {200, kRowY}}, {P::Moved, {300, kRowY}}, {P::Ended, {300, kRowY}}},
         {"A+", "A-", "B+", "B-", "B!"}},
        {"slide off and back",
         {{P::Began, {100, kRowY}}, {P::Moved, {100, 10}}, {P::Moved, {120, kRowY}}, {P::Ended, {120, kRowY}}},
         {"A+", "A-", "A+", "A-", "A!"}},
        {"cancelled", {{P::Began, {300, kRowY}}, {P::Cancelled, {300, kRowY}}}, {"B+", "B-"}},
        {"starts between items", {{P::Began, {200, kRowY}}, {P::Moved, {100, kRowY}}, {P::Ended, {100, kRowY}}},
         {"background"}},
        {"right and top edges hit", {{P::Began, {150, 100}}, {P::Ended, {150, 100}}}, {"A+", "A-", "A!"}},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        g_events.clear();
        for (const auto& [phase, at] : g.steps) test::injectTouches(phase, {{0, at.x, at.y}});
        EXPECT_EQ(g_events, g.expect);
        // Whatever the gesture, the menu is back in the waiting state after it.
        EXPECT_EQ(menu->getState(), kVeMenuStateWaiting);
    }
}

// While A is tracking finger 0, the menu does not take finger 1, so the background gets it. A
// still activates when finger 0 lifts.
TEST_F(MenuTouchTest, SecondFingerIsNotClaimedWhileTracking)
{
    test::touchBegan(0, 100, kRowY);
    test::touchBegan(1, 300, kRowY);
    test::touchEnded(1, 300, kRowY);
    test::touchEnded(0, 100, kRowY);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A+", "background", "A-", "A!"}));
}

TEST_F(MenuTouchTest, TouchesPassThroughWhenTheMenuCannotTakeThem)
{
    struct Case {
        const char* name;
        void (*setup)(MenuTouchTest&);
    };
    const Case cases[] = {
        {"menu disabled", [](MenuTouchTest& t) { t.menu->setEnabled(false); }},
        {"menu invisible", [](MenuTouchTest& t) { t.menu->setVisible(false); }},
        {"ancestor invisible",
         [](MenuTouchTest& t) {
             // The menu itself stays visible; only the node that holds it is hidden.
             VeNode* holder = VeNode::create();
             t.menu->removeFromParentAndCleanup(false);
             holder->addChild(t.menu);
             holder->setVisible(false);
             t.scene->addChild(holder);
         }},
        {"item disabled", [](MenuTouchTest& t) { t.a->setEnabled(false); }},
        {"item invisible", [](MenuTouchTest& t) { t.a->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes the fixture, so the fixture is torn down and rebuilt to give every
        // case a fresh scene, menu and background.
        TearDown();
        SetUp();
        c.setup(*this);
        g_events.clear();
        test::tap(100, kRowY);
        EXPECT_EQ(g_events, (std::vector<std::string>{"background"}));
    }
}

// C, at z -1, covers x 70..170 and overlaps A. The tap at x 130 falls inside both, and only C
// responds.
TEST_F(MenuTouchTest, OverlappingItemsLowestZOrderWins)
{
    LoggingItem* over = LoggingItem::create("C", 120, 200);
    menu->addChild(over, -1);
    director->mainLoop(); // a draw sorts the children into drawing order
    test::tap(130, kRowY);
    EXPECT_EQ(g_events, (std::vector<std::string>{"C+", "C-", "C!"}));
}

TEST_F(MenuTouchTest, RemovingTheTrackedItemActivatesNothing)
{
    test::touchBegan(0, 100, kRowY);
    menu->removeChild(a, true);
    test::touchEnded(0, 100, kRowY);
    // Removing the tracked item logs no unselect and no activation, and the later lift is ignored.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A+"}));
    EXPECT_EQ(menu->getState(), kVeMenuStateWaiting);
}

TEST_F(MenuTouchTest, LeavingTheSceneWhileTrackingUnselects)
{
    test::touchBegan(0, 100, kRowY);
    menu->removeFromParentAndCleanup(false);
    // Leaving the scene unselects A at once and clears the tracked item, so the later lift adds
    // nothing to the log.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A+", "A-"}));
    EXPECT_EQ(menu->getState(), kVeMenuStateWaiting);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    test::touchEnded(0, 100, kRowY);
    EXPECT_EQ(g_events.size(), 2u);
}

// --- the callback and the sprite item's pictures ----------------------------------------------

class Receiver : public VeObject {
public:
    void onTap(VeObject* sender) { taps.push_back(sender); }
    std::vector<VeObject*> taps;
};

TEST_F(MenuTouchTest, ActivateCallsTheTargetWithTheItem)
{
    Receiver receiver;
    VeMenuItem* item = VeMenuItem::create(&receiver, menu_selector(Receiver::onTap));
    item->activate();
    item->setEnabled(false);
    item->activate();
    // Only the first, enabled activation reaches the receiver, with the item itself as sender.
    EXPECT_EQ(receiver.taps, (std::vector<VeObject*>{item}));
}

// The item takes its size from the normal picture, 64 wide, and puts its pictures under fixed tags
// with anchor x at 0. Only the picture for the current state is visible.
TEST_F(MenuTouchTest, SpriteItemShowsThePictureOfItsState)
{
    auto picture = [](float w, float h) {
        VeNode* n = VeNode::create();
        n->setContentSize(VeSize(w, h));
        return n;
    };
    VeNode* normal = picture(64, 32);
    VeNode* selected = picture(70, 30);
    VeMenuItemSprite* item = VeMenuItemSprite::create(normal, selected, nullptr);
    EXPECT_EQ(item->getContentSize().width, 64);
    EXPECT_EQ(item->getChildByTag(kVeNormalTag), normal);
    EXPECT_EQ(item->getChildByTag(kVeSelectedTag), selected);
    EXPECT_EQ(normal->getAnchorPoint().x, 0);

    auto shown = [&] {
        std::string s;
        if (normal->isVisible()) s += "N";
        if (selected->isVisible()) s += "S";
        if (item->getDisabledImage() && item->getDisabledImage()->isVisible()) s += "D";
        return s;
    };
    EXPECT_EQ(shown(), "N");
    item->selected();
    EXPECT_EQ(shown(), "S");
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), "N") << "no disabled picture: the normal one stays";

    VeNode* disabled = picture(64, 32);
    item->setDisabledImage(disabled);
    EXPECT_EQ(shown(), "D");
    item->setEnabled(true);
    EXPECT_EQ(shown(), "N");

    const unsigned children = item->getChildrenCount();
    item->setSelectedImage(selected);
    // Setting the selected picture it already has leaves the children as they are. A new normal
    // picture replaces the old child, keeping the same count, and resizes the item to 10.
    EXPECT_EQ(item->getChildrenCount(), children) << "same picture: nothing changes";
    VeNode* replacement = picture(10, 10);
    item->setNormalImage(replacement);
    EXPECT_EQ(item->getChildByTag(kVeNormalTag), replacement);
    EXPECT_EQ(item->getContentSize().width, 10);
    EXPECT_EQ(item->getChildrenCount(), children);
}

} // namespace
} // namespace ve
