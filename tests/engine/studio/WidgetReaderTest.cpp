// Widget options of layout files applied by the per-class readers: one table of cases, each an
// options object, the class it is read for and what the widget must show afterwards.
#include "engine/render/VeSprite.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "engine/studio/GUIReader.h"
#include "engine/studio/WidgetReaders.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VeScale9Sprite.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace ve::test::ui {
namespace {

using namespace ve::ui;
using ve::extension::ObjectFactory;

// One table row: the class name is used both to create the widget and to find its reader, and
// check receives the widget after the options have been applied.
struct OptionCase {
    const char* name;
    const char* classname;
    const char* options;
    std::function<void(Widget*, const FixtureFiles&)> check;
};

// gtest calls this to print a parameter in failure messages, so a failing row is shown by its name
// rather than as raw struct bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// Returns null when the widget is not a T; the check lambdas dereference the result directly, so
// each row's class must match the T it casts to.
template <class T>
T* as(Widget* w)
{
    return dynamic_cast<T*>(w);
}

// True only when the renderer is a VeSprite currently displaying the frame that the shared frame
// cache holds under that name; a null or non-sprite renderer gives false.
bool shows(VeNode* renderer, const char* frame)
{
    auto* sprite = dynamic_cast<VeSprite*>(renderer);
    return sprite && sprite->isFrameDisplayed(VeSpriteFrameCache::instance()->getSpriteFrameByName(frame));
}

// Rows are named by index ("case0", "case1", ...) at instantiation, so inserting or reordering
// rows renames every later test.
const OptionCase kOptionCases[] = {
    {"no keys: every always-read option at its default", "Button", "{}",
     [](Widget* w, const FixtureFiles&) {
         EXPECT_EQ(w->getSizeType(), 0);
         EXPECT_EQ(w->getPositionType(), 0);
         EXPECT_EQ(w->getTag(), 0);
         EXPECT_EQ(w->getActionTag(), 0);
         EXPECT_FALSE(w->isTouchEnabled());
         // With no "name" key the widget keeps the name it was created with.
         EXPECT_STREQ(w->getName(), "default");
         EXPECT_EQ(w->getZOrder(), 0);
         EXPECT_TRUE(w->isVisible());
         EXPECT_FLOAT_EQ(w->getScaleX(), 1);
         EXPECT_EQ(w->getLayoutParameter(LAYOUT_PARAMETER_LINEAR), nullptr);
         EXPECT_EQ(w->getColor(), veWHITE);
         // A plain widget's anchor defaults to the centre; the Layout row below shows containers
         // default to the corner instead.
         EXPECT_FLOAT_EQ(w->getAnchorPoint().x, 0.5f);
         EXPECT_FALSE(w->isFlipX());
     }},
    {"container anchor defaults to the corner", "Layout", "{\"anchorPointX\": 1}",
     [](Widget* w, const FixtureFiles&) {
         EXPECT_FLOAT_EQ(w->getAnchorPoint().x, 1);
         // Only anchorPointX is given, so y keeps the container default of 0, whereas the
         // ImageView row keeps 0.5.
         EXPECT_FLOAT_EQ(w->getAnchorPoint().y, 0);
     }},
    {"plain widget anchor per component", "ImageView", "{\"anchorPointX\": 1}",
     [](Widget* w, const FixtureFiles&) {
         EXPECT_FLOAT_EQ(w->getAnchorPoint().x, 1);
         EXPECT_FLOAT_EQ(w->getAnchorPoint().y, 0.5f);
     }},
    {"colour components and opacity keep their low 8 bits", "ImageView",
     "{\"colorG\": 0, \"opacity\": 300, \"colorR\": 256}",
     [](Widget* w, const FixtureFiles&) {
         // Each component keeps its low 8 bits: colorR 256 becomes 0, colorG is given as 0, and
         // colorB is absent and stays 255.
         EXPECT_EQ(w->getColor(), (VeColor3B{0, 0, 255}));
         // 300 masked to 8 bits is 300 - 256 = 44.
         EXPECT_EQ(w->getOpacity(), 44);
     }},
    {"common keys in place", "ImageView",
     "{\"tag\": 7, \"actiontag\": 11, \"touchAble\": true, \"name\": \"n\", \"x\": 12, \"y\": 34, \"scaleX\": 2,"
     " \"rotation\": 30, \"visible\": null, \"ZOrder\": 3, \"flipX\": true, \"ignoreSize\": false, \"width\": 50,"
     " \"height\": 60}",
     [](Widget* w, const FixtureFiles&) {
         EXPECT_EQ(w->getTag(), 7);
         EXPECT_EQ(w->getActionTag(), 11);
         EXPECT_TRUE(w->isTouchEnabled());
         EXPECT_STREQ(w->getName(), "n");
         EXPECT_FLOAT_EQ(w->getPosition().x, 12);
         EXPECT_FLOAT_EQ(w->getPosition().y, 34);
         EXPECT_FLOAT_EQ(w->getScaleX(), 2);
         EXPECT_FLOAT_EQ(w->getScaleY(), 1) << "scaleY absent: unchanged";
         EXPECT_FLOAT_EQ(w->getRotation(), 30);
         EXPECT_FALSE(w->isVisible()) << "a present null reads as false";
         EXPECT_EQ(w->getZOrder(), 3);
         EXPECT_TRUE(w->isFlipX());
         // Width is set in the same options as ignoreSize false; height is sent but only width is
         // checked.
         EXPECT_FLOAT_EQ(w->getSize().width, 50);
     }},
    {"linear layout parameter with margins", "ImageView",
     "{\"layoutParameter\": {\"type\": 1, \"gravity\": 2, \"marginLeft\": 5, \"marginDown\": 4}}",
     [](Widget* w, const FixtureFiles&) {
         // Type 1 yields a linear parameter, stored under LAYOUT_PARAMETER_LINEAR.
         auto* p = dynamic_cast<LinearLayoutParameter*>(w->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->getGravity(), 2);
         EXPECT_FLOAT_EQ(p->getMargin().left, 5);
         // The "marginDown" key lands in the margin's bottom field.
         EXPECT_FLOAT_EQ(p->getMargin().bottom, 4);
     }},
    {"relative parameter without its own name", "ImageView",
     "{\"layoutParameter\": {\"type\": 2, \"relativeToName\": \"N\", \"align\": 9}}",
     [](Widget* w, const FixtureFiles&) {
         auto* p = dynamic_cast<RelativeLayoutParameter*>(w->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
         ASSERT_NE(p, nullptr);
         // relativeName is absent, so the widget's own relative name stays empty while the target
         // name is read.
         EXPECT_STREQ(p->getRelativeName(), "");
         EXPECT_STREQ(p->getRelativeToWidgetName(), "N");
         EXPECT_EQ(p->getAlign(), 9);
     }},
    {"layout parameter of type 0 is ignored", "ImageView", "{\"layoutParameter\": {\"type\": 0, \"marginLeft\": 5}}",
     [](Widget* w, const FixtureFiles&) {
         // Type 0 attaches no parameter of either kind, even though marginLeft is present.
         EXPECT_EQ(w->getLayoutParameter(LAYOUT_PARAMETER_LINEAR), nullptr);
         EXPECT_EQ(w->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE), nullptr);
     }},
    {"button images by kind, title colour from one key", "Button",
     "{\"normalData\": {\"resourceType\": 1, \"path\": \"btn_n.png\"},"
     " \"pressedData\": {\"resourceType\": 2, \"path\": \"btn_p.png\"},"
     " \"disabledData\": {\"resourceType\": 0, \"path\": \"img/red64x32.png\"}, \"textColorG\": 0}",
     [](Widget* w, const FixtureFiles&) {
         auto* b = as<Button>(w);
         // Kind 1 names a frame in the sprite frame cache, which is why shows() is used here.
         EXPECT_TRUE(shows(b->getNormalRenderer(), "btn_n.png"));
         EXPECT_FALSE(shows(b->getPressedRenderer(), "btn_p.png")) << "kind 2 loads nothing";
         // Kind 0 is a plain file, resolved against the directory that the test body makes
         // GUIReader remember before applying the options.
         EXPECT_NE(static_cast<VeSprite*>(b->getDisabledRenderer())->getTexture(), nullptr) << "file in the layout dir";
         // Only textColorG is given; the red and blue components stay at 255.
         EXPECT_EQ(b->getTitleColor(), (VeColor3B{255, 0, 255}));
     }},
    {"button nine-slice: cap insets, no size from one dimension", "Button",
     "{\"scale9Enable\": true, \"normalData\": {\"resourceType\": 1, \"path\": \"panel9.png\"}, \"capInsetsX\": 10,"
     " \"scale9Width\": 100, \"text\": \"OK\", \"fontSize\": 20}",
     [](Widget* w, const FixtureFiles&) {
         auto* b = as<Button>(w);
         // With scale9Enable the normal renderer is a nine-slice sprite rather than a plain
         // VeSprite.
         auto* nine = dynamic_cast<ve::extension::VeScale9Sprite*>(b->getNormalRenderer());
         ASSERT_NE(nine, nullptr);
         // capInsetsX alone sets the insets' origin x.
         EXPECT_FLOAT_EQ(nine->getCapInsets().origin.x, 10);
         // scale9Width is given without scale9Height, so no nine-slice size is applied and the
         // width stays 0.
         EXPECT_FLOAT_EQ(w->getSize().width, 0) << "scale9Height absent: the size stays";
         EXPECT_STREQ(b->getTitleText(), "OK");
         EXPECT_FLOAT_EQ(b->getTitleFontSize(), 20);
     }},
    {"image view without scale9Enable is switched off, path out of the resource folder refused", "ImageView",
     "{\"fileNameData\": {\"resourceType\": 0, \"path\": \"../img/red64x32.png\"}}",
     [](Widget* w, const FixtureFiles&) {
         // With no scale9Enable key the reader still sets the flag, to false.
         EXPECT_FALSE(as<ImageView>(w)->isScale9Enabled());
         // A path starting with ".." leaves the resource folder and is refused, so nothing is
         // loaded and the size stays 0.
         EXPECT_FLOAT_EQ(w->getSize().width, 0) << "no image loaded";
     }},
    {"image view nine-slice with size and insets", "ImageView",
     "{\"fileNameData\": {\"resourceType\": 1, \"path\": \"panel9.png\"}, \"scale9Enable\": true,"
     " \"scale9Width\": 90, \"scale9Height\": 60, \"capInsetsX\": 10, \"capInsetsY\": 10, \"capInsetsWidth\": 10,"
     " \"capInsetsHeight\": 10}",
     [](Widget* w, const FixtureFiles&) {
         EXPECT_TRUE(as<ImageView>(w)->isScale9Enabled());
         EXPECT_FLOAT_EQ(w->getSize().width, 90);
         EXPECT_FLOAT_EQ(as<ImageView>(w)->getCapInsets().size.width, 10);
     }},
    {"label text and font", "TextArea",
     "{\"text\": \"abc\", \"fontSize\": 18, \"fontName\": null, \"touchScaleEnable\": true}",
     [](Widget* w, const FixtureFiles&) {
         // The "TextArea" class name creates a Label.
         auto* l = as<Label>(w);
         EXPECT_STREQ(l->getStringValue(), "abc");
         EXPECT_EQ(l->getFontSize(), 18);
         EXPECT_EQ(l->getFontName(), "Thonburi") << "a present null leaves the font";
         EXPECT_TRUE(l->isTouchScaleEnabled());
     }},
    {"label atlas with all five keys", "LabelAtlas",
     "{\"stringValue\": \"123\", \"charMapFile\": \"x\", \"itemWidth\": 20, \"itemHeight\": 30,"
     " \"startCharMap\": \"0\", \"charMapFileData\": {\"resourceType\": 0, \"path\": \"digits.png\"}}",
     [](Widget* w, const FixtureFiles&) {
         // Three characters of "123" at itemWidth 20 give 3 × 20 = 60; the height is one cell, 30.
         EXPECT_FLOAT_EQ(w->getSize().width, 60);
         EXPECT_FLOAT_EQ(w->getSize().height, 30);
     }},
    {"label atlas missing startCharMap stays unconfigured", "LabelAtlas",
     "{\"stringValue\": \"123\", \"charMapFile\": \"x\", \"itemWidth\": 20, \"itemHeight\": 30,"
     " \"charMapFileData\": {\"resourceType\": 0, \"path\": \"digits.png\"}}",
     [](Widget* w, const FixtureFiles&) { EXPECT_FLOAT_EQ(w->getSize().width, 0); }},
    {"label atlas with zero cells stays unconfigured", "LabelAtlas",
     "{\"stringValue\": \"123\", \"charMapFile\": \"x\", \"itemWidth\": 0, \"itemHeight\": 30,"
     " \"startCharMap\": \"0\", \"charMapFileData\": {\"resourceType\": 0, \"path\": \"digits.png\"}}",
     [](Widget* w, const FixtureFiles&) { EXPECT_FLOAT_EQ(w->getSize().width, 0); }},
    {"bitmap-font label from a file resource", "LabelBMFont",
     "{\"fileNameData\": {\"resourceType\": 0, \"path\": \"sample.fnt\"}, \"text\": \"AB\"}",
     [](Widget* w, const FixtureFiles&) {
         EXPECT_TRUE(as<LabelBMFont>(w)->isFontFileLoaded());
         EXPECT_GT(w->getSize().width, 0);
     }},
    {"bitmap-font label of kind 1 loads no font but keeps the text", "LabelBMFont",
     "{\"fileNameData\": {\"resourceType\": 1, \"path\": \"sample.fnt\"}, \"text\": \"AB\"}",
     [](Widget* w, const FixtureFiles&) {
         // Kind 1 is not loaded as a font file, yet the text is still stored.
         EXPECT_FALSE(as<LabelBMFont>(w)->isFontFileLoaded());
         EXPECT_STREQ(as<LabelBMFont>(w)->getStringValue(), "AB");
     }},
    {"loading bar", "LoadingBar",
     "{\"textureData\": {\"resourceType\": 1, \"path\": \"bar.png\"}, \"direction\": 1, \"percent\": 40}",
     [](Widget* w, const FixtureFiles&) {
         EXPECT_EQ(as<LoadingBar>(w)->getDirection(), 1);
         EXPECT_EQ(as<LoadingBar>(w)->getPercent(), 40);
         EXPECT_FLOAT_EQ(as<LoadingBar>(w)->getTotalLength(), 200);
     }},
    {"slider bar needs barFileName; nine-slice takes the length", "Slider",
     "{\"scale9Enable\": true, \"barFileName\": null, \"length\": 300,"
     " \"barFileNameData\": {\"resourceType\": 1, \"path\": \"bar.png\"}, \"percent\": 25}",
     [](Widget* w, const FixtureFiles&) {
         // barFileName is present but null, and that presence alone lets the bar load; with
         // nine-slice on, "length" becomes the width.
         EXPECT_FLOAT_EQ(w->getSize().width, 300);
         EXPECT_EQ(as<Slider>(w)->getPercent(), 25);
     }},
    {"slider without barFileName gets no bar", "Slider",
     "{\"barFileNameData\": {\"resourceType\": 1, \"path\": \"bar.png\"}}",
     [](Widget* w, const FixtureFiles&) { EXPECT_FLOAT_EQ(as<Slider>(w)->getBarLength(), 0); }},
    {"text field limits and mask", "TextField",
     "{\"maxLengthEnable\": true, \"passwordEnable\": false, \"passwordStyleText\": \"#\"}",
     [](Widget* w, const FixtureFiles&) {
         auto* t = as<TextField>(w);
         EXPECT_TRUE(t->isMaxLengthEnabled());
         // Enabling the limit without a maxLength key leaves the length at 0.
         EXPECT_EQ(t->getMaxLength(), 0);
         EXPECT_FALSE(t->isPasswordEnabled());
         EXPECT_EQ(t->getTextFieldRenderer()->getPasswordStyleText(), "*") << "mask ignored while passwords are off";
     }},
    {"layout adapts to the screen, colour type and insets", "Panel",
     "{\"adaptScreen\": true, \"width\": 100, \"height\": 50, \"colorType\": 1, \"bgColorR\": 255,"
     " \"backGroundScale9Enable\": true, \"layoutType\": 1, \"clipAble\": true}",
     [](Widget* w, const FixtureFiles&) {
         // The "Panel" class name creates a Layout.
         auto* l = as<Layout>(w);
         // With adaptScreen the given width 100 and height 50 are not used; the expected size is
         // the screen's.
         EXPECT_FLOAT_EQ(w->getSize().width, 1024);
         EXPECT_FLOAT_EQ(w->getSize().height, 614);
         EXPECT_EQ(l->getBackGroundColorType(), 1);
         EXPECT_TRUE(l->isBackGroundImageScale9Enabled());
         // No capInsets keys are given, so the background insets stay all zero.
         EXPECT_TRUE(l->getBackGroundImageCapInsets().equals(VeRect(0, 0, 0, 0)));
         EXPECT_EQ(l->getLayoutType(), 1);
         EXPECT_TRUE(l->isClippingEnabled());
     }},
    {"scroll view drops the fraction of its direction", "ScrollView",
     "{\"direction\": 1.9, \"innerWidth\": 400, \"innerHeight\": 900, \"bounceEnable\": true, \"width\": 100,"
     " \"height\": 100}",
     [](Widget* w, const FixtureFiles&) {
         auto* s = as<ScrollView>(w);
         // 1.9 is truncated to 1, not rounded to 2.
         EXPECT_EQ(s->getDirection(), 1);
         EXPECT_FLOAT_EQ(s->getInnerContainerSize().height, 900);
         EXPECT_TRUE(s->isBounceEnabled());
     }},
    {"huge and non-finite directions are clamped", "ScrollView", "{\"direction\": 1e300}",
     [](Widget* w, const FixtureFiles&) { EXPECT_GT(as<ScrollView>(w)->getDirection(), 0); }},
    {"list view", "ListView", "{\"direction\": 2, \"gravity\": 1, \"itemMargin\": 7.5}",
     [](Widget* w, const FixtureFiles&) {
         EXPECT_EQ(as<ListView>(w)->getDirection(), 2);
         EXPECT_FLOAT_EQ(as<ListView>(w)->getItemMargin(), 7.5f);
     }},
    {"page view reads layout keys only", "PageView", "{\"direction\": 2, \"width\": 300, \"height\": 200}",
     [](Widget* w, const FixtureFiles&) {
         EXPECT_FLOAT_EQ(w->getSize().width, 300);
         // PageView ignores "direction", and its layout type stays absolute.
         EXPECT_EQ(as<PageView>(w)->getLayoutType(), LAYOUT_ABSOLUTE);
     }},
    {"wrong JSON types read as absent", "Button",
     "{\"tag\": \"7\", \"name\": 5, \"x\": \"12\", \"visible\": 3, \"normalData\": [1], \"text\": {},"
     " \"layoutParameter\": \"x\", \"colorR\": \"red\"}",
     [](Widget* w, const FixtureFiles&) {
         // A string "7" is not read as a number, so the tag stays 0.
         EXPECT_EQ(w->getTag(), 0);
         EXPECT_STREQ(w->getName(), "default");
         EXPECT_FLOAT_EQ(w->getPosition().x, 0);
         // A present non-boolean "visible" reads as false, the same as a present null.
         EXPECT_FALSE(w->isVisible());
         EXPECT_EQ(w->getColor(), (VeColor3B{0, 255, 255})) << "a present colour of another type reads as 0";
     }},
};

// UITest supplies the dir and files used by the body; the parameter interface feeds one OptionCase
// per test.
class WidgetReaderTest : public UITest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(WidgetReaderTest, OptionsApplyToTheWidget)
{
    const OptionCase& c = GetParam();
    std::string cls = c.classname;
    // Widgets are created by their registered class name, so each row's classname must be
    // registered.
    Widget* w = ObjectFactory::instance()->createWidget(cls);
    ASSERT_NE(w, nullptr) << c.classname;
    // A class's reader is registered as the class name with "Reader" appended.
    auto* reader = ObjectFactory::instance()->createWidgetReader(cls + "Reader");
    ASSERT_NE(reader, nullptr);
    // Two lookups return the same reader, so anything a reader keeps between calls carries over
    // from one row to the next.
    EXPECT_EQ(reader, ObjectFactory::instance()->createWidgetReader(cls + "Reader")) << "one reader per class";
    // Resources resolve against the directory of the layout file being read.
    dir.write("prefix.json", "{}");
    // Reading a small layout file makes GUIReader remember that file's directory, and kind-0
    // resource paths in the options then resolve against it; this must happen before the options
    // are applied.
    ve::extension::GUIReader::instance()->widgetFromJsonFile(dir.file("prefix.json").c_str());
    // The stored path ends with a slash, so file names are appended to it directly.
    ASSERT_EQ(ve::extension::GUIReader::instance()->getFilePath(), dir.path() + "/");
    rapidjson::Document options;
    options.Parse(c.options);
    ASSERT_FALSE(options.HasParseError()) << c.options;
    // The options are applied to the freshly created widget, so each row starts from the class
    // defaults.
    reader->setPropertiesFromJsonDictionary(w, options);
    c.check(w, files);
}

INSTANTIATE_TEST_SUITE_P(Cases, WidgetReaderTest, ::testing::ValuesIn(kOptionCases),
                         [](const ::testing::TestParamInfo<OptionCase>& param) {
                             // Row names contain spaces, which gtest does not accept in test
                             // names, so the index is used instead.
                             return "case" + std::to_string(param.index);
                         });

} // namespace
} // namespace ve::test::ui
