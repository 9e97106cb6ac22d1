// Widgets that draw images, checked by pixels: the nine-slice sprite (plain, turned and from a
// file), the image view and the button with its three looks.
#include "engine/actions/VeActionManager.h"
#include "engine/core/VeScheduler.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/render/VeSprite.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/VeScale9Sprite.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace ve::test::ui {
namespace {

using namespace ve::ui;
using ve::extension::VeScale9Sprite;

// Adds to UITest one pixel check shared by the image view and the button tests; frames, pixel
// tests and touches come from the shared fixtures.
class ImageWidgetsTest : public UITest {
protected:
    // Checks a nine-slice picture with 10-point borders drawn over (x, y, w, h), GL coordinates.
    void expectNineSlice(const Frame& f, int x, int y, int w, int hgt, Rgba corner)
    {
        // Each area is sampled 2 points inside its piece, so no pixel lies on a seam: for (200,
        // 200, 200, 100) the top left corner is read over 202..208 x 292..298, inside the 10-point
        // border 290..300. Only this corner takes the caller's colour; the other three must be
        // yellow.
        EXPECT_TRUE(areaIs(f, x + 2, y + hgt - 8, 6, 6, corner)) << "top left corner";
        EXPECT_TRUE(areaIs(f, x + w - 8, y + hgt - 8, 6, 6, kYellow)) << "top right corner";
        EXPECT_TRUE(areaIs(f, x + 2, y + 2, 6, 6, kYellow)) << "bottom left corner";
        EXPECT_TRUE(areaIs(f, x + w - 8, y + 2, 6, 6, kYellow)) << "bottom right corner";
        // Edges skip the 10-point corners plus 2 at each end: with w = 200 the top edge is read
        // over 212..388, a strip 176 wide.
        EXPECT_TRUE(areaIs(f, x + 12, y + hgt - 8, w - 24, 6, kYellow)) << "top edge";
        EXPECT_TRUE(areaIs(f, x + 12, y + 2, w - 24, 6, kYellow)) << "bottom edge";
        EXPECT_TRUE(areaIs(f, x + 2, y + 12, 6, hgt - 24, kYellow)) << "left edge";
        EXPECT_TRUE(areaIs(f, x + w - 8, y + 12, 6, hgt - 24, kYellow)) << "right edge";
        EXPECT_TRUE(areaIs(f, x + 12, y + 12, w - 24, hgt - 24, kMagenta)) << "centre";
        // Both strips lie 2 to 6 points outside the box, so a picture drawn larger than its size
        // fails here.
        EXPECT_TRUE(areaIs(f, x - 6, y + 2, 4, hgt - 4, kBlack)) << "nothing beyond the left edge";
        EXPECT_TRUE(areaIs(f, x + 2, y + hgt + 2, w - 4, 4, kBlack)) << "nothing above";
    }
};

TEST_F(ImageWidgetsTest, NineSliceKeepsItsBordersAtAnySize)
{
    // kind is the texture source handed to loadTexture; capInsets of VeRectZero cut the image into
    // thirds; corner is the colour expected at the top left only.
    struct Case {
        const char* name;
        std::string image;
        int kind;
        VeRect capInsets;
        Rgba corner;
    };
    const Case cases[] = {
        {"sheet frame, thirds", "panel9.png", UI_TEX_TYPE_PLIST, VeRectZero, kYellow},
        {"turned frame, thirds", "panel9_rot.png", UI_TEX_TYPE_PLIST, VeRectZero, kWhite},
        {"turned wide frame, insets", "wide9_rot.png", UI_TEX_TYPE_PLIST, VeRect(10, 10, 40, 10), kWhite},
        {"image file, insets", files.image("nine30.png"), UI_TEX_TYPE_LOCAL, VeRect(10, 10, 10, 10), kYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group->clear();
        ImageView* v = ImageView::create();
        v->setScale9Enabled(true);
        v->setCapInsets(c.capInsets);
        v->loadTexture(c.image.c_str(), c.kind);
        v->setSize(VeSize(200, 100));
        v->setPosition(VePoint(300, 250));  // anchor at the centre: covers 200..400 x 200..300
        group->addWidget(v);
        expectNineSlice(drawFrame(), 200, 200, 200, 100, c.corner);
        // Smaller than the picture: every piece shrinks to fit, corners keep their size.
        v->setSize(VeSize(40, 40));
        const Frame f = drawFrame();
        // At 40 x 40 around (300, 250) the sprite covers 280..320 x 230..270: the top left corner
        // is read at 282..288 x 262..268, the bottom right at 312..318 x 232..238, and magenta
        // fills 292..308 x 242..258, so the centre has shrunk to 20 x 20 while each corner is
        // still 10.
        EXPECT_TRUE(areaIs(f, 282, 262, 6, 6, c.corner));
        EXPECT_TRUE(areaIs(f, 312, 232, 6, 6, kYellow));
        EXPECT_TRUE(areaIs(f, 292, 242, 16, 16, kMagenta));
    }
}

TEST_F(ImageWidgetsTest, NineSliceEdgeCases)
{
    VeScale9Sprite* s = VeScale9Sprite::create();
    // A missing file still lets initWithFile succeed, with no image and no centre piece, whereas
    // an unknown frame name makes initWithSpriteFrameName fail.
    EXPECT_TRUE(s->initWithFile(files.image("missing.png").c_str())) << "a missing image leaves it empty";
    EXPECT_FLOAT_EQ(s->getImageSize().width, 0);
    EXPECT_EQ(s->getCenterPiece(), nullptr);
    EXPECT_FALSE(s->initWithSpriteFrameName("missing.png"));
    s->setColor(VeColor3B{1, 2, 3});
    EXPECT_EQ(s->getColor().r, 255) << "ignored without a batch node";

    ASSERT_TRUE(s->initWithSpriteFrameName("panel9.png"));
    EXPECT_FLOAT_EQ(s->getCapInsets().size.width, 0);
    EXPECT_FLOAT_EQ(s->getImageSize().width, 30);
    EXPECT_FLOAT_EQ(s->getCenterPiece()->getContentSize().width, 10) << "zero insets cut thirds";
    s->setColor(VeColor3B{10, 20, 30});
    s->setOpacity(128);
    // With only the left inset set, the others read as 0 and the centre runs from 5 to the right
    // edge at 30: 25 wide.
    s->setLeftInset(5);
    EXPECT_FLOAT_EQ(s->getCapInsets().origin.x, 5);
    EXPECT_FLOAT_EQ(s->getCenterPiece()->getContentSize().width, 25);
    s->setLeftInset(0);
    EXPECT_FLOAT_EQ(s->getCenterPiece()->getContentSize().width, 10) << "all insets 0 is thirds again";
    ASSERT_TRUE(s->initWithFile(files.image("blue200.png").c_str()));
    EXPECT_FLOAT_EQ(s->getContentSize().width, 200) << "a new image resets the size";
    EXPECT_EQ(s->getColor().g, 20) << "colour survives a new image";
    EXPECT_EQ(s->getOpacity(), 128);

    // A centre without width: its stretch factor is 0, not a division by zero.
    s->setCapInsets(VeRect(10, 10, 0, 0));
    s->setPreferredSize(VeSize(300, 300));
    // placePieces is called here rather than through a drawn frame, so the scales are read
    // straight after the insets and size change.
    s->placePieces();
    EXPECT_FLOAT_EQ(s->getCenterPiece()->getScaleX(), 0);
    EXPECT_FLOAT_EQ(s->getCenterPiece()->getScaleY(), 0);
}

// Drawn once at its image's size, then rebuilt at that same size (new insets, an inset, another
// frame): the new pieces are placed in the next frame, and in every frame after it.
TEST_F(ImageWidgetsTest, ANineSliceRebuiltAtItsSizeIsPlaced)
{
    VeScale9Sprite* s = VeScale9Sprite::create();
    ASSERT_TRUE(s->initWithFile(files.image("nine30.png").c_str()));
    s->setPosition(VePoint(300, 300));  // anchor at the centre: covers 285..315
    scene->addChild(s);
    // One frame at the image's own 30 x 30 size, so each rebuild below happens to a sprite that
    // has already been drawn.
    drawFrame();
    struct Case {
        const char* name;
        std::function<void()> rebuild;
    };
    const Case cases[] = {
        {"cap insets", [&] { s->setCapInsets(VeRect(10, 10, 10, 10)); }},
        {"an inset", [&] { s->setLeftInset(5); }},
        {"another frame", [&] { s->changeSpriteFrame(VeSpriteFrameCache::instance()->getSpriteFrameByName("panel9.png")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.rebuild();
        // Every rebuild must leave the content width at 30, the case the test is about: a rebuild
        // at the size already held.
        ASSERT_FLOAT_EQ(s->getContentSize().width, 30);
        for (bool again : {false, true}) {
            // The second pass calls veSceneChanged first, so the pieces are checked in a later
            // frame too, not only in the first one after the rebuild.
            if (again) veSceneChanged();
            const Frame f = drawFrame();
            // Over 285..315 the bottom left corner is read at 287..293, the top right at 307..313
            // and the centre at 297..303.
            EXPECT_TRUE(areaIs(f, 287, 287, 6, 6, kYellow)) << "bottom left corner" << (again ? ", drawn again" : "");
            EXPECT_TRUE(areaIs(f, 307, 307, 6, 6, kYellow)) << "top right corner" << (again ? ", drawn again" : "");
            EXPECT_TRUE(areaIs(f, 297, 297, 6, 6, kMagenta)) << "centre" << (again ? ", drawn again" : "");
        }
    }
}

TEST_F(ImageWidgetsTest, ImageViewTakesTheImageSizeOrScalesToItsOwn)
{
    ImageView* v = ImageView::create();
    EXPECT_EQ(v->getDescription(), "ImageView");
    EXPECT_FLOAT_EQ(v->getSize().width, 0);
    v->loadTexture(files.image("red64x32.png").c_str());
    EXPECT_FLOAT_EQ(v->getSize().width, 64);
    EXPECT_FLOAT_EQ(v->getSize().height, 32);
    v->loadTexture("");  // ignored
    EXPECT_FLOAT_EQ(v->getSize().width, 64);

    v->setIgnoreSize(false);
    v->setSize(VeSize(128, 64));
    // A fixed 128 x 64 over a 64 x 32 image scales the renderer by 128 / 64 = 2 and 64 / 32 = 2.
    EXPECT_FLOAT_EQ(v->getRenderer()->getScaleX(), 2);
    EXPECT_FLOAT_EQ(v->getRenderer()->getScaleY(), 2);
    v->setAnchorPoint(VePointZero);
    v->setPosition(VePoint(100, 100));
    group->addWidget(v);
    Frame f = drawFrame();
    // Anchored at its lower left at (100, 100), the view covers 100..228 x 100..164; red is read 2
    // inside that, and black in the strip 232..242 just right of it.
    EXPECT_TRUE(areaIs(f, 102, 102, 124, 60, kRed));
    EXPECT_TRUE(areaIs(f, 232, 102, 10, 60, kBlack));

    v->setIgnoreSize(true);
    v->setScale9Enabled(true);
    // Turning nine-slice on clears the ignore-size setting while it lasts; turning it off below
    // restores true.
    EXPECT_FALSE(v->isIgnoreContentAdaptWithSize());
    v->setFlipX(true);
    // Flipped while nine-slice is on, the renderer in use shows the flip as a scale of -1; once
    // nine-slice is off the plain sprite reports isFlipX.
    EXPECT_FLOAT_EQ(v->getRenderer()->getScaleX(), -1);
    v->setScale9Enabled(false);
    EXPECT_TRUE(v->isIgnoreContentAdaptWithSize()) << "the earlier setting comes back";
    EXPECT_TRUE(static_cast<VeSprite*>(v->getRenderer())->isFlipX());

    ImageView* nine = ImageView::create();
    nine->setScale9Enabled(true);
    nine->loadTexture("panel9.png", UI_TEX_TYPE_PLIST);
    nine->setCapInsets(VeRect(10, 10, 10, 10));
    auto* copy = static_cast<ImageView*>(nine->clone());
    EXPECT_TRUE(copy->isScale9Enabled());
    EXPECT_FLOAT_EQ(copy->getCapInsets().size.width, 10);
    EXPECT_FLOAT_EQ(copy->getContentSize().width, 30);
}

TEST_F(ImageWidgetsTest, ButtonShowsTheLookOfItsState)
{
    Button* b = Button::create();
    EXPECT_TRUE(b->isTouchEnabled());
    EXPECT_EQ(b->getDescription(), "Button");
    b->loadTextures("btn_n.png", "btn_p.png", "btn_d.png", UI_TEX_TYPE_PLIST);
    EXPECT_FLOAT_EQ(b->getSize().width, 64);
    b->setPosition(VePoint(300, 300));  // 268..332 x 284..316
    b->setPressedActionEnabled(true);
    group->addWidget(b);
    EventLog log;
    log.listen(b);

    // Each look is read 2 points inside 268..332 x 284..316; red is the normal look, green the
    // pressed and blue the disabled, as the checks below show.
    EXPECT_TRUE(areaIs(drawFrame(), 270, 286, 60, 28, kRed));
    // The zoom runs on the action manager: 0.05 s to the fitted scale + 0.1 when pressed, and
    // back when released; the normal image takes the zoomed scale at once while pressed.
    VeScheduler* clock = director->getScheduler();
    VeActionManager* actions = director->getActionManager();
    VeNode* normal = b->getNormalRenderer();
    VeNode* pressed = b->getPressedRenderer();
    press(300, 300);
    // A press starts a single zoom action on the pressed image, while the normal image jumps to
    // 1.1 at once.
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(pressed), 1u);
    EXPECT_FLOAT_EQ(normal->getScaleX(), 1.1f);
    Frame f = drawFrame();
    EXPECT_TRUE(areaIs(f, 270, 286, 60, 28, kGreen));
    // x = 266 lies 2 points left of the 268 edge, so only an image scaled up around its centre
    // covers it: at 1.1 the 64-wide image spans about 264.8..335.2.
    EXPECT_TRUE(colourAt(f, 266, 300, kBlack)) << "the zoom has not started yet";
    clock->update(0);  // an action's first tick is at its start
    clock->update(0.025f);
    // Half of the 0.05 s has run, so the scale is halfway from 1.0 to 1.1.
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 1.05f);
    EXPECT_FLOAT_EQ(pressed->getScaleY(), 1.05f);
    clock->update(0.025f);
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 1.1f);
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(pressed), 0u);
    f = drawFrame();
    EXPECT_TRUE(colourAt(f, 266, 300, kGreen)) << "the pressed image is zoomed by 0.1";
    drag(500, 500);
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 1.0f) << "the hidden pressed image is reset at once";
    EXPECT_TRUE(areaIs(drawFrame(), 270, 286, 60, 28, kRed)) << "the finger left the button";
    clock->update(0);
    clock->update(0.025f);
    EXPECT_FLOAT_EQ(normal->getScaleX(), 1.05f) << "the normal image eases back";
    // Lifting outside the button lets the running ease-back finish: 0.025 s more brings the normal
    // image from 1.05 to 1.0 and the action is no longer counted.
    lift(500, 500);
    clock->update(0.025f);
    EXPECT_FLOAT_EQ(normal->getScaleX(), 1.0f);
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(normal), 0u);
    f = drawFrame();
    EXPECT_TRUE(areaIs(f, 270, 286, 60, 28, kRed));
    EXPECT_TRUE(colourAt(f, 266, 300, kBlack));

    b->setBright(false);
    // setBright(false) shows the disabled look, and a press and release leave it in place while
    // the listener still gets every event.
    EXPECT_TRUE(areaIs(drawFrame(), 270, 286, 60, 28, kBlue));
    press(300, 300);
    lift(300, 300);
    EXPECT_TRUE(areaIs(drawFrame(), 270, 286, 60, 28, kBlue));
    EXPECT_EQ(log.events, (std::vector<int>{0, 1, 3, 0, 2})) << "a dim button still reports";
    // Leaves the button with no listener that points at log, a local of this test.
    b->addTouchEventListener(nullptr, nullptr);

    // Without a pressed image the normal one grows by 0.1 at once while pressed, zoom or not.
    Button* plain = Button::create();
    plain->loadTextureNormal("btn_n.png", UI_TEX_TYPE_PLIST);
    plain->setPressedActionEnabled(true);
    plain->setPosition(VePoint(600, 300));
    group->addWidget(plain);
    press(600, 300);
    EXPECT_FLOAT_EQ(plain->getNormalRenderer()->getScaleX(), 1.1f);
    // With no pressed image no action runs: the normal image is 1.1 at once, so x = 566, 2 points
    // left of its 568 edge, is already red.
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(plain->getNormalRenderer()), 0u);
    EXPECT_TRUE(colourAt(drawFrame(), 566, 300, kRed));
    lift(600, 300);
    EXPECT_FLOAT_EQ(plain->getNormalRenderer()->getScaleX(), 1.0f);
}

TEST_F(ImageWidgetsTest, NineSliceButtonStretchesAndKeepsItsTitleCentred)
{
    Button* b = Button::create();
    b->setTitleFontSize(20);
    b->loadTextureNormal("panel9.png", UI_TEX_TYPE_PLIST);
    // Before the anchor changes the title sits at 0; with anchor (0, 0) it is moved to the middle
    // of the 30 x 30 frame.
    EXPECT_FLOAT_EQ(b->getTitleRenderer()->getPosition().x, 0);
    b->setAnchorPoint(VePointZero);
    EXPECT_FLOAT_EQ(b->getTitleRenderer()->getPosition().x, 15) << "centred in the 30 x 30 box";
    EXPECT_FLOAT_EQ(b->getTitleRenderer()->getPosition().y, 15);
    b->setScale9Enabled(true);
    // Turning nine-slice on makes the button keep a size of its own, so the 200 x 100 below
    // stretches the frame instead of the frame's size taking over.
    EXPECT_FALSE(b->isIgnoreContentAdaptWithSize());
    b->setSize(VeSize(200, 100));
    b->setPosition(VePoint(200, 200));
    group->addWidget(b);
    const Frame f = drawFrame();
    expectNineSlice(f, 200, 200, 200, 100, kYellow);
    EXPECT_FLOAT_EQ(b->getTitleRenderer()->getPosition().x, 15) << "a size change alone does not move it";

    b->setTitleText("OK");
    b->setTitleColor(VeColor3B{0, 0, 255});
    // The clone must carry the title's text, font size and colour as well as nine-slice and the
    // 200-wide size.
    auto* copy = static_cast<Button*>(b->clone());
    EXPECT_STREQ(copy->getTitleText(), "OK");
    EXPECT_FLOAT_EQ(copy->getTitleFontSize(), 20);
    EXPECT_EQ(copy->getTitleColor().b, 255);
    EXPECT_TRUE(copy->isScale9Enabled());
    EXPECT_FLOAT_EQ(copy->getSize().width, 200);
}

} // namespace
} // namespace ve::test::ui
