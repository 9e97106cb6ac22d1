// The layout container: placement by the linear and relative layouts (checked by numbers and
// by pixels), lazy placement, backgrounds, and clipping by stencil and scissor, nested.
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace ve::test::ui {
namespace {

using namespace ve::ui;

// Fixture helpers build widgets into the inherited group; positions and pixels are checked only
// after drawFrame, because that draw is where the layouts place their children.
class LayoutTest : public UITest {
protected:
    // Returns the new layout already added to parent; pos defaults to the origin, which is the
    // parent's lower left corner in these tests.
    Layout* addLayout(Widget* parent, int type, VeSize size, VePoint pos = VePointZero)
    {
        Layout* l = Layout::create();
        l->setLayoutType(type);
        l->setSize(size);
        l->setPosition(pos);
        parent->addChild(l);
        return l;
    }
    // A widget of the given size that draws nothing.
    static Widget* box(VeSize size, VePoint anchor = VePoint(0.5f, 0.5f))
    {
        Widget* w = Widget::create();
        // With ignore-size off the widget keeps the size given here, and the layouts use that size
        // together with the anchor to place it.
        w->setIgnoreSize(false);
        w->setSize(size);
        w->setAnchorPoint(anchor);
        return w;
    }
    // Replaces whatever parameter the widget had, including the default one addChild gives a child
    // of a linear layout.
    static void setLinear(Widget* w, int gravity, Margin m = Margin())
    {
        LinearLayoutParameter* p = LinearLayoutParameter::create();
        p->setGravity(gravity);
        p->setMargin(m);
        w->setLayoutParameter(p);
    }
    // name is how siblings refer to this widget, and to is the sibling it is placed against; the
    // tests pass an empty to where the widget is placed against the layout itself.
    static void setRelative(Widget* w, int align, const char* name, const char* to, Margin m = Margin())
    {
        RelativeLayoutParameter* p = RelativeLayoutParameter::create();
        p->setAlign(align);
        p->setRelativeName(name);
        p->setRelativeToWidgetName(to);
        p->setMargin(m);
        w->setLayoutParameter(p);
    }
    // The widget's name goes into the failure message, so a wrong position names its child.
    static void expectAt(Widget* w, float x, float y)
    {
        EXPECT_FLOAT_EQ(w->getPosition().x, x) << w->getName();
        EXPECT_FLOAT_EQ(w->getPosition().y, y) << w->getName();
    }
    // The image is stretched to size, so a pixel check anywhere inside it sees the image's colour.
    ImageView* colourBlock(const char* image, VeSize size)
    {
        ImageView* v = ImageView::create();
        v->loadTexture(files.image(image).c_str());
        v->setIgnoreSize(false);
        v->setSize(size);
        return v;
    }
};

TEST_F(LayoutTest, LinearLayoutsPlaceByAnchorGravityAndMargin)
{
    // The child vectors are read by the same index, so each must be as long as sizes.
    struct Case {
        const char* name;
        int type;
        VeSize layoutSize;
        // In vertical gravity the 40-wide boxes land centred at x 50, at 80 (right edge on 100)
        // and at 20 (left edge on 0); in horizontal gravity 35 = (100 - 30) / 2 and 70 = 100 - 30.
        std::vector<VeSize> sizes;
        std::vector<VePoint> anchors;
        std::vector<int> gravities;
        std::vector<Margin> margins;
        std::vector<VePoint> expected;
    };
    // With Margin read as left, top, right, bottom: in vertical margins the first 20 x 50 box
    // (anchor 0) sits under a top margin of 10, so y = 300 - 10 - 50 = 240 and x is its left
    // margin 5; the second starts at 240 less the first's bottom margin 20 and its own top margin
    // 5, so y = 215 - 50 = 165. In horizontal margins the second's x is 20 + 5 + 10 = 45.
    const Case cases[] = {
        {"vertical", LAYOUT_LINEAR_VERTICAL, {100, 300}, {{100, 50}, {100, 50}}, {{0.5f, 0.5f}, {0.5f, 0.5f}},
         {0, 0}, {{}, {}}, {{50, 275}, {50, 225}}},
        {"vertical gravity", LAYOUT_LINEAR_VERTICAL, {100, 300}, {{40, 50}, {40, 50}, {40, 50}},
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}, {6, 3, 1}, {{}, {}, {}}, {{50, 275}, {80, 225}, {20, 175}}},
        {"vertical margins", LAYOUT_LINEAR_VERTICAL, {100, 300}, {{20, 50}, {20, 50}}, {{0, 0}, {0, 0}}, {0, 0},
         {{5, 10, 0, 20}, {0, 5, 0, 0}}, {{5, 240}, {0, 165}}},
        {"horizontal margins", LAYOUT_LINEAR_HORIZONTAL, {200, 100}, {{20, 30}, {20, 30}}, {{0, 0}, {0, 0}}, {0, 0},
         {{10, 0, 5, 0}, {10, 0, 5, 0}}, {{10, 70}, {45, 70}}},
        {"horizontal gravity", LAYOUT_LINEAR_HORIZONTAL, {200, 100}, {{20, 30}, {20, 30}, {20, 30}},
         {{0, 0}, {0, 0}, {0, 0}}, {4, 5, 0}, {{}, {}, {}}, {{0, 0}, {20, 35}, {40, 70}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the group drops the previous case's layout, so each case places its children
        // alone.
        group->clear();
        Layout* l = addLayout(group->getRootWidget(), c.type, c.layoutSize);
        std::vector<Widget*> children;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            Widget* w = box(c.sizes[i], c.anchors[i]);
            l->addChild(w);  // gets a default linear parameter
            // The default parameter is edited in place rather than replaced; the assert ends the
            // case if addChild attached none.
            auto* p = static_cast<LinearLayoutParameter*>(w->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
            ASSERT_NE(p, nullptr);
            p->setGravity(c.gravities[i]);
            p->setMargin(c.margins[i]);
            children.push_back(w);
        }
        // Nothing is placed until this draw, so positions are read only after it.
        drawFrame();
        for (size_t i = 0; i < children.size(); ++i) expectAt(children[i], c.expected[i].x, c.expected[i].y);
    }
}

TEST_F(LayoutTest, RelativeLayoutPlacesAgainstParentAndSiblings)
{
    Layout* l = addLayout(group->getRootWidget(), LAYOUT_RELATIVE, {400, 300});
    Widget* above = box({40, 20}, {0, 0});  // listed first, placed against a later sibling
    Widget* base = box({100, 50}, {0, 0});
    Widget* centre = box({40, 20});
    Widget* lost = box({40, 20}, {0, 0});
    Widget* right = box({40, 20}, {0, 0});
    above->setName("above");
    lost->setName("lost");
    setRelative(above, 10, "", "base", Margin(3, 0, 0, 4));
    setRelative(base, 9, "base", "", Margin(0, 0, 10, 20));
    setRelative(centre, 5, "", "");
    setRelative(lost, 16, "", "nobody", Margin(7, 8, 0, 0));
    setRelative(right, 17, "", "base", Margin(2, 0, 0, 0));
    // above is added before base, yet its expected place is worked out from base's final place, so
    // these numbers also check that placement does not follow insertion order.
    for (Widget* w : {above, base, centre, lost, right}) l->addChild(w);
    drawFrame();
    expectAt(base, 290, 20);     // bottom right, margins right 10 and bottom 20
    expectAt(above, 293, 74);    // on top of base (70) plus bottom margin, left edges + left margin
    expectAt(centre, 200, 150);  // centred in the parent
    expectAt(lost, 7, -8);       // no such sibling: the origin plus its margins
    expectAt(right, 392, 35);    // right of base, centred on it

    // Changing a parameter alone moves nothing until the layout is marked dirty again.
    static_cast<RelativeLayoutParameter*>(centre->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE))->setAlign(7);
    drawFrame();
    expectAt(centre, 200, 150);
    // Setting the same size again still marks the layout dirty; align 7 then puts the 40 x 20 box,
    // anchored at its centre, at (20, 10), with its lower left corner on the origin.
    l->setSize(VeSize(400, 300));
    drawFrame();
    expectAt(centre, 20, 10);
}

TEST_F(LayoutTest, RelativeReferencesInACycleEndInsteadOfHanging)
{
    Layout* l = addLayout(group->getRootWidget(), LAYOUT_RELATIVE, {400, 300});
    Widget* a = box({40, 20}, {0, 0});
    Widget* b = box({40, 20}, {0, 0});
    Widget* self = box({40, 20}, {0, 0});
    Widget* free = box({40, 20}, {0, 0});
    // a and b name each other and self names itself, so none of these chains reaches a placed
    // widget.
    setRelative(a, 10, "a", "b", Margin(1, 0, 0, 2));
    setRelative(b, 19, "b", "a");
    setRelative(self, 16, "self", "self");
    setRelative(free, 9, "", "");
    for (Widget* w : {a, b, self, free}) l->addChild(w);
    // The draw returning at all is part of the check, and the layout is clean after it.
    drawFrame();
    EXPECT_FALSE(l->isLayoutDirty());
    // free takes no part in the cycle: bottom right gives x = 400 - 40 = 360 and y = 0.
    expectAt(free, 360, 0);
    // The widgets in the cycle fall back to the origin plus their own margins, as lost did in the
    // previous test: a's left 1 and bottom 2 give (1, 2), while b and self have no margins.
    expectAt(a, 1, 2);
    expectAt(b, 0, 0);
    expectAt(self, 0, 0);
}

TEST_F(LayoutTest, LinearLayoutIsDrawnWhereItPlacedItsChildren)
{
    Layout* root = addLayout(group->getRootWidget(), LAYOUT_ABSOLUTE, {1024, 614});
    root->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    root->setBackGroundColor(VeColor3B{0, 0, 0});
    Layout* column = addLayout(root, LAYOUT_LINEAR_VERTICAL, {100, 300}, {100, 100});
    column->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    column->setBackGroundColor(VeColor3B{255, 255, 0});
    ImageView* top = colourBlock("red64x32.png", {100, 50});
    ImageView* second = colourBlock("blue200.png", {40, 50});
    column->addChild(top);
    column->addChild(second);
    // The parameter is replaced after second is already a child, and the draw still applies the
    // new gravity and margin.
    setLinear(second, LINEAR_GRAVITY_RIGHT, Margin(0, 10, 0, 0));
    const Frame f = drawFrame();
    // The column spans 100..200 x 100..400; its first child the top 50 points, the second
    // 10 below it at the right edge.
    EXPECT_TRUE(areaIs(f, 102, 352, 96, 46, kRed));
    // second spans x 160..200 (right gravity, 40 wide) and y 290..340, since 400 - 50 for top - 10
    // margin - 50 height = 290; each area stays 2 points inside the edges it tests.
    EXPECT_TRUE(areaIs(f, 162, 292, 36, 46, kBlue));
    // To the left of second, inside the column, only the yellow background shows.
    EXPECT_TRUE(areaIs(f, 102, 292, 56, 46, kYellow));
    EXPECT_TRUE(areaIs(f, 102, 102, 96, 186, kYellow));
    // Just right of the column the root's black shows, so the column draws nothing past x 200.
    EXPECT_TRUE(areaIs(f, 210, 100, 40, 40, kBlack));
}

TEST_F(LayoutTest, GradientRunsAlongItsVector)
{
    // The layout spans 100..300 x 100..200 on screen.
    Layout* l = addLayout(group->getRootWidget(), LAYOUT_ABSOLUTE, {200, 100}, {100, 100});
    l->setBackGroundColorType(LAYOUT_COLOR_GRADIENT);
    l->setBackGroundGradientColors(VeColor3B{255, 0, 0}, VeColor3B{0, 0, 255});
    const Frame f = drawFrame();
    // Pixels 3 points under the top edge and 2 above the bottom, at the middle column; with no
    // vector set the first colour is at the top, and the loose thresholds allow for the blend
    // having begun there.
    const Rgba top = pixel(f, 200, 197);
    const Rgba bottom = pixel(f, 200, 102);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 50);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 50);
}

struct ClipCase {
    const char* name;
    int type;
};

// Each test runs once for each clipping type given in the instantiation at the end of this file.
class ClippingTest : public LayoutTest, public ::testing::WithParamInterface<ClipCase> {
protected:
    // A 200 x 150 clip at (100, 100) in `parent` with a 200 x 200 green image spilling over its
    // top, and inside it a 100 x 100 clip reaching past its right and bottom edges (at 150, -50)
    // with a blue image; both of the type under test. Answers the inner clip.
    Layout* addClipNest(Widget* parent, Layout*& outer)
    {
        const int type = GetParam().type;
        outer = addLayout(parent, LAYOUT_ABSOLUTE, {200, 150}, {100, 100});
        outer->setClippingType(type);
        outer->setClippingEnabled(true);
        ImageView* big = colourBlock("green200.png", {200, 200});
        // Centred at (100, 100), the 200 x 200 green image covers the outer's local 0..200 on both
        // axes, which is 50 past its 150 height.
        big->setPosition(VePoint(100, 100));
        outer->addChild(big);
        // The inner clip, at (150, -50) in the outer, spans world 250..350 x 50..150 and sticks
        // out past the outer's right edge at 300 and bottom edge at 100.
        Layout* inner = addLayout(outer, LAYOUT_ABSOLUTE, {100, 100}, {150, -50});
        inner->setClippingType(type);
        inner->setClippingEnabled(true);
        ImageView* blue = colourBlock("blue200.png", {200, 200});
        // Centred at (50, 50) in the inner, the 200 x 200 blue image covers -50..150 on both axes,
        // more than the whole inner clip.
        blue->setPosition(VePoint(50, 50));
        inner->addChild(blue);
        return inner;
    }
};

TEST_P(ClippingTest, NestedClippingLayoutsCutTheirChildrenToTheirRectangles)
{
    const int type = GetParam().type;
    Layout* root = addLayout(group->getRootWidget(), LAYOUT_ABSOLUTE, {1024, 614});
    root->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    root->setBackGroundColor(VeColor3B{0, 0, 0});
    // Outer clip: 100..300 x 100..250; inner clip: 250..350 x 50..150 in the world.
    Layout* outer = nullptr;
    Layout* inner = addClipNest(root, outer);
    // Something drawn after the nest is not clipped.
    ImageView* after = colourBlock("red64x32.png", {64, 32});
    after->setPosition(VePoint(600, 400));
    root->addChild(after);

    const Frame f = drawFrame();
    // Green is checked only up to x 242 to keep clear of the inner clip, which starts at 250 and
    // draws blue over the green.
    EXPECT_TRUE(areaIs(f, 102, 102, 140, 146, kGreen));
    EXPECT_TRUE(areaIs(f, 102, 252, 196, 40, kBlack)) << "spill above the outer clip";
    // Blue shows only where both clips overlap: 250..300 x 100..150.
    EXPECT_TRUE(areaIs(f, 252, 102, 46, 46, kBlue)) << "inner inside both clips";
    EXPECT_TRUE(areaIs(f, 302, 52, 60, 96, kBlack)) << "inner beyond the outer's right edge";
    EXPECT_TRUE(areaIs(f, 252, 52, 46, 46, kBlack)) << "inner below the outer's bottom edge";
    // The red image centred at (600, 400) spans 568..632 x 384..416 and is drawn in full.
    EXPECT_TRUE(areaIs(f, 570, 386, 60, 28, kRed));

    if (type == LAYOUT_CLIPPING_SCISSOR) {
        // The rectangle reported is the inner's own 250..350 x 50..150 already intersected with
        // the outer's 100..300 x 100..250.
        const VeRect r = inner->getClippingRect();
        EXPECT_FLOAT_EQ(r.origin.x, 250);
        EXPECT_FLOAT_EQ(r.origin.y, 100) << "cut to the parent's bottom edge";
        EXPECT_FLOAT_EQ(r.size.width, 50);
        EXPECT_FLOAT_EQ(r.size.height, 50);
    }

    // Off and on again: a fresh clip that still works.
    inner->setClippingEnabled(false);
    inner->setClippingEnabled(true);
    EXPECT_TRUE(areaIs(drawFrame(), 302, 52, 60, 96, kBlack));
}

// A clipping layout moved, or under a parent that moved, cuts at its new place in the next frame.
TEST_P(ClippingTest, MovedClippingLayoutsCutWhereTheyAreNow)
{
    Layout* root = addLayout(group->getRootWidget(), LAYOUT_ABSOLUTE, {1024, 614});
    // holder spans the whole screen, so moving it moves the nest without moving the root.
    Layout* holder = addLayout(root, LAYOUT_ABSOLUTE, {1024, 614});
    Layout* outer = nullptr;
    addClipNest(holder, outer);
    drawFrame();

    struct Case {
        const char* name;
        std::function<void()> move;
        int x, y;        // where the outer clip's lower left corner is now, in the world
        int oldX, oldY;  // where it was
    };
    // The cases run in order and each starts from the state the previous one left, so each old
    // corner is the previous case's new one; the second case's (400, 300) is the outer's (400,
    // 100) plus holder's (0, 200).
    const Case cases[] = {
        {"the layout moved", [&] { outer->setPosition(VePoint(400, 100)); }, 400, 100, 100, 100},
        {"its parent moved", [&] { holder->setPosition(VePoint(0, 200)); }, 400, 300, 400, 100},
        {"both moved back", [&] { holder->setPosition(VePoint(0, 0)); outer->setPosition(VePoint(100, 100)); },
         100, 100, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.move();
        const Frame f = drawFrame();
        // Offsets are taken from the outer's lower left corner in the world: green starts 52 above
        // it to clear the inner clip, which reaches 50 above it, and blue sits in 150..200 x
        // 0..50.
        EXPECT_TRUE(areaIs(f, c.x + 2, c.y + 52, 140, 96, kGreen));
        EXPECT_TRUE(areaIs(f, c.x + 2, c.y + 152, 196, 40, kBlack)) << "spill above the outer clip";
        EXPECT_TRUE(areaIs(f, c.x + 152, c.y + 2, 46, 46, kBlue)) << "inner inside both clips";
        EXPECT_TRUE(areaIs(f, c.x + 202, c.y + 2, 60, 46, kBlack)) << "inner beyond the outer's right edge";
        // Where the outer's green was in the last frame, only the empty background shows.
        EXPECT_TRUE(areaIs(f, c.oldX + 2, c.oldY + 52, 140, 96, kBlack)) << "nothing left where it was";
    }
}

// The name lambda turns each case's name into the test suffix, stencil or scissor.
INSTANTIATE_TEST_SUITE_P(Types, ClippingTest,
                         ::testing::Values(ClipCase{"stencil", LAYOUT_CLIPPING_STENCIL},
                                           ClipCase{"scissor", LAYOUT_CLIPPING_SCISSOR}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace ve::test::ui
