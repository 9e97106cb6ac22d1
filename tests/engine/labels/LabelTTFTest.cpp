// System-font labels: when the text image is rebuilt, and what it is built with.
#include "engine/label/VeLabelTTF.h"
#include "engine/render/VeTexture2D.h"
#include "tests/engine/GLDirectorFixture.h"

#include <gtest/gtest.h>

namespace ve {
namespace {

using LabelTTFTest = test::GLDirectorTest;

// create() gives the defaults "Helvetica", size 12 and left alignment, and with no text its
// content width stays 0. createWithFont centres its text, while initWithFont on a bare object
// keeps left alignment; the test expects these two to differ.
TEST_F(LabelTTFTest, FactoriesAndDefaults)
{
    VeLabelTTF* plain = VeLabelTTF::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->getFontName(), "Helvetica");
    EXPECT_EQ(plain->getFontSize(), 12);
    EXPECT_EQ(plain->getHorizontalAlignment(), kVeTextAlignmentLeft);
    EXPECT_EQ(plain->getContentSize().width, 0) << "no text, no picture";

    VeLabelTTF* centred = VeLabelTTF::createWithFont("Hi", "DejaVu Sans", 20);
    EXPECT_EQ(centred->getHorizontalAlignment(), kVeTextAlignmentCenter);
    EXPECT_GT(centred->getContentSize().width, 10);
    EXPECT_GE(centred->getContentSize().height, 20);

    // This label is built with new rather than a factory, so the test releases it itself once the
    // alignment is checked.
    auto* raw = new VeLabelTTF();
    ASSERT_TRUE(raw->initWithFont("Hi", "DejaVu Sans", 20));
    EXPECT_EQ(raw->getHorizontalAlignment(), kVeTextAlignmentLeft);
    raw->release();

    // A box given as dimensions fixes the content size to exactly 200 by 50, however wide "Hi"
    // measures.
    VeLabelTTF* boxed =
        VeLabelTTF::createWithAlignment("Hi", "DejaVu Sans", 20, VeSize(200, 50), kVeTextAlignmentRight, 2);
    EXPECT_EQ(boxed->getContentSize().width, 200);
    EXPECT_EQ(boxed->getContentSize().height, 50);
}

// Texture identity shows whether a rebuild happened, because a rebuild hands the label a new
// texture object. While the text is empty, setters only store their values; the first text then
// draws with all of them.
TEST_F(LabelTTFTest, RebuildsOnlyOnRealChangesWithText)
{
    VeLabelTTF* label = VeLabelTTF::createWithFont("", "DejaVu Sans", 20);
    VeTexture2D* before = label->getTexture();

    // Settings made while the text is empty cost nothing...
    label->setFontSize(40);
    label->setDimensions(VeSize(300, 80));
    label->setHorizontalAlignment(kVeTextAlignmentRight);
    label->setFontName("DejaVu Sans Mono");
    EXPECT_EQ(label->getTexture(), before);

    // ...and the first text renders with all of them.
    label->setString("Hi");
    VeTexture2D* first = label->getTexture();
    EXPECT_NE(first, before);
    // The content size is the 300 by 80 box that was set while the text was empty, so those
    // earlier settings were kept.
    EXPECT_EQ(label->getContentSize().width, 300);
    EXPECT_EQ(label->getContentSize().height, 80);

    label->setString("Hi");
    label->setFontSize(40);
    label->setDimensions(VeSize(300, 80));
    // Setting values equal to the current ones must leave the same texture in place.
    EXPECT_EQ(label->getTexture(), first) << "same values: no rebuild";

    label->enableShadow(VeSize(2, -2), 0.5f, 1.0f);
    VeTexture2D* shadowed = label->getTexture();
    EXPECT_NE(shadowed, first);
    label->enableShadow(VeSize(2, -2), 0.5f, 1.0f);
    EXPECT_EQ(label->getTexture(), shadowed) << "same shadow: no rebuild";

    label->setString("");
    // Unlike settings made while empty, a change of the text itself to "" does rebuild.
    EXPECT_NE(label->getTexture(), shadowed) << "emptying the text rebuilds (an empty picture)";
}

// The whole frame is scanned for its strongest red and its strongest green or blue. Red above 240
// with green and blue at 0 means the glyphs take the label's colour.
TEST_F(LabelTTFTest, DrawsItsTextInItsColour)
{
    VeLabelTTF* label = VeLabelTTF::createWithFont("MMMM", "DejaVu Sans", 40);
    label->setColor(VeColor3B{255, 0, 0});
    label->setPosition(VePoint(w / 2.0f, h / 2.0f));
    scene->addChild(label);
    test::Frame f = drawFrame();
    int red = 0, other = 0;
    // The frame is RGBA, four bytes per pixel, so the index steps by 4 and i+1, i+2 are green and
    // blue.
    for (size_t i = 0; i < f.rgba.size(); i += 4) {
        red = std::max<int>(red, f.rgba[i]);
        other = std::max<int>(other, std::max(f.rgba[i + 1], f.rgba[i + 2]));
    }
    EXPECT_GT(red, 240);
    EXPECT_EQ(other, 0);
}

} // namespace
} // namespace ve
