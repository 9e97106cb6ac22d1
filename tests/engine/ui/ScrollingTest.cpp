// The scrolling containers driven by injected touches and the fixed frame clock: scroll view
// (clamping events, bounce, inertia, a child losing its press), list view (lazy refresh,
// insertion and removal, touched item) and page view (turning by drag and by call).
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

namespace ve::test::ui {
namespace {

using namespace ve::ui;

// Short names for the event codes compared in the logs.
constexpr int TOP = SCROLLVIEW_EVENT_SCROLL_TO_TOP;
constexpr int BOTTOM = SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM;
constexpr int SCROLLING = SCROLLVIEW_EVENT_SCROLLING;
constexpr int BOUNCE_TOP = SCROLLVIEW_EVENT_BOUNCE_TOP;

// Every scroll view made by addScrollView reports into log, which the tests clear before the steps
// whose events they check.
class ScrollingTest : public UITest {
protected:
    // A 300 x 200 vertical scroll view over 100..400 x 100..300 with a 300 x 600 content.
    ScrollView* addScrollView(float innerHeight = 600)
    {
        ScrollView* v = ScrollView::create();
        v->setSize(VeSize(300, 200));
        v->setPosition(VePoint(100, 100));
        group->addWidget(v);
        v->addScrollEventListener(&log, scrollvieweventselector(ScrollLog::onScroll));
        // This is set after the listener is attached, so the scroll to the top it causes is
        // logged; with 600 of content in a 200-high view the top shows at inner y 200 - 600 =
        // -400.
        v->setInnerContainerSize(VeSize(300, innerHeight));
        return v;
    }
    // The inner container's y in the view: -400 shows the top of 600 of content, and 0 shows its
    // bottom.
    float innerY(ScrollView* v) { return v->getInnerContainer()->getPosition().y; }
    void TearDown() override
    {
        group->clear();
        UITest::TearDown();
    }

    ScrollLog log;
};

TEST_F(ScrollingTest, ScrollStepsClampAtTheEndsAndReportThem)
{
    ScrollView* v = ScrollView::create();
    EXPECT_EQ(v->getDirection(), SCROLLVIEW_DIR_VERTICAL);
    EXPECT_FALSE(v->isBounceEnabled());
    EXPECT_TRUE(v->isInertiaScrollEnabled());
    EXPECT_TRUE(v->isTouchEnabled());
    EXPECT_TRUE(v->isClippingEnabled());
    EXPECT_FALSE(v->getInnerContainer()->isTouchEnabled());
    EXPECT_EQ(v->getInnerContainer()->getTag(), 1);
    EXPECT_EQ(v->getInnerContainer()->getZOrder(), 1);

    v = addScrollView();
    EXPECT_FLOAT_EQ(innerY(v), -400) << "the top of the content shows";
    EXPECT_EQ(log.events, (std::vector<int>{SCROLLING, TOP}));

    struct Drag {
        const char* name;
        float dy;
        float wantY;
        std::vector<int> events;
    };
    // The content follows the finger: pulling down from the top stays at -400 with a top event,
    // 100 up moves y to -300, and 450 more would reach 150, which is clamped at 0 with a bottom
    // event.
    const Drag drags[] = {
        {"down past the top", -50, -400, {SCROLLING, TOP}},
        {"up within", 100, -300, {SCROLLING}},
        {"up past the bottom", 450, 0, {SCROLLING, BOTTOM}},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        log.events.clear();
        press(250, 200);
        drag(250, 200 + d.dy);
        lift(250, 200 + d.dy);
        EXPECT_FLOAT_EQ(innerY(v), d.wantY);
        EXPECT_EQ(log.events, d.events);
    }

    // Percent maps linearly across the range, y = -400 * (1 - p / 100), so 50 gives -200.
    for (auto [percent, y] : {std::pair{0.0f, -400.0f}, {100.0f, 0.0f}, {50.0f, -200.0f}}) {
        v->jumpToPercentVertical(percent);
        EXPECT_FLOAT_EQ(innerY(v), y) << percent;
    }
    // Content smaller than the view is grown to the view's 300 x 200, which leaves no range, so
    // any percent gives y 0.
    v->setInnerContainerSize(VeSize(100, 50));
    EXPECT_FLOAT_EQ(v->getInnerContainerSize().width, 300) << "never smaller than the view";
    EXPECT_FLOAT_EQ(v->getInnerContainerSize().height, 200);
    v->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(innerY(v), 0);

    v->setInnerContainerSize(VeSize(300, 600));
    v->jumpToPercentVertical(100);
    // setSize with the same size still resets the view to show the top.
    v->setSize(VeSize(300, 200));
    EXPECT_FLOAT_EQ(innerY(v), -400) << "a size change shows the top again";

    Widget* child = Widget::create();
    // addChild on the view puts the child in the inner container, while the view's own child count
    // and list report it as the view's.
    v->addChild(child);
    EXPECT_EQ(child->getParent(), v->getInnerContainer());
    EXPECT_EQ(v->getChildrenCount(), 1u);
    EXPECT_EQ(v->getChildren()->objectAtIndex(0), child);
}

TEST_F(ScrollingTest, BouncedContentSpringsBackInAFifthOfASecond)
{
    ScrollView* v = addScrollView();
    v->setBounceEnabled(true);
    log.events.clear();
    press(250, 200);
    drag(250, 100);  // pull the top of the content 100 down: it stops a third of the way in
    // The top rests at 133.3 rather than 100, so the content followed only 66.7 of the 100-point
    // pull.
    EXPECT_NEAR(v->getInnerContainer()->getTopInParent(), 200.0f * 2 / 3, 1e-3);
    lift(250, 100);
    // Lifting while pulled over the top logs a second top event and starts the bounce back.
    EXPECT_EQ(log.events, (std::vector<int>{SCROLLING, TOP, TOP}));
    EXPECT_TRUE(v->isBouncing());
    log.events.clear();
    // Five ticks make 0.1 s in the swipe test below, so 9 ticks are 0.18 s, still bouncing and
    // silent; after 11 ticks, 0.22 s, the bounce has ended with one bounce-top event.
    for (int i = 0; i < 9; ++i) tick();
    EXPECT_TRUE(v->isBouncing());
    EXPECT_TRUE(log.events.empty());
    tick();
    tick();
    EXPECT_FALSE(v->isBouncing());
    EXPECT_EQ(log.events, (std::vector<int>{BOUNCE_TOP}));
    EXPECT_FLOAT_EQ(v->getInnerContainer()->getTopInParent(), 200);
}

TEST_F(ScrollingTest, ASwipeSlidesOnAndSlowsDown)
{
    ScrollView* v = addScrollView(2000);
    const float start = innerY(v);
    // A touch released at once starts no slide.
    press(250, 150);
    drag(250, 250);
    lift(250, 250);
    EXPECT_FALSE(v->isAutoScrolling());
    EXPECT_FLOAT_EQ(innerY(v), start + 100);

    // 300 points in 0.1 s: 3000 points a second, capped at 1000.
    press(250, 100);
    // Five ticks, each followed by a 60-point drag: 300 points over 0.1 s.
    for (int i = 1; i <= 5; ++i) {
        tick();
        drag(250, 100 + 60.0f * i);
    }
    lift(250, 400);
    const float released = innerY(v);
    // The content followed 100 points from the first touch and 300 from this one.
    EXPECT_FLOAT_EQ(released, start + 400);
    EXPECT_TRUE(v->isAutoScrolling());
    int frames = 0;
    while (v->isAutoScrolling() && frames < 100) {
        tick();
        ++frames;
    }
    // Slowing from 1000 points a second to zero over one second covers 1000 * 1 / 2 = 500 points,
    // in 50 frames.
    EXPECT_GE(frames, 50) << "one second of slowing down";
    EXPECT_LE(frames, 51);
    EXPECT_NEAR(innerY(v) - released, 500.0f, 1.0f);
}

TEST_F(ScrollingTest, AChildDraggedMoreThanFivePointsLosesItsPressAndTheViewScrolls)
{
    ScrollView* v = addScrollView();
    Button* b = Button::create();
    b->loadTextures("btn_n.png", "btn_p.png", "", UI_TEX_TYPE_PLIST);
    b->setPosition(VePoint(150, 500));  // inner y 500: world 100 - 400 + 500 = 200
    v->addChild(b);
    EventLog events;
    events.listen(b);

    press(250, 200);
    // 4 points stays within the 5-point allowance, so the button keeps its press and nothing
    // scrolls.
    drag(250, 204);
    EXPECT_TRUE(b->isFocused());
    EXPECT_FLOAT_EQ(innerY(v), -400);
    // 10 points from the press: the button loses its press.
    drag(250, 210);
    EXPECT_FALSE(b->isFocused());
    EXPECT_FLOAT_EQ(innerY(v), -390) << "the scroll takes the whole distance since the press";
    lift(250, 210);
    EXPECT_EQ(events.events, (std::vector<int>{0, 1, 1, 3}));

    // A plain tap still clicks.
    events.events.clear();
    press(250, 210);
    lift(250, 210);
    EXPECT_EQ(events.events, (std::vector<int>{0, 2}));
    // events is a local that ends with this test body, while the button stays in the group until
    // teardown, so its listener is cleared first.
    b->addTouchEventListener(nullptr, nullptr);
}

TEST_F(ScrollingTest, ContentOutsideTheViewIsClippedAndScrollsIntoIt)
{
    ScrollView* v = addScrollView();
    Layout* top = colourPanel({300, 200}, VeColor3B{255, 0, 0});
    // At inner y 400 and 200, over an inner y of -400, the red panel shows at world 100..300 and
    // fills the view, while the blue one sits at -100..100, outside it.
    top->setPosition(VePoint(0, 400));
    Layout* bottom = colourPanel({300, 200}, VeColor3B{0, 0, 255});
    bottom->setPosition(VePoint(0, 200));
    v->addChild(top);
    v->addChild(bottom);
    Frame f = frame();
    EXPECT_TRUE(areaIs(f, 102, 102, 296, 196, kRed));
    EXPECT_TRUE(areaIs(f, 102, 20, 296, 76, kBlack)) << "the rest of the content stays hidden";
    press(250, 110);
    // 180 up takes inner y to -220: blue now spans world 80..280 and red 280..480, both cut at the
    // view's 100..300.
    drag(250, 290);  // 180 up
    lift(250, 290);
    f = frame();
    EXPECT_TRUE(areaIs(f, 102, 102, 296, 176, kBlue));
    EXPECT_TRUE(areaIs(f, 102, 282, 296, 16, kRed));
    EXPECT_TRUE(areaIs(f, 102, 302, 296, 40, kBlack));
}

TEST_F(ScrollingTest, ListRefreshesLazilyAndRemembersTheTouchedItem)
{
    ListView* list = ListView::create();
    EXPECT_EQ(list->getDescription(), "ListView");
    list->setSize(VeSize(200, 100));
    list->setItemMargin(10);
    list->setPosition(VePoint(100, 100));
    group->addWidget(list);
    const VeColor3B colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const VeColor3B& c : colours) list->appendItem(colourPanel({100, 40}, c));
    // Three 40-high items with 10 between them need 140, but the inner height stays at the view's
    // 100 until the next draw refreshes the list.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 100) << "not refreshed before the next draw";
    frame();
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 140);
    for (int i = 0; i < 3; ++i) {
        Widget* item = list->getItem(i);
        auto* p = static_cast<LinearLayoutParameter*>(item->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
        // The margin goes only between items, so the first item has none.
        EXPECT_FLOAT_EQ(p->getMargin().top, i == 0 ? 0 : 10);
        EXPECT_EQ(p->getGravity(), LINEAR_GRAVITY_CENTER_HORIZONTAL);
        // x 50 centres a 100-wide item in the 200-wide list; y counts down from 140 - 40 = 100 in
        // steps of 40 + 10.
        EXPECT_FLOAT_EQ(item->getPosition().x, 50);
        EXPECT_FLOAT_EQ(item->getPosition().y, 100 - 50.0f * i);
    }

    // Taller than its content: the inner size is the list's own; items drawn top-down.
    list->setSize(VeSize(200, 300));
    Layout* model = colourPanel({100, 40}, VeColor3B{255, 255, 0});
    Button* inItem = Button::create();
    inItem->loadTextureNormal("btn_n.png", UI_TEX_TYPE_PLIST);
    inItem->setPosition(VePoint(50, 20));
    model->addChild(inItem);
    list->setItemModel(model);
    // The inserted item goes first; 4 * 40 + 3 * 10 = 190 is less than 300, so the inner height
    // stays 300 and the items hang from the list's top at world 400.
    list->insertItemFromModel(0);
    Frame f = frame();
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 300);
    const Rgba rows[] = {kYellow, kRed, kGreen, kBlue};
    for (int i = 0; i < 4; ++i) {
        const int top = 400 - 50 * i;  // world y of the item's top edge
        EXPECT_TRUE(areaIs(f, 152, top - 38, 4, 36, rows[i])) << "row " << i;
    }
    EXPECT_TRUE(areaIs(f, 260, 250, 30, 30, kBlack)) << "centred items leave the sides empty";

    // The touched item: the button inside the inserted first item.
    press(200, 380);
    EXPECT_EQ(list->getSelectedIndex(), 0);
    lift(200, 380);
    press(200, 280);  // on the third item's panel, not touch-enabled: the list takes it
    EXPECT_EQ(list->getSelectedIndex(), 0) << "a touch on the list itself names no item";
    lift(200, 280);

    list->removeItem(0);
    list->removeItem(7);  // out of range: nothing
    EXPECT_EQ(list->getItems()->count(), 3u);
    // The model itself is not one of the list's items.
    EXPECT_EQ(list->getIndex(model), -1);
    list->removeAllItems();
    EXPECT_EQ(list->getItems()->count(), 0u);
    EXPECT_EQ(list->getChildrenCount(), 0u);
    frame();

    list->setDirection(SCROLLVIEW_DIR_BOTH);
    EXPECT_EQ(list->getDirection(), SCROLLVIEW_DIR_VERTICAL) << "only vertical or horizontal";
    list->setDirection(SCROLLVIEW_DIR_HORIZONTAL);
    list->appendItem(colourPanel({50, 40}, VeColor3B{255, 0, 0}));
    list->appendItem(colourPanel({50, 40}, VeColor3B{0, 255, 0}));
    frame();
    EXPECT_EQ(list->getLayoutType(), LAYOUT_LINEAR_HORIZONTAL);
    // Along the horizontal list each 50-wide item is followed by the 10-point margin, so the
    // second item starts at x 60.
    EXPECT_FLOAT_EQ(list->getItem(1)->getPosition().x, 60);
}

TEST_F(ScrollingTest, ListSelectsTheItemHoldingTheTouchedButton)
{
    ListView* list = ListView::create();
    list->setSize(VeSize(200, 300));
    list->setPosition(VePoint(100, 100));
    group->addWidget(list);
    for (int i = 0; i < 3; ++i) {
        Layout* item = colourPanel({200, 60}, VeColor3B{0, 0, 255});
        Button* b = Button::create();
        b->loadTextureNormal("btn_n.png", UI_TEX_TYPE_PLIST);
        b->setPosition(VePoint(100, 30));
        item->addChild(b);
        list->appendItem(item);
    }
    frame();
    // Three 60-high items with no margin hang from world 400, so the third spans 220..280 and its
    // centred button lies under (200, 250).
    press(200, 400 - 150);  // the third item spans world y 220..280
    EXPECT_EQ(list->getSelectedIndex(), 2);
    // A 2-point drag keeps the selection through the move and the lift.
    drag(200, 400 - 152);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    lift(200, 400 - 152);
    EXPECT_EQ(list->getSelectedIndex(), 2);
}

TEST_F(ScrollingTest, PagesTurnByDragAndByCall)
{
    PageView* pages = PageView::create();
    EXPECT_EQ(pages->getDescription(), "PageView");
    pages->setSize(VeSize(400, 200));
    pages->setPosition(VePoint(100, 100));
    group->addWidget(pages);
    const VeColor3B colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const VeColor3B& c : colours) pages->addPage(colourPanel({100, 100}, c));
    pages->addPage(nullptr);
    pages->addPage(Widget::create());  // not a container
    EXPECT_EQ(pages->getPages()->count(), 3u);
    // Setting the size lays the pages out side by side, each stretched to the view's 400 width.
    pages->setSize(VeSize(400, 200));
    auto pageX = [&](int i) {
        return static_cast<Widget*>(pages->getPages()->objectAtIndex(static_cast<unsigned int>(i)))->getPosition().x;
    };
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(pageX(i), 400.0f * i);
    EXPECT_FLOAT_EQ(static_cast<Widget*>(pages->getPages()->objectAtIndex(0))->getSize().width, 400);

    press(300, 200);
    drag(400, 200);  // to the right on the first page: nothing moves
    EXPECT_FLOAT_EQ(pageX(0), 0);
    drag(250, 200);  // 150 left of the last point
    lift(250, 200);
    EXPECT_FLOAT_EQ(pageX(0), -150);
    // 150 is less than half of 400, so within 11 frames the page slides back.
    frame(11);
    EXPECT_FALSE(pages->isAutoScrolling());
    EXPECT_FLOAT_EQ(pageX(0), 0) << "slid back";
    EXPECT_EQ(pages->getCurPageIndex(), 0);

    press(400, 200);
    drag(150, 200);  // 250 left: past half the width
    lift(150, 200);
    Frame f = frame(11);
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    EXPECT_FLOAT_EQ(pageX(0), -400);
    EXPECT_FLOAT_EQ(pageX(1), 0);
    EXPECT_TRUE(areaIs(f, 102, 102, 396, 196, kGreen));

    pages->turnToPage(2);
    pages->turnToPage(5);  // ignored
    f = frame(11);
    EXPECT_EQ(pages->getCurPageIndex(), 2);
    EXPECT_TRUE(areaIs(f, 102, 102, 396, 196, kBlue));
    EXPECT_TRUE(areaIs(f, 510, 102, 30, 196, kBlack)) << "neighbours are clipped";

    // The clone carries the same three pages.
    auto* copy = static_cast<PageView*>(pages->clone());
    EXPECT_EQ(copy->getPages()->count(), 3u);
    // A page view's layout type stays absolute whatever type is set.
    pages->setLayoutType(LAYOUT_RELATIVE);
    EXPECT_EQ(pages->getLayoutType(), LAYOUT_ABSOLUTE);
}

} // namespace
} // namespace ve::test::ui
