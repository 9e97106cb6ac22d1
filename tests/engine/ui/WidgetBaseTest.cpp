// The widget base on its own: defaults, size and position following the parent, press-state
// hooks, the two child lists, layout parameters and cloning.
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace ve::test::ui {
namespace {

using namespace ve::ui;

// Appends one letter per press-state hook, so a test can read the order in which the hooks ran.
class HookWidget : public Widget {
public:
    static HookWidget* create() { return createWidgetOf<HookWidget>(); }
    std::string hooks;

protected:
    void onPressStateNormal() override { hooks += "N"; }
    void onPressStatePressed() override { hooks += "P"; }
    void onPressStateDisabled() override { hooks += "D"; }
    // Returns the subclass, so a clone stays a HookWidget; the clone test checks this through
    // dynamic_cast.
    Widget* createEmptyClone() override { return HookWidget::create(); }
};

using WidgetBaseTest = UITest;

// A plain Widget against a Layout: the layout anchors at its lower left and does not ignore its
// content size.
TEST_F(WidgetBaseTest, NewWidgetDefaults)
{
    Widget* w = Widget::create();
    EXPECT_STREQ(w->getName(), "default");
    EXPECT_EQ(w->getDescription(), "Widget");
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->isBright());
    EXPECT_FALSE(w->isTouchEnabled());
    EXPECT_TRUE(w->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(w->getBrightStyle(), BRIGHT_NORMAL);
    EXPECT_FLOAT_EQ(w->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(w->getSize().width, 0);
    EXPECT_EQ(w->getWidgetType(), WidgetTypeWidget);
    Layout* l = Layout::create();
    EXPECT_EQ(l->getWidgetType(), WidgetTypeContainer);
    EXPECT_FALSE(l->isIgnoreContentAdaptWithSize());
    EXPECT_FLOAT_EQ(l->getAnchorPoint().x, 0.0f);
}

TEST_F(WidgetBaseTest, SizeAndPositionFollowTheParentOnEnteringTheScene)
{
    struct Case {
        const char* name;
        VeSize parent;
        int sizeType, positionType;
        VePoint sizePercent, positionPercent;
        VeSize customSize;
        VePoint position;
        VeSize wantSize;
        VePoint wantPosition, wantSizePercent, wantPositionPercent;
    };
    // Percent: a 200 x 100 parent with 0.5, 0.25 gives 100 x 25, and position 0.5, 0.5 gives (100,
    // 50). Absolute: 50 x 20 at (40, 30) gives back percents 0.25, 0.2 and 0.2, 0.3. Under a 0 x 0
    // parent the percents stay 0 instead of coming from a division by zero.
    const Case cases[] = {
        {"percent", {200, 100}, SIZE_PERCENT, POSITION_PERCENT, {0.5f, 0.25f}, {0.5f, 0.5f}, {}, {}, {100, 25},
         {100, 50}, {0.5f, 0.25f}, {0.5f, 0.5f}},
        {"absolute", {200, 100}, SIZE_ABSOLUTE, POSITION_ABSOLUTE, {}, {}, {50, 20}, {40, 30}, {50, 20}, {40, 30},
         {0.25f, 0.2f}, {0.2f, 0.3f}},
        {"absolute under an empty parent", {0, 0}, SIZE_ABSOLUTE, POSITION_ABSOLUTE, {}, {}, {50, 20}, {40, 30},
         {50, 20}, {40, 30}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty group, so an earlier parent cannot stay in the scene.
        group->clear();
        Layout* parent = Layout::create();
        parent->setSize(c.parent);
        Widget* w = Widget::create();
        // The size is ignored unless this is turned off, and then setSize would not count.
        w->setIgnoreSize(false);
        w->setSize(c.customSize);
        w->setPosition(c.position);
        w->setSizeType(c.sizeType);
        w->setPositionType(c.positionType);
        w->setSizePercent(c.sizePercent);
        w->setPositionPercent(c.positionPercent);
        parent->addChild(w);
        group->addWidget(parent);  // enters the running scene here
        EXPECT_FLOAT_EQ(w->getSize().width, c.wantSize.width);
        EXPECT_FLOAT_EQ(w->getSize().height, c.wantSize.height);
        EXPECT_FLOAT_EQ(w->getPosition().x, c.wantPosition.x);
        EXPECT_FLOAT_EQ(w->getPosition().y, c.wantPosition.y);
        EXPECT_FLOAT_EQ(w->getSizePercent().x, c.wantSizePercent.x);
        EXPECT_FLOAT_EQ(w->getSizePercent().y, c.wantSizePercent.y);
        EXPECT_FLOAT_EQ(w->getPositionPercent().x, c.wantPositionPercent.x);
        EXPECT_FLOAT_EQ(w->getPositionPercent().y, c.wantPositionPercent.y);
    }

    // Once running, a parent's size change is passed down at once.
    group->clear();
    Layout* parent = Layout::create();
    parent->setSize(VeSize(200, 100));
    group->addWidget(parent);
    Widget* w = Widget::create();
    w->setIgnoreSize(false);
    w->setSizeType(SIZE_PERCENT);
    w->setSizePercent(VePoint(0.5f, 0.5f));
    parent->addChild(w);
    // Half of 400 x 40 gives the expected 200 x 20.
    parent->setSize(VeSize(400, 40));
    EXPECT_FLOAT_EQ(w->getSize().width, 200);
    EXPECT_FLOAT_EQ(w->getSize().height, 20);
}

TEST_F(WidgetBaseTest, PressStateHooksFollowBrightAndFocus)
{
    HookWidget* w = HookWidget::create();
    EXPECT_EQ(w->hooks, "N") << "init shows the normal look";
    w->setFocused(true);
    w->setFocused(true);
    w->setFocused(false);
    w->setBright(false);
    w->setFocused(true);
    w->setBright(true);
    // Init gives N. The first focus gives P, the repeated focus adds nothing, and unfocusing gives
    // N. Dimming gives D, focusing while dimmed gives D again, and brightening gives N.
    EXPECT_EQ(w->hooks, "NPNDDN");
    w->setBrightStyle(BRIGHT_NORMAL);
    EXPECT_EQ(w->hooks, "NPNDDN") << "an unchanged style runs no hook";
}

TEST_F(WidgetBaseTest, WidgetChildrenAndPlainNodesAreKeptApart)
{
    // A widget that never had a plain node answers every node call as an empty one.
    Widget* bare = Widget::create();
    // Removing from a node list that was never made must be a no-op.
    bare->removeAllNodes();
    bare->removeNodeByTag(4);
    EXPECT_EQ(bare->getNodeByTag(4), nullptr);
    EXPECT_EQ(bare->getLayoutParameter(LAYOUT_PARAMETER_LINEAR), nullptr);
    // getNodes returns an empty array, never null, even before any node was added.
    ASSERT_NE(bare->getNodes(), nullptr);
    EXPECT_EQ(bare->getNodes()->count(), 0u);

    Widget* w = Widget::create();
    Widget* child = Widget::create();
    child->setTag(4);
    VeNode* node = VeNode::create();
    node->setTag(4);
    w->addChild(child);
    w->addNode(node);
    VeNode* stray = VeNode::create();
    w->addChild(stray);  // a plain node through addChild is kept with the nodes
    EXPECT_EQ(w->getChildrenCount(), 1u);
    EXPECT_EQ(w->getNodes()->count(), 2u);
    // The child and the node share tag 4, and each lookup searches only its own list.
    EXPECT_EQ(w->getChildByTag(4), child);
    EXPECT_EQ(w->getNodeByTag(4), node);

    // Removing the children leaves the plain nodes attached.
    w->removeAllChildren();
    EXPECT_EQ(w->getChildrenCount(), 0u);
    EXPECT_EQ(w->getNodes()->count(), 2u);
    EXPECT_EQ(node->getParent(), w);

    Widget* again = Widget::create();
    w->addChild(again);
    // The reverse also holds: removing the nodes leaves the widget children in place.
    w->removeAllNodes();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(w->getChildrenCount(), 1u);
    EXPECT_EQ(again->getParent(), w);
}

TEST_F(WidgetBaseTest, LayoutParametersReplaceByTypeAndCloneWithoutThePlacedFlag)
{
    Widget* w = Widget::create();
    LinearLayoutParameter* first = LinearLayoutParameter::create();
    LinearLayoutParameter* second = LinearLayoutParameter::create();
    w->setLayoutParameter(first);
    // A parameter of the same type replaces the earlier one; passing null leaves the stored one in
    // place.
    w->setLayoutParameter(second);
    w->setLayoutParameter(nullptr);
    EXPECT_EQ(w->getLayoutParameter(LAYOUT_PARAMETER_LINEAR), second);
    EXPECT_EQ(w->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE), nullptr);

    RelativeLayoutParameter* r = RelativeLayoutParameter::create();
    r->setAlign(12);
    r->setRelativeName("me");
    r->setRelativeToWidgetName("you");
    // Margin takes left, top, right, bottom, so 4 is the bottom read below and 5 the left one read
    // further down.
    r->setMargin(Margin(1, 2, 3, 4));
    // The placed flag is set on purpose, to show that the clone starts with it cleared.
    r->m_bPut = true;
    auto* copy = static_cast<RelativeLayoutParameter*>(r->clone());
    EXPECT_EQ(copy->getAlign(), 12);
    EXPECT_STREQ(copy->getRelativeName(), "me");
    EXPECT_STREQ(copy->getRelativeToWidgetName(), "you");
    EXPECT_FLOAT_EQ(copy->getMargin().bottom, 4);
    EXPECT_FALSE(copy->m_bPut);

    second->setGravity(6);
    second->setMargin(Margin(5, 6, 7, 8));
    RelativeLayoutParameter* into = RelativeLayoutParameter::create();
    into->setAlign(3);
    // Copying across parameter kinds moves only the margin; the relative parameter keeps its own
    // align 3.
    into->copyProperties(second);
    EXPECT_FLOAT_EQ(into->getMargin().left, 5);
    EXPECT_EQ(into->getAlign(), 3) << "only the margin crosses kinds";
}

TEST_F(WidgetBaseTest, CloneCopiesTheSubtreeButNotTheListener)
{
    Layout* model = Layout::create();
    model->setName("panel");
    model->setTag(9);
    model->setActionTag(21);
    model->setSize(VeSize(120, 80));
    model->setSizeType(SIZE_PERCENT);
    model->setSizePercent(VePoint(0.5f, 0.25f));
    model->setLayoutType(LAYOUT_LINEAR_VERTICAL);
    model->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    model->setTouchEnabled(true);
    LinearLayoutParameter* p = LinearLayoutParameter::create();
    p->setGravity(3);
    model->setLayoutParameter(p);
    HookWidget* child = HookWidget::create();
    child->setName("child");
    Widget* grandchild = Widget::create();
    grandchild->setName("grandchild");
    child->addChild(grandchild);
    model->addChild(child);
    EventLog log;
    log.listen(model);

    auto* copy = static_cast<Layout*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDescription(), "Layout");
    EXPECT_STREQ(copy->getName(), "panel");
    EXPECT_EQ(copy->getTag(), 9);
    EXPECT_EQ(copy->getActionTag(), 21);
    EXPECT_FLOAT_EQ(copy->getSize().width, 120);
    EXPECT_EQ(copy->getSizeType(), SIZE_PERCENT);
    EXPECT_FLOAT_EQ(copy->getSizePercent().y, 0.25f);
    EXPECT_EQ(copy->getLayoutType(), LAYOUT_LINEAR_VERTICAL);
    EXPECT_EQ(copy->getBackGroundColorType(), LAYOUT_COLOR_SOLID);
    EXPECT_TRUE(copy->isTouchEnabled());
    auto* cp = static_cast<LinearLayoutParameter*>(copy->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
    ASSERT_NE(cp, nullptr);
    // The clone holds its own parameter object with the same gravity.
    EXPECT_NE(cp, p);
    EXPECT_EQ(cp->getGravity(), 3);
    Widget* c = copy->getChildByName("child");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(dynamic_cast<HookWidget*>(c), nullptr);
    EXPECT_NE(c->getChildByName("grandchild"), nullptr);

    // Absolute size keeps the copy at 120 x 80 when it enters the group, instead of resizing it
    // from its percents.
    copy->setSizeType(SIZE_ABSOLUTE);
    group->addWidget(copy);
    // A layout anchors at its lower left, so the copy spans (300,300) to (420,380) and the press
    // at (310,310) lands inside it.
    copy->setPosition(VePoint(300, 300));
    press(310, 310);
    // The hit shows that the touch-enabled flag was copied, even though no listener was.
    EXPECT_TRUE(copy->isHitted());
    lift(310, 310);
    EXPECT_TRUE(log.events.empty()) << "the clone has no listener";
    // log lives on the stack, so the model's listener is cleared before log is destroyed.
    model->addTouchEventListener(nullptr, nullptr);
}

} // namespace
} // namespace ve::test::ui
