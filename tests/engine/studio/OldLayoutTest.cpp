// Layout files of the editor's older releases: the same screen written in the older format and
// in the current one gives the same widget tree, the same properties and the same pixels; the
// options the older format reads differently; and damaged older files, which load as far as
// they are sound or give nothing.
#include "engine/core/VeFileUtils.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetSearch.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/armature/ArmatureFixture.h"
#include "tests/support/TempDir.h"
#include "tests/engine/ResourceRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace ve;
using namespace ve::extension;

namespace {

// One screen with every widget kind of the older format. Frames body/arm/hand.png of
// hero0.plist are red, green and blue; yellow.png and digits.png are files beside the layout.
// The older file also holds a list view, a class that format does not have.
const char* kOld = R"({"designWidth": 400, "designHeight": 300, "textures": ["hero0.plist"],
  "widgetTree": {"classname": "Panel", "options": {"name": "root", "width": 400, "height": 300, "colorType": 1,
      "bgColorR": 32, "bgColorG": 32, "bgColorB": 32, "bgColorOpacity": 255, "clipAble": true},
    "children": [
      {"classname": "TextButton", "options": {"name": "btn", "tag": 5, "actiontag": 9, "x": 50, "y": 50,
          "touchAble": true, "useMergedTexture": true, "normal": "body.png", "pressed": "arm.png",
          "disabled": "hand.png", "text": "Go", "textColorR": 10, "fontSize": 14, "ZOrder": 3}},
      {"classname": "ImageView", "options": {"name": "img", "x": 150, "y": 50, "fileName": "yellow.png",
          "scaleX": 1.5, "rotation": 10, "opacity": 200, "colorG": 0}},
      {"classname": "ListView", "options": {"name": "list"}},
      {"classname": "DragPanel", "options": {"name": "drag", "x": 200, "y": 100, "width": 100, "height": 100,
          "innerWidth": 100, "innerHeight": 200, "direction": 1, "bounceEnable": true, "colorType": 1,
          "bgColorB": 255, "bgColorOpacity": 255},
        "children": [{"classname": "ImageView", "options": {"name": "inner", "x": 50, "y": 150,
            "useMergedTexture": true, "fileName": "arm.png"}}]},
      {"classname": "LoadingBar", "options": {"name": "bar", "x": 100, "y": 250, "useMergedTexture": true,
          "texture": "hand.png", "percent": 50, "direction": 1}},
      {"classname": "CheckBox", "options": {"name": "check", "x": 330, "y": 40, "useMergedTexture": true,
          "backGroundBox": "body.png", "frontCross": "hand.png"}},
      {"classname": "Slider", "options": {"name": "slider", "x": 60, "y": 200, "useMergedTexture": true,
          "barFileName": "body.png", "ballNormal": "hand.png", "progressBarFileName": "arm.png", "percent": 30}},
      {"classname": "TextArea", "options": {"name": "label", "x": 330, "y": 250, "text": "Hi", "fontSize": 18,
          "areaWidth": 60, "areaHeight": 30, "hAlignment": 1}},
      {"classname": "TextField", "options": {"name": "field", "x": 330, "y": 200, "placeHolder": "name",
          "text": "", "fontSize": 16, "maxLengthEnable": true, "maxLength": 6, "passwordEnable": true,
          "passwordStyleText": "#"}},
      {"classname": "LabelAtlas", "options": {"name": "atlas", "x": 20, "y": 120, "stringValue": "123",
          "charMapFile": "digits.png", "itemWidth": 24, "itemHeight": 32, "startCharMap": "0"}}]}})";

// Gives the kOld screen in the current format. Layout stands for Panel, Button for TextButton,
// ScrollView for DragPanel and Label for TextArea. Each useMergedTexture string becomes a Data
// object with resourceType 1, and each plain file name becomes resourceType 0. The older list view
// has no entry, because the comparison test expects the older tree to lack it. ScrollView sets
// clipAble true explicitly, and Slider and LabelAtlas carry empty barFileName and charMapFile
// strings next to their Data objects.
const char* kNew = R"({"version": "1.2.0.1", "designWidth": 400, "designHeight": 300, "textures": ["hero0.plist"],
  "widgetTree": {"classname": "Layout", "options": {"name": "root", "width": 400, "height": 300, "colorType": 1,
      "bgColorR": 32, "bgColorG": 32, "bgColorB": 32, "bgColorOpacity": 255, "clipAble": true},
    "children": [
      {"classname": "Button", "options": {"name": "btn", "tag": 5, "actiontag": 9, "x": 50, "y": 50,
          "touchAble": true, "normalData": {"resourceType": 1, "path": "body.png"},
          "pressedData": {"resourceType": 1, "path": "arm.png"}, "disabledData": {"resourceType": 1, "path": "hand.png"},
          "text": "Go", "textColorR": 10, "fontSize": 14, "ZOrder": 3}},
      {"classname": "ImageView", "options": {"name": "img", "x": 150, "y": 50,
          "fileNameData": {"resourceType": 0, "path": "yellow.png"}, "scaleX": 1.5, "rotation": 10, "opacity": 200,
          "colorG": 0}},
      {"classname": "ScrollView", "options": {"name": "drag", "x": 200, "y": 100, "width": 100, "height": 100,
          "innerWidth": 100, "innerHeight": 200, "direction": 1, "bounceEnable": true, "colorType": 1,
          "bgColorB": 255, "bgColorOpacity": 255, "clipAble": true},
        "children": [{"classname": "ImageView", "options": {"name": "inner", "x": 50, "y": 150,
            "fileNameData": {"resourceType": 1, "path": "arm.png"}}}]},
      {"classname": "LoadingBar", "options": {"name": "bar", "x": 100, "y": 250,
          "textureData": {"resourceType": 1, "path": "hand.png"}, "percent": 50, "direction": 1}},
      {"classname": "CheckBox", "options": {"name": "check", "x": 330, "y": 40,
          "backGroundBoxData": {"resourceType": 1, "path": "body.png"},
          "frontCrossData": {"resourceType": 1, "path": "hand.png"}}},
      {"classname": "Slider", "options": {"name": "slider", "x": 60, "y": 200,
          "barFileName": "", "barFileNameData": {"resourceType": 1, "path": "body.png"},
          "ballNormalData": {"resourceType": 1, "path": "hand.png"},
          "progressBarData": {"resourceType": 1, "path": "arm.png"}, "percent": 30}},
      {"classname": "Label", "options": {"name": "label", "x": 330, "y": 250, "text": "Hi", "fontSize": 18,
          "areaWidth": 60, "areaHeight": 30, "hAlignment": 1}},
      {"classname": "TextField", "options": {"name": "field", "x": 330, "y": 200, "placeHolder": "name",
          "text": "", "fontSize": 16, "maxLengthEnable": true, "maxLength": 6, "passwordEnable": true,
          "passwordStyleText": "#"}},
      {"classname": "LabelAtlas", "options": {"name": "atlas", "x": 20, "y": 120, "stringValue": "123",
          "charMapFile": "", "charMapFileData": {"resourceType": 0, "path": "digits.png"}, "itemWidth": 24, "itemHeight": 32,
          "startCharMap": "0"}}]}})";

// Returns only the children that are Widgets, in child order, and skips other nodes; a null
// children array gives an empty vector. Because the order is kept, expectSameTree can pair
// children by position.
std::vector<ui::Widget*> widgetChildren(ui::Widget* w)
{
    std::vector<ui::Widget*> out;
    VeArray* children = w->getChildren();
    // The null check sits in the loop condition, so a widget without a children array stops before
    // count() is called.
    for (unsigned i = 0; children && i < children->count(); ++i)
        if (auto* c = dynamic_cast<ui::Widget*>(children->objectAtIndex(i))) out.push_back(c);
    return out;
}

// Turns a null C string into "(null)" before it becomes a std::string, because building a
// std::string from null is undefined; two nulls then compare equal while null and "" differ.
std::string str(const char* s) { return s ? s : "(null)"; }

// The properties a layout file sets, common and per kind.
void expectSameTree(ui::Widget* a, ui::Widget* b)
{
    // Puts the widget's name into every failure reported at this level and in the recursion below
    // it, so a mismatch deep in the tree can be traced to its path.
    SCOPED_TRACE(a->getName());
    EXPECT_STREQ(a->getName(), b->getName());
    // Has to be an ASSERT. A description mismatch returns from this call before the static_casts
    // below treat b as a's kind.
    ASSERT_EQ(a->getDescription(), b->getDescription());
    EXPECT_EQ(a->getTag(), b->getTag());
    EXPECT_EQ(a->getActionTag(), b->getActionTag());
    EXPECT_EQ(a->isTouchEnabled(), b->isTouchEnabled());
    EXPECT_EQ(a->getZOrder(), b->getZOrder());
    EXPECT_EQ(a->getPosition().x, b->getPosition().x);
    EXPECT_EQ(a->getPosition().y, b->getPosition().y);
    EXPECT_EQ(a->getSize().width, b->getSize().width);
    EXPECT_EQ(a->getSize().height, b->getSize().height);
    EXPECT_EQ(a->getAnchorPoint().x, b->getAnchorPoint().x);
    EXPECT_EQ(a->getScaleX(), b->getScaleX());
    EXPECT_EQ(a->getRotation(), b->getRotation());
    EXPECT_EQ(a->getOpacity(), b->getOpacity());
    EXPECT_EQ(a->getColor().g, b->getColor().g);
    EXPECT_EQ(a->getContentSize().width, b->getContentSize().width);
    EXPECT_EQ(a->getContentSize().height, b->getContentSize().height);
    // Only the first matching branch runs. ScrollView is tested before Layout because a scroll
    // view is also a Layout, as the clipping case below shows by casting one to Layout, and
    // otherwise it would only get the Layout checks.
    if (auto* bt = dynamic_cast<ui::Button*>(a)) {
        // Depends on the description check above having shown that b is the same kind as a.
        auto* bt2 = static_cast<ui::Button*>(b);
        EXPECT_EQ(str(bt->getTitleText()), str(bt2->getTitleText()));
        EXPECT_EQ(bt->getTitleColor().r, bt2->getTitleColor().r);
        EXPECT_EQ(bt->getTitleColor().g, bt2->getTitleColor().g);
        EXPECT_EQ(bt->getTitleFontSize(), bt2->getTitleFontSize());
    } else if (auto* sv = dynamic_cast<ui::ScrollView*>(a)) {
        auto* sv2 = static_cast<ui::ScrollView*>(b);
        EXPECT_EQ(sv->getDirection(), sv2->getDirection());
        EXPECT_EQ(sv->getInnerContainerSize().height, sv2->getInnerContainerSize().height);
        EXPECT_EQ(sv->isClippingEnabled(), sv2->isClippingEnabled());
        EXPECT_EQ(sv->getBackGroundColorType(), sv2->getBackGroundColorType());
    } else if (auto* lay = dynamic_cast<ui::Layout*>(a)) {
        auto* lay2 = static_cast<ui::Layout*>(b);
        EXPECT_EQ(lay->isClippingEnabled(), lay2->isClippingEnabled());
        EXPECT_EQ(lay->getBackGroundColorType(), lay2->getBackGroundColorType());
        EXPECT_EQ(lay->getLayoutType(), lay2->getLayoutType());
    } else if (auto* bar = dynamic_cast<ui::LoadingBar*>(a)) {
        auto* bar2 = static_cast<ui::LoadingBar*>(b);
        EXPECT_EQ(bar->getPercent(), bar2->getPercent());
        EXPECT_EQ(bar->getDirection(), bar2->getDirection());
    } else if (auto* sl = dynamic_cast<ui::Slider*>(a)) {
        auto* sl2 = static_cast<ui::Slider*>(b);
        EXPECT_EQ(sl->getPercent(), sl2->getPercent());
        // Compares bar length as well as percent, since the older slider options can change the
        // length apart from the texture size.
        EXPECT_EQ(sl->getBarLength(), sl2->getBarLength());
    } else if (auto* lb = dynamic_cast<ui::Label*>(a)) {
        auto* lb2 = static_cast<ui::Label*>(b);
        EXPECT_EQ(str(lb->getStringValue()), str(lb2->getStringValue()));
        EXPECT_EQ(lb->getFontSize(), lb2->getFontSize());
    } else if (auto* tf = dynamic_cast<ui::TextField*>(a)) {
        auto* tf2 = static_cast<ui::TextField*>(b);
        EXPECT_EQ(str(tf->getPlaceHolder()), str(tf2->getPlaceHolder()));
        EXPECT_EQ(tf->getMaxLength(), tf2->getMaxLength());
        EXPECT_EQ(tf->isPasswordEnabled(), tf2->isPasswordEnabled());
        // The mask character is read from the renderer, because the widget compares only whether
        // the password option is on.
        EXPECT_EQ(tf->getTextFieldRenderer()->getPasswordStyleText(), tf2->getTextFieldRenderer()->getPasswordStyleText());
    } else if (auto* la = dynamic_cast<ui::LabelAtlas*>(a)) {
        // Only the digits text is compared here; the atlas size was already covered by the common
        // content-size checks.
        EXPECT_EQ(str(la->getStringValue()), str(static_cast<ui::LabelAtlas*>(b)->getStringValue()));
    }
    // The child counts must match before the loop indexes both vectors, and an ASSERT failure ends
    // only this level of the recursion.
    const std::vector<ui::Widget*> ca = widgetChildren(a), cb = widgetChildren(b);
    ASSERT_EQ(ca.size(), cb.size());
    for (size_t i = 0; i < ca.size(); ++i) expectSameTree(ca[i], cb[i]);
}

// Counts levels including w itself, so a leaf gives 1 and a panel holding one leaf gives 2. The
// recursion goes as deep as the tree the reader built.
int depth(ui::Widget* w)
{
    int deepest = 0;
    for (ui::Widget* c : widgetChildren(w)) deepest = std::max(deepest, depth(c));
    return deepest + 1;
}

// Each test writes its layout files and images into a fresh temporary directory that also serves
// as the resource root. read() loads a file from that directory, and draw() renders a loaded tree
// for one frame.
class OldLayoutTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        // The base setup can fail fatally, for example without a GL context, and nothing below
        // should run in that case.
        if (HasFatalFailure()) return;
        drawFrame();
        // Writes the hero0.plist sheet that every layout here lists under textures, so
        // merged-texture names such as body.png and arm.png resolve to sheet frames.
        test::writeHero(dir);
        // Files under char/ sit beside the layouts that read() writes. The 24-pixel yellow square
        // sets the 24.0 widths checked below. The 240 x 32 digits image is cut into the 24 x 32
        // cells the atlas options ask for.
        dir.write("char/yellow.png", test::render::solidPng(24, 24, {255, 255, 0, 255}));
        dir.write("char/digits.png", test::render::solidPng(240, 32, {255, 255, 255, 255}));
    }
    void TearDown() override
    {
        // Both caches are purged so that no frame or texture loaded in one test can satisfy a
        // lookup in the next, whose files are in another temporary directory.
        VeSpriteFrameCache::purge();
        VeTextureCache::purge();
        GLDirectorTest::TearDown();
    }
    ui::Widget* read(const std::string& name, const std::string& text)
    {
        // Writes the text to char/<name> inside the temporary directory and loads it from the path
        // that write returns, so relative names in the layout resolve beside it. A file that gives
        // no tree yields nullptr, as the damaged-file test expects.
        return GUIReader::instance()->widgetFromJsonFile(dir.write("char/" + name, text).c_str());
    }
    // An older file holding one widget of the given class and options under a plain panel.
    ui::Widget* readOne(const std::string& cls, const std::string& options)
    {
        // The wrapper has no version key, so it is an older-format file. cls and options are
        // spliced in raw, so options must be JSON object text. For example, readOne("Button",
        // "{}") reads a 100 x 100 Panel holding {"classname": "Button", "options": {}}.
        ui::Widget* root = read("one.json", R"({"textures": ["hero0.plist"], "widgetTree": {"classname": "Panel",
            "options": {"width": 100, "height": 100}, "children": [{"classname": ")" + cls +
                                                   R"(", "options": )" + options + "}]}}");
        if (!root) return nullptr;
        const std::vector<ui::Widget*> children = widgetChildren(root);
        // Gives null when the reader produced no tree or dropped the child, which the callers
        // treat as a failed case.
        return children.empty() ? nullptr : children.front();
    }
    test::Frame draw(ui::Widget* root)
    {
        // The tree is drawn through a touch group added to the scene for exactly one frame.
        ui::TouchGroup* group = ui::TouchGroup::create();
        group->addWidget(root);
        scene->addChild(group);
        test::Frame f = drawFrame();
        // Removing the group after the frame leaves the scene empty, so each frame a test compares
        // shows only one tree.
        scene->removeChild(group, true);
        return f;
    }

    // Declared before resources because members are built in declaration order, and resources
    // takes dir.path() at construction.
    test::TempDir dir;
    test::ResourceRoot resources{dir.path()};
};

} // namespace

TEST_F(OldLayoutTest, OldFormatEqualsItsNewTwin)
{
    // Both screens load from the same directory, so their textures and sheet frames come from the
    // same files.
    ui::Widget* old = read("old.json", kOld);
    ui::Widget* twin = read("new.json", kNew);
    ASSERT_TRUE(old && twin);
    expectSameTree(old, twin);
    // The older file names a list view, but the older format has no such class, so that entry gets
    // no widget and leaves no gap in the child order.
    EXPECT_EQ(ui::findWidgetByName(old, "list"), nullptr);
    // The kinds resolved from the older names.
    EXPECT_NE(dynamic_cast<ui::Button*>(ui::findWidgetByName(old, "btn")), nullptr);
    EXPECT_NE(dynamic_cast<ui::ScrollView*>(ui::findWidgetByName(old, "drag")), nullptr);
    EXPECT_NE(dynamic_cast<ui::Label*>(ui::findWidgetByName(old, "label")), nullptr);
    // Worked number: 72 is the three characters of "123" times the itemWidth of 24.
    EXPECT_EQ(ui::findWidgetByName(old, "atlas")->getContentSize().width, 72.0f);

    // Each tree leaves the scene after its frame; the twin must outlive the first one's.
    twin->retain();
    // The twin is drawn second, after the first tree's frame has already taken its group out of
    // the scene.
    const test::Frame a = draw(old);
    const test::Frame b = draw(twin);
    twin->release();
    // Each channel value may differ by up to 2, and the test requires that none exceed this.
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (std::abs(a.rgba[i] - b.rgba[i]) > 2) ++differing;
    EXPECT_EQ(differing, 0u);
    // Region positions are counted from the bottom left of the design, and h - 1 - y turns them
    // into frame rows counted from the top. A 4 x 4 patch at x 35 and design y 39 lies inside the
    // button drawn around (50, 50) and has to be red within 4.
    EXPECT_TRUE(test::regionMatches(a, {35, h - 1 - 39, 4, 4}, {255, 0, 0, 255}, 4));  // the button's sheet frame
    // Near the bottom-left corner no widget covers the root panel, so its 32, 32, 32 background
    // shows there.
    EXPECT_TRUE(test::regionMatches(a, {5, h - 1 - 15, 10, 10}, {32, 32, 32, 255}, 2));   // the panel
}

// Each case loads one older-format widget through readOne and runs its own check. The description
// goes into the trace so a failure names its case.
TEST_F(OldLayoutTest, OptionsTheOlderFormatReadsItsOwnWay)
{
    // Each case holds a readable label, the older class name, the raw options object and a check
    // run on the widget that was read.
    const struct {
        const char* what;
        const char* cls;
        const char* options;
        std::function<void(ui::Widget*)> check;
    } cases[] = {
        {"merged texture: the string is a sheet frame", "Button", R"({"useMergedTexture": true, "normal": "arm.png"})",
         [](ui::Widget* w) { EXPECT_EQ(w->getContentSize().width, 32.0f); }},
        {"plain texture: the string is a file beside the layout", "Button", R"({"normal": "yellow.png"})",
         [](ui::Widget* w) { EXPECT_EQ(w->getContentSize().width, 24.0f); }},
        {"plain texture naming a sheet frame loads nothing", "Button", R"({"normal": "arm.png"})",
         [](ui::Widget* w) { EXPECT_EQ(w->getContentSize().width, 0.0f); }},
        {"an empty name loads nothing", "ImageView", R"({"useMergedTexture": true, "fileName": ""})",
         [](ui::Widget* w) { EXPECT_EQ(w->getContentSize().width, 0.0f); }},
        {"scale9Width without scale9Height keeps the size", "Button",
         R"({"scale9Enable": true, "normal": "yellow.png", "width": 50, "height": 40, "capInsetsX": 10,
             "capInsetsY": 10, "capInsetsWidth": 4, "capInsetsHeight": 4, "scale9Width": 200})",
         [](ui::Widget* w) {
             // With scale9Width set but no scale9Height, the size stays at the 50 x 40 given by
             // width and height.
             EXPECT_EQ(w->getSize().width, 50.0f);
             EXPECT_EQ(w->getSize().height, 40.0f);
         }},
        {"scale9Width and scale9Height size the button", "Button",
         R"({"scale9Enable": true, "normal": "yellow.png", "width": 50, "height": 40, "scale9Width": 200,
             "scale9Height": 60})",
         [](ui::Widget* w) { EXPECT_EQ(w->getSize().width, 200.0f); }},
        {"image view without scale9Enable is switched off", "ImageView",
         R"({"fileName": "yellow.png", "capInsetsX": 3, "capInsetsWidth": 2})",
         [](ui::Widget* w) { EXPECT_EQ(static_cast<ui::ImageView*>(w)->getCapInsets().size.width, 0.0f); }},
        {"nine-slice image view: size, then cap insets", "ImageView",
         R"({"fileName": "yellow.png", "scale9Enable": true, "scale9Width": 80, "scale9Height": 30, "capInsetsX": 3,
             "capInsetsY": 3, "capInsetsWidth": 2, "capInsetsHeight": 2})",
         [](ui::Widget* w) {
             // The size comes from scale9Width (80), and the cap insets are set after it, so their
             // width of 2 survives.
             EXPECT_EQ(w->getSize().width, 80.0f);
             EXPECT_EQ(static_cast<ui::ImageView*>(w)->getCapInsets().size.width, 2.0f);
         }},
        {"nine-slice slider bar takes the length", "Slider",
         R"({"barTextureScale9Enable": true, "length": 300, "useMergedTexture": true, "barFileName": "body.png"})",
         [](ui::Widget* w) { EXPECT_EQ(w->getSize().width, 300.0f); }},
        {"plain slider bar ignores the length", "Slider",
         R"({"length": 300, "useMergedTexture": true, "barFileName": "body.png"})",
         [](ui::Widget* w) { EXPECT_EQ(static_cast<ui::Slider*>(w)->getBarLength(), 32.0f); }},
        {"a scroll view keeps its own clipping", "DragPanel", R"({"clipAble": false, "width": 10, "height": 10})",
         [](ui::Widget* w) { EXPECT_TRUE(static_cast<ui::Layout*>(w)->isClippingEnabled()); }},
        {"percentages and size types are not of this format", "Panel",
         R"({"sizeType": 1, "sizePercentX": 0.5, "positionType": 1, "positionPercentX": 0.5, "width": 20,
             "height": 10, "x": 7, "layoutParameter": {"type": 1, "gravity": 2}})",
         [](ui::Widget* w) {
             // Size and position come from the plain width and x, and the linear layoutParameter
             // is not attached.
             EXPECT_EQ(w->getSize().width, 20.0f);
             EXPECT_EQ(w->getPosition().x, 7.0f);
             EXPECT_EQ(w->getLayoutParameter(ui::LAYOUT_PARAMETER_LINEAR), nullptr);
         }},
        {"a lone green component keeps the others at 255; panels anchor at 0, buttons at 0.5", "Panel",
         R"({"colorG": 0})",
         [](ui::Widget* w) {
             // Colour components missing from the options default to 255, so only green changes; a
             // panel anchors at x 0.
             EXPECT_EQ(w->getColor().r, 255);
             EXPECT_EQ(w->getColor().g, 0);
             EXPECT_EQ(w->getAnchorPoint().x, 0.0f);
         }},
        {"a button anchors at the middle", "Button", R"({})",
         [](ui::Widget* w) { EXPECT_EQ(w->getAnchorPoint().x, 0.5f); }},
        {"a character atlas missing a key stays unset", "LabelAtlas",
         R"({"stringValue": "12", "charMapFile": "digits.png", "itemWidth": 24, "startCharMap": "0"})",
         [](ui::Widget* w) { EXPECT_EQ(w->getContentSize().width, 0.0f); }},
        {"a character atlas cut into empty cells stays unset", "LabelAtlas",
         R"({"stringValue": "12", "charMapFile": "digits.png", "itemWidth": 0, "itemHeight": 32,
             "startCharMap": "0"})",
         [](ui::Widget* w) { EXPECT_EQ(w->getContentSize().width, 0.0f); }},
        {"images may climb within the resource folder", "ImageView", R"({"fileName": "../char/yellow.png"})",
         [](ui::Widget* w) { EXPECT_EQ(w->getContentSize().width, 24.0f); }},
        {"images that climb out of it are refused", "ImageView", R"({"fileName": "../../yellow.png"})",
         [](ui::Widget* w) { EXPECT_EQ(w->getContentSize().width, 0.0f); }},
        {"absolute images are refused", "CheckBox", R"({"backGroundBox": "/etc/passwd"})",
         [](ui::Widget* w) { EXPECT_EQ(w->getContentSize().width, 0.0f); }},
        {"a label without text shows none", "Label", R"({"fontSize": 20})",
         [](ui::Widget* w) { EXPECT_STREQ(static_cast<ui::Label*>(w)->getStringValue(), ""); }},
        {"a password field without its mask keeps the default", "TextField", R"({"passwordEnable": true})",
         [](ui::Widget* w) { EXPECT_TRUE(static_cast<ui::TextField*>(w)->isPasswordEnabled()); }},
        {"values of the wrong type count as absent", "Button",
         R"({"name": 5, "fontName": 7, "text": 3, "x": "a", "tag": 1.5, "scaleX": "big", "normal": 1})",
         [](ui::Widget* w) {
             // A non-string name falls back to "default", a string x gives 0, and tag 1.5 is not
             // read as an integer, so the tag stays 0.
             EXPECT_STREQ(w->getName(), "default");
             EXPECT_EQ(w->getPosition().x, 0.0f);
             EXPECT_EQ(w->getTag(), 0);
         }},
    };
    // Cases run in table order. The ASSERT below ends the whole test at the first case whose
    // widget is missing, so later cases then do not run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::Widget* w = readOne(c.cls, c.options);
        ASSERT_NE(w, nullptr);
        c.check(w);
    }
}

TEST_F(OldLayoutTest, DamagedOlderFilesLoadAsFarAsSoundOrGiveNothing)
{
    // Files that give no tree.
    for (const char* text : {"{\"widgetTree\": {\"classname\": \"Panel\", ", "[]",
                             R"({"widgetTree": {"classname": "ListView", "children": [{"classname": "Panel"}]}})",
                             R"({"widgetTree": {"options": {"width": 10}}})", R"({"designWidth": 10})"}) {
        // In order, these are truncated JSON, a top-level array, a list-view root, a tree without
        // a classname, and a file without a widgetTree.
        SCOPED_TRACE(text);
        // Each one is written to the same file name, replacing the one before it.
        EXPECT_EQ(read("bad.json", text), nullptr);
    }

    // A class this format lacks drops its subtree, and only that; a version below 250 (here 249)
    // is this format too.
    ui::Widget* root = read("partial.json", R"({"version": "0.2.4.9", "widgetTree": {"classname": "Panel",
        "options": {"name": "root", "width": 10, "height": 10}, "children": [
          {"classname": "PageView", "options": {"name": "pages"}, "children": [{"classname": "Button",
              "options": {"name": "lost"}}]},
          {"classname": "Layout", "options": {"name": "layout"}}, 5, null, {"options": {"name": "unnamed"}},
          {"classname": "Button", "options": {"name": "kept"}, "children": {"classname": "Button"}}]}})");
    // The root keeps its own size, so the options of a sound parent are still applied when its
    // children are damaged.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getSize().width, 10.0f);
    const std::vector<ui::Widget*> children = widgetChildren(root);
    // Only "kept" remains. The page view is gone with its button, "layout" uses a current-format
    // class, the bare 5 and null and the entry without a classname give nothing, and its children,
    // being an object rather than an array, add no child.
    ASSERT_EQ(children.size(), 1u);
    EXPECT_STREQ(children[0]->getName(), "kept");
    EXPECT_TRUE(widgetChildren(children[0]).empty());

    // Deep nesting is cut off, not followed down the stack.
    std::string deep = R"({"widgetTree": )";
    // Each level opens a Panel and its children array, and the matching loop closes both, so the
    // text is balanced JSON 400 panels deep.
    for (int i = 0; i < 400; ++i) deep += R"({"classname": "Panel", "children": [)";
    for (int i = 0; i < 400; ++i) deep += "]}";
    // Closes the outer object that holds the widgetTree key.
    deep += "}";
    ui::Widget* tall = read("deep.json", deep);
    ASSERT_NE(tall, nullptr);
    // The reader stops somewhere between 200 and 257 levels instead of building all 400, and
    // depth() only walks what was built.
    EXPECT_LE(depth(tall), 257);
    EXPECT_GE(depth(tall), 200);
}
