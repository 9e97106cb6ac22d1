/*
 * Builds a widget tree from a layout file of the older format. widgetFromJsonDictionary finds the
 * object's "classname" in kClasses, creates that widget, and applies its "options" through the
 * row's member pointer. It then builds each child the same way, counting depth in m_nDepth. Each
 * class operation begins with setWidgetProperties and ends with setWidgetColorProperties; the
 * scroll view first runs the whole layout operation. Images are named through ImageNames, and
 * other files through fileName, both relative to m_strFilePath. A class missing from the table
 * drops that object and all its children.
 */
#include "engine/studio/WidgetPropertiesReader0250.h"

#include "engine/core/VeDirector.h"
#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/GUIReader.h"
#include "engine/studio/WidgetReader.h"
#include "engine/support/VeResourceName.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"

#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <utility>

namespace ve::extension {

namespace {

using rapidjson::Value;

// One shared DictionaryHelper serves every read in this file.
DictionaryHelper& dic()
{
    return *DictionaryHelper::instance();
}

// Presence is tested apart from the value, so a key is applied only when written, not reset to a
// default.
bool has(const Value& options, const char* key)
{
    return dic().hasKey(options, key);
}

// The images of one widget: sheet frames named as written, or files relative to the layout's
// folder that stay inside the resource folders. Names stay alive as long as this object, so a
// widget's loads may take them all at once.
class ImageNames {
public:
    // The merged flag is read once, so all images of one widget are either sheet frames or files.
    // The prefix and options are held by reference, so an ImageNames must not outlive them.
    ImageNames(const Value& options, const std::string& prefix)
        : m_merged(dic().getBooleanValue(options, "useMergedTexture", false)), m_prefix(prefix), m_options(options)
    {
    }
    // Passed to each texture load as its resource type: 1 for sheet frames, 0 for files.
    int kind() const { return m_merged ? 1 : 0; }
    // The name to load for key, or null (nothing is loaded) when absent, empty or refused.
    const char* operator()(const char* key)
    {
        // Sheet frame names are used as written; a missing or empty name gives null.
        if (m_merged) {
            const char* s = dic().getStringValue(m_options, key);
            return s && *s ? s : nullptr;
        }
        // The raw name is resolved against the layout's file and the prefix; an empty result means
        // absent or refused.
        std::string path =
            resolveResourceName(GUIReader::instance()->getFileName(), m_prefix, dic().getStringBytes(m_options, key));
        if (path.empty()) return nullptr;
        // A list never moves its strings, so pointers handed out earlier stay valid as more names
        // are added. Reallocating a vector could move short strings held inline.
        m_names.push_back(std::move(path));
        return m_names.back().c_str();
    }

private:
    bool m_merged;
    const std::string& m_prefix;
    const Value& m_options;
    // Owns every resolved file name returned by operator(), until this object goes away.
    std::list<std::string> m_names;  // stable addresses
};

// A file always taken relative to the layout's folder (character maps, fonts); empty when
// unusable.
std::string fileName(const Value& options, const char* key, const std::string& prefix)
{
    // The name is resolved even when the widget uses merged textures.
    return resolveResourceName(GUIReader::instance()->getFileName(), prefix, dic().getStringBytes(options, key));
}

VeRect capInsets(const Value& options)
{
    // Read in the order x, y, width, height.
    return VeRect(dic().getFloatValue(options, "capInsetsX"), dic().getFloatValue(options, "capInsetsY"),
                  dic().getFloatValue(options, "capInsetsWidth"), dic().getFloatValue(options, "capInsetsHeight"));
}

// "scale9Width" and "scale9Height", only when both are there.
void scale9Size(ui::Widget* widget, const Value& options)
{
    // If only one of the two keys is present, the size from setWidgetProperties stays.
    if (has(options, "scale9Width") && has(options, "scale9Height"))
        widget->setSize(VeSize(dic().getFloatValue(options, "scale9Width"), dic().getFloatValue(options, "scale9Height")));
}

VeColor3B color(const Value& options, const char* r, const char* g, const char* b)
{
    // Each channel is converted to an unsigned byte, which wraps out-of-range values: 300 becomes
    // 44.
    return VeColor3B{static_cast<GLubyte>(dic().getIntValue(options, r)), static_cast<GLubyte>(dic().getIntValue(options, g)),
                     static_cast<GLubyte>(dic().getIntValue(options, b))};
}

// Gives each class a plain function pointer that fits the table's create column.
template <class W>
ui::Widget* createAs()
{
    return W::create();
}

// The fourteen classes of the format: the widget made for each and the operation that applies
// its options (called through the virtual table, so a subclass may change it).
struct ClassRow {
    const char* name;
    ui::Widget* (*create)();
    // A pointer to a virtual member, so calling it with this->* runs a subclass override.
    void (WidgetPropertiesReader0250::*apply)(ui::Widget*, const Value&);
};
using R = WidgetPropertiesReader0250;
// Aliases share a row's widget and operation: "TextButton" builds a Button, "TextArea" a Label and
// "DragPanel" a ScrollView. The lookup is linear, and the first exact match wins.
const ClassRow kClasses[] = {
    {"Button", createAs<ui::Button>, &R::setButtonProperties},
    {"TextButton", createAs<ui::Button>, &R::setButtonProperties},
    {"CheckBox", createAs<ui::CheckBox>, &R::setCheckBoxProperties},
    {"ImageView", createAs<ui::ImageView>, &R::setImageViewProperties},
    {"Label", createAs<ui::Label>, &R::setLabelProperties},
    {"TextArea", createAs<ui::Label>, &R::setLabelProperties},
    {"LabelAtlas", createAs<ui::LabelAtlas>, &R::setLabelAtlasProperties},
    {"LabelBMFont", createAs<ui::LabelBMFont>, &R::setLabelBMFontProperties},
    {"LoadingBar", createAs<ui::LoadingBar>, &R::setLoadingBarProperties},
    {"Slider", createAs<ui::Slider>, &R::setSliderProperties},
    {"TextField", createAs<ui::TextField>, &R::setTextFieldProperties},
    {"Panel", createAs<ui::Layout>, &R::setLayoutProperties},
    {"ScrollView", createAs<ui::ScrollView>, &R::setScrollViewProperties},
    {"DragPanel", createAs<ui::ScrollView>, &R::setScrollViewProperties},
};

} // namespace

ui::Widget* WidgetPropertiesReader0250::createWidget(const rapidjson::Value& dic, const char* fullPath,
                                                     const char* fileName)
{
    // The whole document is handed to the base class's buildFromDocument.
    return buildFromDocument(dic, fullPath, fileName);
}

ui::Widget* WidgetPropertiesReader0250::widgetFromJsonDictionary(const rapidjson::Value& object)
{
    const char* name = dic().getStringValue(object, "classname");
    const Value& options = dic().getSubDictionary(object, "options");
    // An object without "classname" gives no widget and no children.
    if (!name) return nullptr;
    // m_nDepth counts the levels now being built, starting at 0 for the root. Levels 0 to 255 are
    // built, and an object at level 256 and everything under it are dropped.
    if (m_nDepth >= kMaxDepth) {
        std::fprintf(stderr, "studio: widget \"%s\" nested deeper than %d levels; left out\n", name, kMaxDepth);
        return nullptr;
    }
    ui::Widget* widget = nullptr;
    for (const ClassRow& row : kClasses) {
        if (std::strcmp(row.name, name) != 0) continue;
        // The widget is created and its options applied before any child is attached.
        widget = row.create();
        (this->*row.apply)(widget, options);
        break;
    }
    // A class outside this format's table gives no widget, and its children have no parent to
    // go to: they are not built either.
    if (!widget) {
        std::fprintf(stderr, "studio: no widget class \"%s\" in an older layout file; left out\n", name);
        return nullptr;
    }
    // Raised for the children and restored afterwards, so each sibling starts from its parent's
    // depth.
    ++m_nDepth;
    const int children = dic().getArrayCount(object, "children");
    for (int i = 0; i < children; ++i) {
        ui::Widget* child = widgetFromJsonDictionary(dic().getArrayMemberElement(object, "children", i));
        // A child that could not be built is skipped, and the remaining siblings are still built.
        if (child) widget->addChild(child);
    }
    --m_nDepth;
    return widget;
}

void WidgetPropertiesReader0250::setWidgetProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    // Width, height, tag, action tag, touch, name, position and z-order are always set. Scale,
    // rotation, visibility and ignoreSize are set only when their keys are present.
    if (has(options, "ignoreSize")) widget->setIgnoreSize(dic().getBooleanValue(options, "ignoreSize"));
    widget->setSize(VeSize(dic().getFloatValue(options, "width"), dic().getFloatValue(options, "height")));
    widget->setTag(dic().getIntValue(options, "tag"));
    widget->setActionTag(dic().getIntValue(options, "actiontag"));
    widget->setTouchEnabled(dic().getBooleanValue(options, "touchAble"));
    // A widget without a name is named "default".
    widget->setName(dic().getStringValue(options, "name", "default"));
    widget->setPosition(VePoint(dic().getFloatValue(options, "x"), dic().getFloatValue(options, "y")));
    if (has(options, "scaleX")) widget->setScaleX(dic().getFloatValue(options, "scaleX"));
    if (has(options, "scaleY")) widget->setScaleY(dic().getFloatValue(options, "scaleY"));
    if (has(options, "rotation")) widget->setRotation(dic().getFloatValue(options, "rotation"));
    if (has(options, "visible")) widget->setVisible(dic().getBooleanValue(options, "visible"));
    widget->setZOrder(dic().getIntValue(options, "ZOrder"));
}

void WidgetPropertiesReader0250::setWidgetColorProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    // Colour reading is shared with the newer format's WidgetReader.
    WidgetReader::instance()->setColorPropertiesFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setButtonProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    setWidgetProperties(widget, options);
    auto* button = static_cast<ui::Button*>(widget);
    // scale9 is switched on before the textures load. Cap insets and scale9Size come after
    // loading, and only when it is on.
    const bool scale9 = dic().getBooleanValue(options, "scale9Enable");
    button->setScale9Enabled(scale9);
    ImageNames image(options, m_strFilePath);
    // All three names come from one ImageNames, so their pointers stay valid until loadTextures
    // has them.
    const char* normal = image("normal");
    const char* pressed = image("pressed");
    const char* disabled = image("disabled");
    button->loadTextures(normal, pressed, disabled, image.kind());
    if (scale9) {
        button->setCapInsets(capInsets(options));
        scale9Size(widget, options);
    }
    if (has(options, "text")) {
        const char* text = dic().getStringValue(options, "text");
        if (text) button->setTitleText(text);
    }
    button->setTitleColor(readColorIfPresent(options, "textColorR", "textColorG", "textColorB"));
    // The font size is read as an integer and then passed as a float.
    if (has(options, "fontSize")) button->setTitleFontSize(static_cast<float>(dic().getIntValue(options, "fontSize")));
    if (has(options, "fontName")) button->setTitleFontName(dic().getStringValue(options, "fontName", ""));
    setWidgetColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setCheckBoxProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    setWidgetProperties(widget, options);
    ImageNames image(options, m_strFilePath);
    const char* backGround = image("backGroundBox");
    const char* selected = image("backGroundBoxSelected");
    const char* cross = image("frontCross");
    const char* backGroundDisabled = image("backGroundBoxDisabled");
    const char* crossDisabled = image("frontCrossDisabled");
    // The texture order is background, selected background, cross, disabled background, disabled
    // cross.
    static_cast<ui::CheckBox*>(widget)->loadTextures(backGround, selected, cross, backGroundDisabled, crossDisabled,
                                                     image.kind());
    setWidgetColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setImageViewProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    setWidgetProperties(widget, options);
    auto* view = static_cast<ui::ImageView*>(widget);
    ImageNames image(options, m_strFilePath);
    const char* name = image("fileName");
    const bool scale9 = dic().getBooleanValue(options, "scale9Enable");
    view->setScale9Enabled(scale9);
    view->loadTexture(name, image.kind());
    // Unlike the button, the image view sets its size before its cap insets.
    if (scale9) {
        scale9Size(widget, options);
        view->setCapInsets(capInsets(options));
    }
    setWidgetColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setLabelProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    setWidgetProperties(widget, options);
    auto* label = static_cast<ui::Label*>(widget);
    label->setTouchScaleEnabled(dic().getBooleanValue(options, "touchScaleEnable"));
    // A label without text shows none.
    label->setText(dic().getStringValue(options, "text", ""));
    // Font, text area and alignments change only when their keys are present; text area needs both
    // sizes.
    if (has(options, "fontSize")) label->setFontSize(dic().getIntValue(options, "fontSize"));
    if (has(options, "fontName")) label->setFontName(dic().getStringValue(options, "fontName", ""));
    if (has(options, "areaWidth") && has(options, "areaHeight"))
        label->setTextAreaSize(VeSize(dic().getFloatValue(options, "areaWidth"), dic().getFloatValue(options, "areaHeight")));
    if (has(options, "hAlignment")) label->setTextHorizontalAlignment(dic().getIntValue(options, "hAlignment"));
    if (has(options, "vAlignment")) label->setTextVerticalAlignment(dic().getIntValue(options, "vAlignment"));
    setWidgetColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setLabelAtlasProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    setWidgetProperties(widget, options);
    // The raw "charMapFile" must be non-empty, and all five keys present, before any atlas is set.
    // If any key is missing, the widget is left as created, with no log.
    const char* charMap = dic().getStringValue(options, "charMapFile");
    if (has(options, "stringValue") && charMap && has(options, "itemWidth") && has(options, "itemHeight") &&
        has(options, "startCharMap") && *charMap) {
        const std::string file = fileName(options, "charMapFile", m_strFilePath);
        const float factor = VeDirector::sharedDirector()->getContentScaleFactor();
        // Cell sizes are divided by the content scale factor and truncated: 64 with factor 2 gives
        // 32, and with factor 3 gives 21.
        const int w = truncateToInt(static_cast<float>(dic().getIntValue(options, "itemWidth")) / factor);
        const int h = truncateToInt(static_cast<float>(dic().getIntValue(options, "itemHeight")) / factor);
        const char* value = dic().getStringValue(options, "stringValue");
        const char* start = dic().getStringValue(options, "startCharMap");
        // An atlas cut into empty cells, or without its texts, cannot show anything.
        if (!file.empty() && value && start && w > 0 && h > 0)
            static_cast<ui::LabelAtlas*>(widget)->setAtlasProperties(value, file, w, h, start);
        else
            std::fprintf(stderr, "studio: character atlas \"%s\" has unusable properties; left as created\n",
                         widget->getName());
    }
    setWidgetColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setLabelBMFontProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    setWidgetProperties(widget, options);
    auto* label = static_cast<ui::LabelBMFont*>(widget);
    // A font file that cannot be resolved keeps the widget's current font, but the text is still
    // set.
    const std::string font = fileName(options, "fileName", m_strFilePath);
    if (!font.empty()) label->setFontFile(font.c_str());
    label->setText(dic().getStringValue(options, "text"));
    setWidgetColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setLoadingBarProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    setWidgetProperties(widget, options);
    auto* bar = static_cast<ui::LoadingBar*>(widget);
    ImageNames image(options, m_strFilePath);
    // The texture, direction and percent are always applied, whatever keys are present.
    bar->loadTexture(image("texture"), image.kind());
    bar->setDirection(dic().getIntValue(options, "direction"));
    bar->setPercent(dic().getIntValue(options, "percent"));
    setWidgetColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setSliderProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    setWidgetProperties(widget, options);
    auto* slider = static_cast<ui::Slider*>(widget);
    const bool scale9 = dic().getBooleanValue(options, "barTextureScale9Enable");
    slider->setScale9Enabled(scale9);
    // The bar texture loads only when "barFileName" is present.
    const bool hasBar = has(options, "barFileName");
    const float length = dic().getFloatValue(options, "length");
    ImageNames image(options, m_strFilePath);
    if (hasBar) {
        slider->loadBarTexture(image("barFileName"), image.kind());
        // A scale9 bar gets the width "length" and keeps its texture's height: length 300 on a
        // 20-pixel-high bar gives 300 by 20.
        if (scale9) slider->setSize(VeSize(length, slider->getContentSize().height));
    }
    const char* normal = image("ballNormal");
    const char* pressed = image("ballPressed");
    const char* disabled = image("ballDisabled");
    // The three ball images are loaded together with one resource type.
    slider->loadBallTextures(normal, pressed, disabled, image.kind());
    slider->setPercent(dic().getIntValue(options, "percent"));
    // The progress bar texture loads after the percent is set.
    slider->loadProgressBarTexture(image("progressBarFileName"), image.kind());
    setWidgetColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setTextFieldProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    setWidgetProperties(widget, options);
    auto* field = static_cast<ui::TextField*>(widget);
    if (has(options, "placeHolder")) field->setPlaceHolder(dic().getStringValue(options, "placeHolder", ""));
    field->setText(dic().getStringValue(options, "text", ""));
    if (has(options, "fontSize")) field->setFontSize(dic().getIntValue(options, "fontSize"));
    if (has(options, "fontName")) field->setFontName(dic().getStringValue(options, "fontName", ""));
    if (has(options, "touchSizeWidth") && has(options, "touchSizeHeight"))
        field->setTouchSize(
            VeSize(dic().getFloatValue(options, "touchSizeWidth"), dic().getFloatValue(options, "touchSizeHeight")));
    const bool maxLength = dic().getBooleanValue(options, "maxLengthEnable");
    field->setMaxLengthEnabled(maxLength);
    // The limit is read only when enabled; otherwise "maxLength" is ignored.
    if (maxLength) field->setMaxLength(dic().getIntValue(options, "maxLength"));
    const bool password = dic().getBooleanValue(options, "passwordEnable");
    field->setPasswordEnabled(password);
    // Without its mask text a password field keeps the one it has.
    if (password && dic().getStringValue(options, "passwordStyleText"))
        field->setPasswordStyleText(dic().getStringValue(options, "passwordStyleText"));
    setWidgetColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setLayoutProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    setWidgetProperties(widget, options);
    auto* layout = static_cast<ui::Layout*>(widget);
    // Scroll views arrive here through setScrollViewProperties and keep their own clipping;
    // "clipAble" applies only to other layouts.
    if (!dynamic_cast<ui::ScrollView*>(widget)) layout->setClippingEnabled(dic().getBooleanValue(options, "clipAble"));
    const bool scale9 = dic().getBooleanValue(options, "backGroundScale9Enable");
    layout->setBackGroundImageScale9Enabled(scale9);
    // All three colours and the gradient vector are always set; "colorType" selects which are
    // shown.
    const VeColor3B solid = color(options, "bgColorR", "bgColorG", "bgColorB");
    const VeColor3B start = color(options, "bgStartColorR", "bgStartColorG", "bgStartColorB");
    const VeColor3B end = color(options, "bgEndColorR", "bgEndColorG", "bgEndColorB");
    layout->setBackGroundColorVector(VePoint(dic().getFloatValue(options, "vectorX"), dic().getFloatValue(options, "vectorY")));
    const int opacity = dic().getIntValue(options, "bgColorOpacity");
    layout->setBackGroundColorType(dic().getIntValue(options, "colorType"));
    layout->setBackGroundGradientColors(start, end);
    layout->setBackGroundColor(solid);
    // The opacity is cut to a byte, so 300 becomes 44.
    layout->setBackGroundColorOpacity(static_cast<unsigned char>(opacity));
    ImageNames image(options, m_strFilePath);
    layout->setBackGroundImage(image("backGroundImage"), image.kind());
    // Cap insets apply only to a scale9 background image.
    if (scale9) layout->setBackGroundImageCapInsets(capInsets(options));
    setWidgetColorProperties(widget, options);
}

void WidgetPropertiesReader0250::setScrollViewProperties(ui::Widget* widget, const rapidjson::Value& options)
{
    // The layout operation runs first, including its own colour pass, so colour properties are
    // applied twice for a scroll view.
    setLayoutProperties(widget, options);
    auto* view = static_cast<ui::ScrollView*>(widget);
    view->setInnerContainerSize(VeSize(dic().getFloatValue(options, "innerWidth"), dic().getFloatValue(options, "innerHeight")));
    // The direction is stored as a number and truncated: 1.9 becomes 1.
    view->setDirection(truncateToInt(dic().getFloatValue(options, "direction")));
    view->setBounceEnabled(dic().getBooleanValue(options, "bounceEnable"));
    setWidgetColorProperties(widget, options);
}

} // namespace ve::extension
