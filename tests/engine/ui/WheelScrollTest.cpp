// The mouse wheel of a windowed run, injected as SDL hands it to the platform pump and carried
// by the real road (GL view, touch dispatcher, touch group) to the scroll, list and page views:
// a notch scrolls as a short drag would, over the view under the pointer only, and nothing
// else reacts to it.
#include "engine/input/VeInputBridge.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WidgetSearch.h"
#include "tests/engine/ui/UIFixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace ve::test::ui {
namespace {

using namespace ve::ui;

constexpr int TOP = SCROLLVIEW_EVENT_SCROLL_TO_TOP;
constexpr int BOTTOM = SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM;
constexpr int LEFT = SCROLLVIEW_EVENT_SCROLL_TO_LEFT;
constexpr int SCROLLING = SCROLLVIEW_EVENT_SCROLLING;
constexpr int BOUNCE_BOTTOM = SCROLLVIEW_EVENT_BOUNCE_BOTTOM;

class WheelScrollTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        pump.setFrameSize(w, h);
    }
    void TearDown() override
    {
        group->clear();
        UITest::TearDown();
    }
    // The wheel with the pointer at GL coordinates (x, y), as SDL reports it: window units with
    // the origin at the top left, whole notches in x and y, the exact amounts in the precise ones.
    void wheel(float x, float y, float right, float up, bool flipped = false)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = static_cast<Sint32>(right);
        e.wheel.y = static_cast<Sint32>(up);
        e.wheel.preciseX = right;
        e.wheel.preciseY = up;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = static_cast<Sint32>(x);
        e.wheel.mouseY = static_cast<Sint32>(static_cast<float>(h) - y);
        EXPECT_TRUE(pump.handleEvent(e));
    }
    ScrollView* addScrollView(int direction, VeSize inner)
    {
        ScrollView* v = ScrollView::create();
        v->setSize(VeSize(300, 200));
        v->setPosition(VePoint(100, 100));
        v->setDirection(direction);
        group->addWidget(v);
        v->setInnerContainerSize(inner);
        v->jumpInnerContainerTo(VePoint(0, innerAt(v).y));  // the left end in view
        v->addScrollEventListener(&log, scrollvieweventselector(ScrollLog::onScroll));
        log.events.clear();
        return v;
    }
    static VePoint innerAt(ScrollView* v) { return v->getInnerContainer()->getPosition(); }

    platform::InputPump pump{veEngineInputCallbacks()};
    ScrollLog log;
};

TEST_F(WheelScrollTest, ANotchScrollsAQuarterOfTheViewTheWayTheWheelTurns)
{
    // A 300 x 200 view, its content at the top left: a notch is 50 points up or down, 75
    // sideways. A notch down shows what lies below, so the content moves up.
    struct Case {
        const char* name;
        int direction;
        VeSize inner;
        float right, up;
        bool flipped;
        VePoint moved;
        std::vector<int> events;
    };
    const Case cases[] = {
        {"down", SCROLLVIEW_DIR_VERTICAL, {300, 600}, 0, -1, false, {0, 50}, {SCROLLING}},
        {"two notches at once", SCROLLVIEW_DIR_VERTICAL, {300, 600}, 0, -2, false, {0, 100}, {SCROLLING}},
        {"a smooth device's half notch", SCROLLVIEW_DIR_VERTICAL, {300, 600}, 0, -0.5f, false, {0, 25}, {SCROLLING}},
        {"up at the top", SCROLLVIEW_DIR_VERTICAL, {300, 600}, 0, 1, false, {0, 0}, {SCROLLING, TOP}},
        {"natural scrolling is undone", SCROLLVIEW_DIR_VERTICAL, {300, 600}, 0, 1, true, {0, 50}, {SCROLLING}},
        {"a sideways wheel on a vertical view", SCROLLVIEW_DIR_VERTICAL, {300, 600}, 1, 0, false, {0, 0}, {}},
        {"down turns a sideways view right", SCROLLVIEW_DIR_HORIZONTAL, {900, 200}, 0, -1, false, {-75, 0},
         {SCROLLING}},
        {"right on a sideways view", SCROLLVIEW_DIR_HORIZONTAL, {900, 200}, 1, 0, false, {-75, 0}, {SCROLLING}},
        {"left at the start", SCROLLVIEW_DIR_HORIZONTAL, {900, 200}, -1, 0, false, {0, 0}, {SCROLLING, LEFT}},
        {"both ways at once", SCROLLVIEW_DIR_BOTH, {900, 600}, 1, -1, false, {-75, 50}, {SCROLLING}},
        {"a view that does not scroll", SCROLLVIEW_DIR_NONE, {300, 600}, 0, -1, false, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* v = addScrollView(c.direction, c.inner);
        const VePoint before = innerAt(v);
        wheel(250, 200, c.right, c.up, c.flipped);
        EXPECT_FLOAT_EQ(innerAt(v).x, before.x + c.moved.x);
        EXPECT_FLOAT_EQ(innerAt(v).y, before.y + c.moved.y);
        EXPECT_EQ(log.events, c.events);
        EXPECT_FALSE(v->isAutoScrolling()) << "a wheel has no inertia";
        group->clear();
    }
}

TEST_F(WheelScrollTest, OnlyTheViewUnderThePointerScrollsAndNothingElseReacts)
{
    // A list of button rows, 60 high with a margin of 10: a row is 70 points a notch.
    ListView* list = ListView::create();
    list->setSize(VeSize(300, 200));
    list->setPosition(VePoint(100, 100));
    list->setItemMargin(10);
    group->addWidget(list);
    EventLog buttons;
    for (int i = 0; i < 8; ++i) {
        Button* b = Button::create();
        b->loadTextures("btn_n.png", "btn_p.png", "btn_d.png", UI_TEX_TYPE_PLIST);
        b->setScale9Enabled(true);
        b->setSize(VeSize(280, 60));
        buttons.listen(b);
        list->appendItem(b);
    }
    list->addScrollEventListener(&log, scrollvieweventselector(ScrollLog::onScroll));
    // A panel over the list's right part, and a second list beside it.
    Layout* cover = colourPanel({60, 200}, VeColor3B{255, 255, 255});
    cover->setPosition(VePoint(340, 100));
    cover->setTouchEnabled(true);
    group->addWidget(cover);
    ScrollView* other = ScrollView::create();
    other->setSize(VeSize(200, 200));
    other->setPosition(VePoint(600, 100));
    group->addWidget(other);
    other->setInnerContainerSize(VeSize(200, 800));
    frame();  // the list lays its rows out at its first draw
    log.events.clear();
    const float top = innerAt(list).y;
    ASSERT_FLOAT_EQ(top, 200 - (8 * 60 + 7 * 10));
    const float otherTop = innerAt(other).y;

    wheel(200, 250, 0, -1);  // over the first row's button
    EXPECT_FLOAT_EQ(innerAt(list).y, top + 70);
    EXPECT_FLOAT_EQ(innerAt(other).y, otherTop);
    EXPECT_TRUE(buttons.events.empty()) << "the button under the pointer is not pressed";
    EXPECT_EQ(log.events, (std::vector<int>{SCROLLING}));

    log.events.clear();
    wheel(370, 250, 0, -1);  // over the panel that covers the list
    wheel(50, 250, 0, -1);   // over nothing
    EXPECT_FLOAT_EQ(innerAt(list).y, top + 70);
    EXPECT_TRUE(log.events.empty());

    wheel(700, 200, 0, -1);
    EXPECT_FLOAT_EQ(innerAt(other).y, otherTop + 50);
    EXPECT_FLOAT_EQ(innerAt(list).y, top + 70);

    // While the mouse button holds the list, the drag decides where it is.
    press(200, 250);
    wheel(200, 250, 0, -1);
    EXPECT_FLOAT_EQ(innerAt(list).y, top + 70);
    lift(200, 250);
    EXPECT_EQ(buttons.events, (std::vector<int>{TOUCH_EVENT_BEGAN, TOUCH_EVENT_ENDED})) << "a click still clicks";

    // A hidden list takes no wheel, as it takes no touch.
    list->setVisible(false);
    wheel(200, 250, 0, -1);
    list->setVisible(true);
    EXPECT_FLOAT_EQ(innerAt(list).y, top + 70);
}

TEST_F(WheelScrollTest, PastTheEndABouncingListSpringsBackAndSaysSo)
{
    // Screens load their next rows when a list reports its bottom end after springing back.
    ScrollView* v = addScrollView(SCROLLVIEW_DIR_VERTICAL, {300, 300});
    v->setBounceEnabled(true);
    wheel(250, 200, 0, -2);  // 100 points: to the end
    EXPECT_FLOAT_EQ(innerAt(v).y, 0);
    log.events.clear();
    wheel(250, 200, 0, -1);  // pulled 50 points past it
    EXPECT_FLOAT_EQ(innerAt(v).y, 50);
    EXPECT_TRUE(v->isBouncing());
    EXPECT_EQ(log.events, (std::vector<int>{SCROLLING, BOTTOM}));
    frame(11);  // 0.2 s
    EXPECT_FALSE(v->isBouncing());
    EXPECT_FLOAT_EQ(innerAt(v).y, 0);
    EXPECT_EQ(log.events.back(), BOUNCE_BOTTOM);
}

TEST_F(WheelScrollTest, ANotchTurnsOnePage)
{
    PageView* pages = PageView::create();
    pages->setSize(VeSize(400, 200));
    pages->setPosition(VePoint(100, 100));
    group->addWidget(pages);
    const VeColor3B colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const VeColor3B& c : colours) pages->addPage(colourPanel({400, 200}, c));
    pages->setSize(VeSize(400, 200));

    struct Step {
        const char* name;
        float right, up;
        int wantPage;
    };
    const Step steps[] = {
        {"down: the next page", 0, -1, 1},
        {"right: the next page", 1, 0, 2},
        {"down on the last page", 0, -1, 2},
        {"up: the previous page", 0, 1, 1},
        {"half a notch turns nothing", 0, 0.5f, 1},
        {"the other half does", 0, 0.5f, 0},
        {"half back and half on add up to nothing", 0, 0.5f, 0},
        {"", 0, -0.5f, 0},
        {"left on the first page", -1, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        wheel(300, 200, s.right, s.up);
        EXPECT_EQ(pages->getCurPageIndex(), s.wantPage);
        frame(11);  // the 0.2 s slide
        EXPECT_FALSE(pages->isAutoScrolling());
        const auto* shown = static_cast<Widget*>(pages->getPages()->objectAtIndex(static_cast<unsigned int>(s.wantPage)));
        EXPECT_FLOAT_EQ(shown->getPosition().x, 0);
    }
    const Frame f = frame();
    EXPECT_TRUE(areaIs(f, 102, 102, 396, 196, kRed));
}

TEST_F(WheelScrollTest, TheMailListOfItsLayoutScrollsARowANotch)
{
    const char* source = std::getenv("VELM_SOURCE_DIR");
    ResourceRoot assets(std::string(source ? source : ".") + "/assets/");
    Widget* root = extension::GUIReader::instance()->widgetFromJsonFile("gameui/mail_1.json");
    ASSERT_NE(root, nullptr);
    group->addWidget(root);
    auto* list = dynamic_cast<ListView*>(findWidgetByName(root, "deco_mail_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isBounceEnabled());
    list->addScrollEventListener(&log, scrollvieweventselector(ScrollLog::onScroll));
    // Rows as the mail screen builds them, each its own colour so the top one shows which.
    const VeColor3B colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0},
                                 {255, 0, 255}, {0, 255, 255}, {255, 255, 255}, {255, 0, 0}};
    for (const VeColor3B& c : colours) list->appendItem(colourPanel({list->getSize().width, 100}, c));
    frame();
    const VePoint listOrigin = list->convertToWorldSpace(VePointZero);
    const VeSize size = list->getSize();
    const float margin = list->getItemMargin();
    const VePoint middle(listOrigin.x + size.width / 2, listOrigin.y + size.height / 2);
    const int topRowY = static_cast<int>(listOrigin.y + size.height) - 20;  // inside the top row's band
    EXPECT_TRUE(colourAt(frame(), static_cast<int>(middle.x), topRowY, kRed));

    const float top = innerAt(list).y;
    wheel(middle.x, middle.y, 0, -1);
    EXPECT_FLOAT_EQ(innerAt(list).y, top + 100 + margin) << "one row and its margin";
    EXPECT_TRUE(colourAt(frame(), static_cast<int>(middle.x), topRowY, kGreen)) << "the second row is on top";

    // Down to the end and past it: the list springs back and reports its bottom end.
    for (int i = 0; i < 8; ++i) wheel(middle.x, middle.y, 0, -1);
    frame(11);
    EXPECT_FLOAT_EQ(innerAt(list).y, 0);
    EXPECT_EQ(log.events.back(), BOUNCE_BOTTOM);
    EXPECT_TRUE(colourAt(frame(), static_cast<int>(middle.x), static_cast<int>(listOrigin.y) + 20, kRed))
        << "the last row shows at the bottom";
}

} // namespace
} // namespace ve::test::ui
