/*
 * Supplies layout texts and a custom widget class for the reader tests. The texts are built as
 * strings: nested() nests plain layouts in a loop, and allWidgets() returns one fixed file in the
 * current format. registerCustomClass() hands the GUI reader a factory for LayoutSampleScroll and
 * a static CustomRecorder as the target of the property callback. Each time that callback runs it
 * appends one line to the vector behind customCalls(). That vector is a function-local static
 * shared by every test in the process, so a test that counts its entries has to clear it first.
 */
#include "tests/engine/studio/LayoutSamples.h"

#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/GUIReader.h"

namespace ve::test::ui {

namespace {

// Callback target for the custom class; it keeps no state, and everything it records goes to
// LayoutSamples::customCalls().
class CustomRecorder : public VeObject {
public:
    // Builds one record from the class string it is given and the integer under "k" in props, with
    // -1 when DictionaryHelper finds no usable "k". For the custom entry in allWidgets, whose
    // customProperty is {"k": 1}, a props object holding that value gives "LayoutSampleScroll
    // k=1". The widget argument plays no part in the record.
    void onCustom(const std::string& cls, VeObject* widget, const rapidjson::Value& props)
    {
        // Every call adds one entry and repeated calls add duplicates, so the vector's length
        // equals the number of callback invocations since it was last cleared.
        LayoutSamples::customCalls().push_back(
            cls + " k=" + std::to_string(ve::extension::DictionaryHelper::instance()->getIntValue(props, "k", -1)));
    }
};

} // namespace

// Gives a mutable reference, so tests can both read the records and clear them between cases.
std::vector<std::string>& LayoutSamples::customCalls()
{
    // It is built on first use and lives until the program exits, which lets it collect calls
    // across widget reads without any owner object.
    static std::vector<std::string> calls;
    return calls;
}

// Registers the class name "LayoutSampleScroll" with LayoutSampleScroll::newInstance as its
// factory and CustomRecorder::onCustom as its property callback. It must run before a file naming
// that class is read if the class is to be registered at that point.
void LayoutSamples::registerCustomClass()
{
    // Static, so the address given to the reader stays valid after this function returns; repeated
    // registrations all pass the same recorder.
    static CustomRecorder recorder;
    ve::extension::GUIReader::instance()->registerTypeAndCallBack(
        "LayoutSampleScroll", &LayoutSampleScroll::newInstance, &recorder, parseselector(CustomRecorder::onCustom));
}

std::string LayoutSamples::nested(int depth)
{
    std::string open, close;
    // Each level adds one opening object plus an open children array to open, and one "]}" to
    // close, so the two strings always balance when joined.
    for (int i = 0; i < depth; ++i) {
        open += "{\"classname\": \"Layout\", \"options\": {\"name\": \"d" + std::to_string(i) + "\"}, \"children\": [";
        close += "]}";
    }
    // Joins the openings before the closings, so each layout's array holds the next layout and the
    // innermost array is empty.
    return "{\"version\": \"1.2.0.1\", \"designWidth\": 100, \"designHeight\": 100, \"widgetTree\": " + open + close +
           "}";
}

// Returns a single 1024 x 614 design file in the current format. It lists one texture sheet and a
// root Layout whose children cover each widget class, including the older names TextButton, Panel
// and TextArea, an unregistered NoSuchWidget, a ButtonReader entry, the custom LayoutSampleScroll,
// and a last ImageView named "after".
std::string LayoutSamples::allWidgets()
{
    // The button has actiontag 11 and v2 has actiontag 12, matching the ActionTag of Animation0
    // and Turn. A third action reuses the name Animation0 with an empty node list. In the relative
    // panel, "a" aligns to "b", which comes after it. The page view mixes an ImageView among its
    // Layout and Panel children.
    return R"({ "version": "1.2.0.1", "designWidth": 1024, "designHeight": 614,
  "textures": ["ui.plist"],
  "widgetTree": { "classname": "Layout",
    "options": { "name": "root", "layoutType": 0, "clipAble": false,
                 "colorType": 1, "bgColorR": 32, "bgColorG": 32, "bgColorB": 32, "bgColorOpacity": 255 },
    "children": [
      { "classname": "Button", "options": { "name": "btn", "tag": 5, "actiontag": 11, "touchAble": true,
          "x": 200, "y": 500, "scale9Enable": false,
          "normalData": {"resourceType": 1, "path": "btn_n.png"},
          "pressedData": {"resourceType": 1, "path": "btn_p.png"},
          "disabledData": {"resourceType": 0, "path": "img/red64x32.png"},
          "text": "OK", "fontSize": 20, "fontName": "DejaVu Sans",
          "textColorR": 255, "textColorG": 255, "textColorB": 255 }, "children": [] },
      { "classname": "TextButton", "options": { "name": "oldbtn", "x": 900, "y": 100,
          "normalData": {"resourceType": 1, "path": "btn_p.png"} } },
      { "classname": "Panel", "options": { "name": "vbox", "x": 600, "y": 300, "width": 100, "height": 300,
          "layoutType": 1, "clipAble": true, "colorType": 1, "bgColorB": 255, "bgColorOpacity": 255 },
        "children": [
          { "classname": "ImageView", "options": { "name": "v1", "ignoreSize": false, "width": 100, "height": 50,
              "fileNameData": {"resourceType": 1, "path": "item.png"},
              "layoutParameter": {"type": 1, "gravity": 0} } },
          { "classname": "ImageView", "options": { "name": "v2", "actiontag": 12, "ignoreSize": false, "width": 100,
              "height": 50, "fileNameData": {"resourceType": 1, "path": "item.png"},
              "layoutParameter": {"type": 1, "gravity": 0, "marginTop": 10} } } ] },
      { "classname": "Panel", "options": { "name": "rel", "x": 50, "y": 50, "width": 300, "height": 200,
          "layoutType": 3, "colorType": 1, "bgColorR": 255, "bgColorG": 255, "bgColorOpacity": 255 },
        "children": [
          { "classname": "ImageView", "options": { "name": "a", "fileNameData": {"resourceType": 1, "path": "item.png"},
              "layoutParameter": {"type": 2, "relativeName": "a", "relativeToName": "b", "align": 10} } },
          { "classname": "ImageView", "options": { "name": "b", "fileNameData": {"resourceType": 1, "path": "item.png"},
              "layoutParameter": {"type": 2, "relativeName": "b", "align": 7} } } ] },
      { "classname": "CheckBox", "options": { "name": "check", "x": 900, "y": 300,
          "backGroundBoxData": {"resourceType": 1, "path": "cb_bg.png"},
          "backGroundBoxSelectedData": {"resourceType": 1, "path": "cb_bg_sel.png"},
          "frontCrossData": {"resourceType": 1, "path": "cb_cross.png"},
          "backGroundBoxDisabledData": {"resourceType": 1, "path": "cb_bg_dis.png"},
          "frontCrossDisabledData": {"resourceType": 1, "path": "cb_cross_dis.png"} } },
      { "classname": "Label", "options": { "name": "text", "x": 900, "y": 400, "text": "label",
          "fontName": "DejaVu Sans", "fontSize": 16 } },
      { "classname": "TextArea", "options": { "name": "oldtext", "x": 900, "y": 450, "text": "area",
          "areaWidth": 80, "areaHeight": 20, "hAlignment": 1 } },
      { "classname": "LabelAtlas", "options": { "name": "atlas", "x": 800, "y": 200, "stringValue": "42",
          "charMapFile": "", "itemWidth": 20, "itemHeight": 30, "startCharMap": "0",
          "charMapFileData": {"resourceType": 0, "path": "digits.png"} } },
      { "classname": "LabelBMFont", "options": { "name": "bmf", "x": 800, "y": 150,
          "fileNameData": {"resourceType": 0, "path": "sample.fnt"}, "text": "AB" } },
      { "classname": "LoadingBar", "options": { "name": "bar", "x": 700, "y": 30,
          "textureData": {"resourceType": 1, "path": "bar.png"}, "percent": 50 } },
      { "classname": "Slider", "options": { "name": "slider", "x": 700, "y": 80, "barFileName": "",
          "barFileNameData": {"resourceType": 1, "path": "bar.png"},
          "ballNormalData": {"resourceType": 1, "path": "ball_n.png"},
          "ballPressedData": {"resourceType": 1, "path": "ball_p.png"},
          "ballDisabledData": {"resourceType": 1, "path": "ball_d.png"},
          "progressBarData": {"resourceType": 1, "path": "progress.png"}, "percent": 30 } },
      { "classname": "TextField", "options": { "name": "field", "x": 450, "y": 400, "placeHolder": "name",
          "text": "hi", "maxLengthEnable": true, "maxLength": 8 } },
      { "classname": "ScrollView", "options": { "name": "scroll", "x": 400, "y": 150, "width": 100, "height": 100,
          "innerWidth": 100, "innerHeight": 300, "direction": 1, "clipAble": true },
        "children": [ { "classname": "ImageView", "options": { "name": "inscroll",
            "fileNameData": {"resourceType": 1, "path": "item.png"} } } ] },
      { "classname": "ListView", "options": { "name": "list", "x": 250, "y": 300, "width": 100, "height": 150,
          "direction": 1, "itemMargin": 5, "clipAble": true },
        "children": [
          { "classname": "Layout", "options": { "name": "item0", "width": 100, "height": 40 } },
          { "classname": "Layout", "options": { "name": "item1", "width": 100, "height": 40 } } ] },
      { "classname": "PageView", "options": { "name": "pages", "x": 450, "y": 500, "width": 100, "height": 100 },
        "children": [
          { "classname": "Layout", "options": { "name": "page0" } },
          { "classname": "Panel", "options": { "name": "page1" } },
          { "classname": "ImageView", "options": { "name": "notpage" } },
          { "classname": "Layout", "options": { "name": "page2" } } ] },
      { "classname": "LayoutSampleScroll", "options": { "name": "custom", "width": 10, "height": 10,
          "direction": 1, "customProperty": "{\"k\": 1}" } },
      { "classname": "NoSuchWidget", "options": { "name": "unknown" } },
      { "classname": "ButtonReader", "options": { "name": "reader" } },
      { "classname": "ImageView", "options": { "name": "after", "x": 1000, "y": 600 } }
    ] },
  "animation": { "actionlist": [
    { "name": "Animation0", "loop": false, "unittime": 0.1,
      "actionnodelist": [ { "ActionTag": 11, "actionframelist": [
          { "frameid": 0, "tweenType": 0, "positionx": 200, "positiony": 500, "scalex": 1, "scaley": 1,
            "opacity": 255, "colorr": 255, "colorg": 255, "colorb": 255 },
          { "frameid": 10, "tweenType": 0, "positionx": 400, "positiony": 500, "scalex": 2, "scaley": 2,
            "opacity": 128, "colorr": 255, "colorg": 0, "colorb": 0 } ] } ] },
    { "name": "Turn", "loop": false, "unittime": 0.1,
      "actionnodelist": [ { "ActionTag": 12, "actionframelist": [
          { "frameid": 0, "rotation": 0 }, { "frameid": 10, "rotation": 350 }, { "frameid": 20, "rotation": 10 } ] } ] },
    { "name": "Animation0", "unittime": 0.5, "actionnodelist": [] } ] } }
)";
}

} // namespace ve::test::ui
