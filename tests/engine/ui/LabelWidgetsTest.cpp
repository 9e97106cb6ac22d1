// The text widgets: the system-font label (size following the text, fixed-size scaling, touch
// scale) and the character-map label, checked by sizes and pixels.
#include "engine/label/VeLabelTTF.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/ObjectFactory.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace ve::test::ui {
namespace {

using namespace ve::ui;

using LabelWidgetsTest = UITest;

TEST_F(LabelWidgetsTest, LabelSizeFollowsItsTextOrScalesToAFixedSize)
{
    Label* l = Label::create();
    EXPECT_EQ(l->getDescription(), "Label");
    EXPECT_FALSE(l->isTouchScaleEnabled());
    // The renderer keeps its own default font, Helvetica at 12, whatever name the label reports.
    auto* r = static_cast<VeLabelTTF*>(l->getRenderer());
    EXPECT_STREQ(r->getFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(r->getFontSize(), 12);
    EXPECT_EQ(l->getFontName(), "Thonburi") << "recorded, not applied";

    l->setText("abc");
    EXPECT_GT(l->getSize().width, 0);
    // With the size ignored, the widget's size is copied from the renderer's content size and the
    // renderer stays at scale 1.
    EXPECT_FLOAT_EQ(l->getSize().width, r->getContentSize().width);
    EXPECT_FLOAT_EQ(l->getSize().height, r->getContentSize().height);
    EXPECT_FLOAT_EQ(r->getScaleX(), 1);
    const float narrow = l->getSize().width;
    l->setText("abcabc");
    EXPECT_GT(l->getSize().width, narrow);
    l->setTextAreaSize(VeSize(300, 50));
    EXPECT_FLOAT_EQ(r->getDimensions().width, 0) << "a size-following label keeps no box";

    l->setFontSize(18);
    EXPECT_EQ(l->getFontSize(), 18);
    // The font size goes through to the renderer, and a clone keeps the size, the recorded font
    // name and the text.
    EXPECT_FLOAT_EQ(r->getFontSize(), 18.0f);
    auto* copy = static_cast<Label*>(l->clone());
    EXPECT_EQ(copy->getFontSize(), 18);
    EXPECT_EQ(copy->getFontName(), "Thonburi");
    EXPECT_STREQ(copy->getStringValue(), "abcabc");

    // Fixed size: the box is the widget's size and the renderer scale makes up the difference.
    l->setIgnoreSize(false);
    l->setSize(VeSize(200, 40));
    // With a fixed size the renderer's box becomes 200 wide, and its scale is the fixed size over
    // the content that box yields: 200 / width across and 40 / height down.
    EXPECT_FLOAT_EQ(r->getDimensions().width, 200);
    const VeSize content = r->getContentSize();
    EXPECT_FLOAT_EQ(r->getScaleX(), 200 / content.width);
    EXPECT_FLOAT_EQ(r->getScaleY(), 40 / content.height);
    l->setTouchScaleEnabled(true);
    l->setTouchEnabled(true);
    l->setPosition(VePoint(400, 300));
    group->addWidget(l);
    const float sx = r->getScaleX();
    press(400, 300);
    // With touch scaling on, a press adds 0.5 to whatever scale the fixed size set, and the
    // release puts it back.
    EXPECT_FLOAT_EQ(r->getScaleX(), sx + 0.5f);
    lift(400, 300);
    EXPECT_FLOAT_EQ(r->getScaleX(), sx);
    l->setText("");
    EXPECT_FLOAT_EQ(r->getScaleX(), 1) << "an empty text is shown at scale 1";
}

TEST_F(LabelWidgetsTest, LabelTextIsDrawnInsideItsBox)
{
    Label* l = Label::create();
    l->setFontName("DejaVu Sans");
    l->setFontSize(30);
    l->setText("HELLO");
    l->setColor(VeColor3B{255, 255, 0});
    l->setAnchorPoint(VePointZero);
    l->setPosition(VePoint(100, 100));
    group->addWidget(l);
    const Frame f = drawFrame();
    const int bw = static_cast<int>(l->getSize().width);
    const int bh = static_cast<int>(l->getSize().height);
    // Counts yellow pixels (red and green above 128, blue below 64) inside the box and in a
    // 40-point margin around it: more than 100 inside shows the text was drawn, none outside that
    // it stays in its box.
    int inside = 0, outside = 0;
    for (int y = 60; y < 100 + bh + 40; ++y) {
        for (int x = 60; x < 100 + bw + 40; ++x) {
            const Rgba p = pixel(f, x, y);
            const bool lit = p.r > 128 && p.g > 128 && p.b < 64;
            const bool inBox = x >= 100 && x < 100 + bw && y >= 100 && y < 100 + bh;
            (inBox ? inside : outside) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(LabelWidgetsTest, LabelAtlasShowsCellsInTextOrder)
{
    LabelAtlas* a = LabelAtlas::create();
    EXPECT_EQ(a->getDescription(), "LabelAtlas");
    a->setStringValue("99");  // no character map yet: kept only
    EXPECT_STREQ(a->getStringValue(), "99");
    EXPECT_FLOAT_EQ(a->getSize().width, 0);

    a->setAtlasProperties("123", files.digitsPng, kDigitWidth, kDigitHeight, "0");
    // Three cells of the map give 60 x 30, and five give 100 below, so each cell is 20 wide.
    EXPECT_FLOAT_EQ(a->getSize().width, 60);
    EXPECT_FLOAT_EQ(a->getSize().height, 30);
    a->setAnchorPoint(VePointZero);
    a->setPosition(VePoint(100, 100));
    group->addWidget(a);
    Frame f = drawFrame();
    for (int i = 0; i < 3; ++i) {
        // Cell i shows digit i + 1, read 3 points inside its 20 x 30 cell.
        EXPECT_TRUE(areaIs(f, 100 + i * kDigitWidth + 3, 103, kDigitWidth - 6, kDigitHeight - 6, digitColour(i + 1)))
            << "cell " << i;
    }
    a->setStringValue("12345");
    EXPECT_FLOAT_EQ(a->getSize().width, 100);

    a->setIgnoreSize(false);
    a->setSize(VeSize(120, 30));
    a->setStringValue("123");
    // Three cells are 60 wide, so a fixed 120 x 30 scales the renderer by 2 across and 1 down; the
    // first cell then covers 100..140 and the third 180..220, each read 3 points inside.
    EXPECT_FLOAT_EQ(a->getRenderer()->getScaleX(), 2);
    EXPECT_FLOAT_EQ(a->getRenderer()->getScaleY(), 1);
    f = drawFrame();
    EXPECT_TRUE(areaIs(f, 103, 103, 34, 24, digitColour(1)));
    EXPECT_TRUE(areaIs(f, 183, 103, 34, 24, digitColour(3)));

    LabelAtlas* again = LabelAtlas::create();
    again->setAtlasProperties("1", files.image("missing.png"), kDigitWidth, kDigitHeight, "0");
    EXPECT_FLOAT_EQ(again->getSize().width, 0) << "no character map: nothing to show";
    again->setStringValue("22");
    // The text "22" set in between is replaced by the text each map is given; the three cells of
    // "456" give the 60 below.
    again->setAtlasProperties("45", files.digitsPng, kDigitWidth, kDigitHeight, "0");
    again->setAtlasProperties("456", files.digitsPng, kDigitWidth, kDigitHeight, "0");
    EXPECT_FLOAT_EQ(again->getSize().width, 60) << "a second map replaces the first";

    auto* copy = static_cast<LabelAtlas*>(a->clone());
    EXPECT_STREQ(copy->getStringValue(), "123");
    // The clone keeps the fixed 120 width as well as the text.
    EXPECT_FLOAT_EQ(copy->getSize().width, 120);

    // Only the first byte of the start string counts; "1" shifts every cell by one.
    LabelAtlas* shifted = LabelAtlas::create();
    shifted->setAtlasProperties("2", files.digitsPng, kDigitWidth, kDigitHeight, "1234");
    shifted->setAnchorPoint(VePointZero);
    shifted->setPosition(VePoint(400, 100));
    group->addWidget(shifted);
    // Each character's cell is its byte minus the start's first byte: '2' - '1' is cell 1, the
    // same cell '1' gave with start '0' above.
    EXPECT_TRUE(areaIs(drawFrame(), 403, 103, kDigitWidth - 6, kDigitHeight - 6, digitColour(1)));
}

TEST_F(LabelWidgetsTest, BitmapFontLabelKeepsItsTextAcrossFontLoads)
{
    std::string name = "LabelBMFont";
    // Made by the object factory from its name; the dynamic_cast yields null if the name does not
    // give a LabelBMFont.
    auto* l = dynamic_cast<LabelBMFont*>(ve::extension::ObjectFactory::instance()->createWidget(name));
    ASSERT_NE(l, nullptr) << "registered by name";
    EXPECT_EQ(l->getDescription(), "LabelBMFont");
    l->setText("AB");  // no font yet: kept, nothing shown
    EXPECT_STREQ(l->getStringValue(), "AB");
    EXPECT_FLOAT_EQ(l->getSize().width, 0);
    l->setFontFile(nullptr);
    l->setFontFile("");
    // Neither a null nor an empty font path loads a font.
    EXPECT_FALSE(l->isFontFileLoaded());

    l->setColor(VeColor3B{255, 255, 255});
    l->setAnchorPoint(VePointZero);
    l->setPosition(VePoint(100, 100));
    l->setFontFile(files.fnt.c_str());
    ASSERT_TRUE(l->isFontFileLoaded());
    const VeNode* first = l->getRenderer();
    EXPECT_GT(l->getSize().width, 0);
    // With the font loaded the widget takes its renderer's content size; the height of 10 comes
    // from the font file.
    EXPECT_FLOAT_EQ(l->getSize().height, 10);
    EXPECT_FLOAT_EQ(l->getSize().width, first->getContentSize().width);
    group->addWidget(l);
    Frame f = drawFrame();
    // A is read over 101..105 x 102..108 and B over 109..113, so the two glyphs sit side by side
    // from the left of the box.
    EXPECT_TRUE(areaIs(f, 101, 102, 4, 6, kRed)) << "A";
    EXPECT_TRUE(areaIs(f, 109, 102, 4, 6, kGreen)) << "B";

    // A second load makes one new renderer that shows the kept text; a longer text widens it.
    l->setFontFile(files.fnt.c_str());
    EXPECT_NE(l->getRenderer(), first);
    int renderers = 0;
    VeObject* child = nullptr;
    // The children are read through VeNode directly; counting the current renderer among them and
    // finding a count of 1 shows the first renderer was removed, not left beside the new one.
    VEARRAY_FOREACH(static_cast<VeNode*>(l)->VeNode::getChildren(), child) { renderers += child == l->getRenderer(); }
    EXPECT_EQ(renderers, 1);
    EXPECT_EQ(static_cast<VeNode*>(l)->VeNode::getChildrenCount(), 1u);
    EXPECT_STREQ(static_cast<VeLabelBMFont*>(l->getRenderer())->getString(), "AB");
    const float two = l->getSize().width;
    l->setText("ABAB");
    EXPECT_GT(l->getSize().width, two);

    // A fixed size scales the renderer to it.
    l->setIgnoreSize(false);
    l->setSize(VeSize(l->getContentSize().width * 2, 30));
    // Twice the content width gives a scale of 2 across; 30 over the height of 10 gives 3 down.
    EXPECT_FLOAT_EQ(l->getRenderer()->getScaleX(), 2);
    EXPECT_FLOAT_EQ(l->getRenderer()->getScaleY(), 3);
    f = drawFrame();
    // A is read over 102..110 x 104..124 once the renderer is doubled across and tripled down.
    EXPECT_TRUE(areaIs(f, 102, 104, 8, 20, kRed)) << "A, doubled and tripled";

    auto* copy = static_cast<LabelBMFont*>(l->clone());
    // The clone keeps the font file and the text, and its own renderer already shows that text.
    EXPECT_EQ(copy->getFontFile(), files.fnt);
    EXPECT_STREQ(copy->getStringValue(), "ABAB");
    EXPECT_STREQ(static_cast<VeLabelBMFont*>(copy->getRenderer())->getString(), "ABAB");
}

// Text widgets and a nine-slice picture standing still on screen are drawn once: drawing them
// again, or giving them the text or settings they hold, moves no scene revision.
TEST_F(LabelWidgetsTest, StillTextWidgetsMoveNoRevision)
{
    Label* label = Label::create();
    label->setFontName("DejaVu Sans");
    label->setText("Rank 1");
    label->setPosition(VePoint(100, 300));
    std::string bitmapKind = "LabelBMFont";
    auto* bitmap = dynamic_cast<LabelBMFont*>(ve::extension::ObjectFactory::instance()->createWidget(bitmapKind));
    ASSERT_NE(bitmap, nullptr);
    bitmap->setFontFile(files.fnt.c_str());
    bitmap->setText("ABBA");
    bitmap->setPosition(VePoint(300, 300));
    ImageView* nine = ImageView::create();
    nine->setScale9Enabled(true);
    nine->loadTexture("panel9.png", UI_TEX_TYPE_PLIST);
    nine->setCapInsets(VeRect(10, 10, 10, 10));
    nine->setSize(VeSize(120, 60));
    nine->setPosition(VePoint(500, 300));
    for (Widget* w : {static_cast<Widget*>(label), static_cast<Widget*>(bitmap), static_cast<Widget*>(nine)})
        group->addWidget(w);
    drawFrame();
    drawFrame();
    const std::uint64_t revision = veSceneRevision();
    // The drawn-frame count read here is checked after the same-value setters: neither the three
    // redraws nor the frame after those setters may raise it.
    const unsigned drawn = director->getDrawnFrames();
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_EQ(veSceneRevision(), revision) << "drawn again";

    struct Case {
        const char* name;
        std::function<void()> set;
    };
    const Case sameValues[] = {
        {"label text", [&] { label->setText("Rank 1"); }},
        {"label colour", [&] { label->setColor(label->getColor()); }},
        {"bitmap-font text", [&] { bitmap->setText("ABBA"); }},
        {"nine-slice size", [&] { nine->setSize(VeSize(120, 60)); }},
        {"position", [&] { nine->setPosition(VePoint(500, 300)); }},
        {"enabled", [&] { label->setEnabled(label->isEnabled()); }},
    };
    for (const Case& c : sameValues) {
        const std::uint64_t before = veSceneRevision();
        c.set();
        // Each setter is given the value its widget already holds, and must leave the revision
        // where it was.
        EXPECT_EQ(veSceneRevision(), before) << c.name << ", given what it holds";
    }
    drawFrame();
    EXPECT_EQ(director->getDrawnFrames(), drawn);

    label->setText("Rank 2");
    // Compared with the revision read before the redraws, so only a real change moves it.
    EXPECT_NE(veSceneRevision(), revision) << "a new text is a change";
}

} // namespace
} // namespace ve::test::ui
