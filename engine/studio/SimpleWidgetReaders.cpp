// Readers of the widgets without children of their own. Each applies the common options, its
// class's options in file-format order, then the colour options.
#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/WidgetReaders.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"

namespace ve::extension {

// Each of the nine reader classes is registered with the object factory under a name equal to its
// class name, so layout code can create it from that string.
VE_UI_REGISTER_CLASS(ButtonReader, "ButtonReader")
VE_UI_REGISTER_CLASS(CheckBoxReader, "CheckBoxReader")
VE_UI_REGISTER_CLASS(ImageViewReader, "ImageViewReader")
VE_UI_REGISTER_CLASS(LabelReader, "LabelReader")
VE_UI_REGISTER_CLASS(LabelAtlasReader, "LabelAtlasReader")
VE_UI_REGISTER_CLASS(LabelBMFontReader, "LabelBMFontReader")
VE_UI_REGISTER_CLASS(LoadingBarReader, "LoadingBarReader")
VE_UI_REGISTER_CLASS(SliderReader, "SliderReader")
VE_UI_REGISTER_CLASS(TextFieldReader, "TextFieldReader")
VE_WIDGET_READER_INSTANCE(ButtonReader)
VE_WIDGET_READER_INSTANCE(CheckBoxReader)
VE_WIDGET_READER_INSTANCE(ImageViewReader)
VE_WIDGET_READER_INSTANCE(LabelReader)
VE_WIDGET_READER_INSTANCE(LabelAtlasReader)
VE_WIDGET_READER_INSTANCE(LabelBMFontReader)
VE_WIDGET_READER_INSTANCE(LoadingBarReader)
VE_WIDGET_READER_INSTANCE(SliderReader)
VE_WIDGET_READER_INSTANCE(TextFieldReader)

namespace {

// Every helper and reader below goes through the one shared DictionaryHelper instance rather than
// holding its own.
DictionaryHelper& json() { return *DictionaryHelper::instance(); }

// Presence test used before optional reads, so an absent key leaves the widget's current value in
// place instead of overwriting it with a default.
bool has(const rapidjson::Value& o, const char* key) { return json().hasKey(o, key); }

// Two keys that must both be present, read as a size.
bool sizeIfBothPresent(const rapidjson::Value& o, const char* w, const char* h, VeSize& out)
{
    // Both keys are needed: with only the width key present, nothing is written to out and the
    // caller leaves the widget's size as it was.
    if (!has(o, w) || !has(o, h)) return false;
    // Both sides are read as floats, so a file value of 120 gives a width of 120.0.
    out = VeSize(json().getFloatValue(o, w), json().getFloatValue(o, h));
    return true;
}

// A string key whose presence is tested first; a present null is skipped as well, so that no
// setter ever receives a null text.
const char* presentString(const rapidjson::Value& o, const char* key)
{
    // An absent key yields nullptr without calling getStringValue at all, and callers treat
    // nullptr as "leave this setting alone".
    return has(o, key) ? json().getStringValue(o, key) : nullptr;
}

} // namespace

// The scale-9 flag is read once and used both to switch the mode and to decide whether cap insets
// and the explicit size are read at all.
void ButtonReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropertiesFromJsonDictionary(widget, options);
    auto* button = static_cast<ui::Button*>(widget);
    DictionaryHelper& d = json();
    // The layout directory is fetched once and handed to every image read, so all three textures
    // resolve against the same prefix.
    const std::string prefix = layoutDirectory();
    const bool scale9 = d.getBooleanValue(options, "scale9Enable");
    button->setScale9Enabled(scale9);
    // The lambda forwards the name and integer that readImageResource supplies straight to the
    // matching button loader; every image read in this file follows the same pattern.
    readImageResource(options, "normalData", prefix, [&](const char* n, int k) { button->loadTextureNormal(n, k); });
    readImageResource(options, "pressedData", prefix, [&](const char* n, int k) { button->loadTexturePressed(n, k); });
    readImageResource(options, "disabledData", prefix,
                      [&](const char* n, int k) { button->loadTextureDisabled(n, k); });
    if (scale9) {
        // Insets and the scale-9 size are applied only in scale-9 mode; with the flag off, any
        // such keys in the file are ignored.
        button->setCapInsets(readCapInsets(options));
        VeSize size;
        if (sizeIfBothPresent(options, "scale9Width", "scale9Height", size)) button->setSize(size);
    }
    // The caption's font comes before its text: a fresh title has no text, so its glyphs are
    // drawn once, with the final font, instead of once per setting.
    button->setTitleColor(readColorIfPresent(options, "textColorR", "textColorG", "textColorB"));
    // The file stores the size as an integer; it is widened to float for the title setter, so 24
    // becomes 24.0.
    if (has(options, "fontSize")) button->setTitleFontSize(static_cast<float>(d.getIntValue(options, "fontSize")));
    if (const char* font = presentString(options, "fontName")) button->setTitleFontName(font);
    // Text is set last, after colour, size and font.
    if (const char* text = presentString(options, "text")) button->setTitleText(text);
    WidgetReader::setColorPropertiesFromJsonDictionary(widget, options);
}

// The five textures are read in file order, each through its own loader; no flag gates any of
// them.
void CheckBoxReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropertiesFromJsonDictionary(widget, options);
    auto* box = static_cast<ui::CheckBox*>(widget);
    // One prefix is shared by all five texture reads.
    const std::string prefix = layoutDirectory();
    readImageResource(options, "backGroundBoxData", prefix,
                      [&](const char* n, int k) { box->loadBackGroundBoxTexture(n, k); });
    readImageResource(options, "backGroundBoxSelectedData", prefix,
                      [&](const char* n, int k) { box->loadBackGroundBoxSelectedTexture(n, k); });
    readImageResource(options, "frontCrossData", prefix, [&](const char* n, int k) { box->loadFrontCrossTexture(n, k); });
    readImageResource(options, "backGroundBoxDisabledData", prefix,
                      [&](const char* n, int k) { box->loadBackGroundBoxDisabledTexture(n, k); });
    readImageResource(options, "frontCrossDisabledData", prefix,
                      [&](const char* n, int k) { box->loadFrontCrossDisabledTexture(n, k); });
    WidgetReader::setColorPropertiesFromJsonDictionary(widget, options);
}

// Unlike the button reader, the texture is loaded before the scale-9 mode is switched, and the
// size is applied before the cap insets.
void ImageViewReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropertiesFromJsonDictionary(widget, options);
    auto* image = static_cast<ui::ImageView*>(widget);
    const std::string prefix = layoutDirectory();
    readImageResource(options, "fileNameData", prefix, [&](const char* n, int k) { image->loadTexture(n, k); });
    // The flag is read without a presence test; its value also decides whether size and insets are
    // read below.
    const bool scale9 = json().getBooleanValue(options, "scale9Enable");
    image->setScale9Enabled(scale9);
    if (scale9) {
        VeSize size;
        // The size is applied only when both scale-9 keys are present; one alone leaves the
        // current size.
        if (sizeIfBothPresent(options, "scale9Width", "scale9Height", size)) image->setSize(size);
        image->setCapInsets(readCapInsets(options));
    }
    WidgetReader::setColorPropertiesFromJsonDictionary(widget, options);
}

void LabelReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropertiesFromJsonDictionary(widget, options);
    auto* label = static_cast<ui::Label*>(widget);
    DictionaryHelper& d = json();
    // Read without a presence test, so this setting is always written, taking whatever
    // getBooleanValue returns for an absent key.
    label->setTouchScaleEnabled(d.getBooleanValue(options, "touchScaleEnable"));
    // Every text setting comes before the text: a fresh label has none, so its glyphs are drawn
    // once, with the final settings, instead of once per setting. What it shows is the same.
    if (has(options, "fontSize")) label->setFontSize(d.getIntValue(options, "fontSize"));
    if (const char* font = presentString(options, "fontName")) label->setFontName(font);
    VeSize area;
    // The text area is applied only when both area keys exist.
    if (sizeIfBothPresent(options, "areaWidth", "areaHeight", area)) label->setTextAreaSize(area);
    // Alignment values are passed through as integers, unchecked, and only when present.
    if (has(options, "hAlignment")) label->setTextHorizontalAlignment(d.getIntValue(options, "hAlignment"));
    if (has(options, "vAlignment")) label->setTextVerticalAlignment(d.getIntValue(options, "vAlignment"));
    // Here the returned pointer is tested instead of presence, so a null result leaves the label's
    // text as it was.
    if (const char* text = d.getStringValue(options, "text")) label->setText(text);
    WidgetReader::setColorPropertiesFromJsonDictionary(widget, options);
}

// Nothing beyond the common and colour options is applied unless all five keys are present, and
// then only if the values pass the checks below.
void LabelAtlasReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropertiesFromJsonDictionary(widget, options);
    auto* atlas = static_cast<ui::LabelAtlas*>(widget);
    DictionaryHelper& d = json();
    if (has(options, "stringValue") && has(options, "charMapFile") && has(options, "itemWidth") &&
        has(options, "itemHeight") && has(options, "startCharMap")) {
        // The file is resolved from "charMapFileData" against the layout directory; an empty
        // result blocks the setup.
        const std::string file = readFileResource(options, "charMapFileData", layoutDirectory());
        const char* value = d.getStringValue(options, "stringValue");
        const int itemWidth = d.getIntValue(options, "itemWidth");
        // For example itemWidth 32 with itemHeight 0 fails the check below, and the atlas keeps
        // its previous properties.
        const int itemHeight = d.getIntValue(options, "itemHeight");
        // The value string and start character are tested for null before use, together with the
        // file and the cell sizes.
        const char* start = d.getStringValue(options, "startCharMap");
        // Cells of no area or of a negative size cannot cut a character map.
        if (!file.empty() && value && start && itemWidth > 0 && itemHeight > 0)
            atlas->setAtlasProperties(value, file, itemWidth, itemHeight, start);
    }
    WidgetReader::setColorPropertiesFromJsonDictionary(widget, options);
}

// The font file is applied only when it resolves to a non-empty path; the text is then set from
// the "text" key.
void LabelBMFontReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropertiesFromJsonDictionary(widget, options);
    auto* label = static_cast<ui::LabelBMFont*>(widget);
    const std::string file = readFileResource(options, "fileNameData", layoutDirectory());
    if (!file.empty()) label->setFontFile(file.c_str());
    label->setText(json().getStringValue(options, "text"));
    WidgetReader::setColorPropertiesFromJsonDictionary(widget, options);
}

// Order: texture, then scale-9 mode, insets and size, then direction and percent.
void LoadingBarReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropertiesFromJsonDictionary(widget, options);
    auto* bar = static_cast<ui::LoadingBar*>(widget);
    DictionaryHelper& d = json();
    readImageResource(options, "textureData", layoutDirectory(), [&](const char* n, int k) { bar->loadTexture(n, k); });
    const bool scale9 = d.getBooleanValue(options, "scale9Enable");
    bar->setScale9Enabled(scale9);
    if (scale9) {
        bar->setCapInsets(readCapInsets(options));
        // In scale-9 mode the size comes from "width" and "height" with no presence test, unlike
        // the scale-9 sizes of the other readers.
        bar->setSize(VeSize(d.getFloatValue(options, "width"), d.getFloatValue(options, "height")));
    }
    // Direction and percent are written on every read, as integers.
    bar->setDirection(d.getIntValue(options, "direction"));
    bar->setPercent(d.getIntValue(options, "percent"));
    WidgetReader::setColorPropertiesFromJsonDictionary(widget, options);
}

// The bar texture is loaded only when "barFileName" is present, and the scale-9 size depends on
// that texture having been loaded first.
void SliderReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropertiesFromJsonDictionary(widget, options);
    auto* slider = static_cast<ui::Slider*>(widget);
    DictionaryHelper& d = json();
    const std::string prefix = layoutDirectory();
    const bool scale9 = d.getBooleanValue(options, "scale9Enable");
    slider->setScale9Enabled(scale9);
    const bool bar = has(options, "barFileName");
    // Length is read even when no bar is present; it is used only as the scale-9 width.
    const float length = d.getFloatValue(options, "length");
    if (bar) {
        readImageResource(options, "barFileNameData", prefix, [&](const char* n, int k) { slider->loadBarTexture(n, k); });
        // The height is taken from the content size after the bar texture has loaded, so only the
        // width changes; length 300 with a 40-high bar gives 300 by 40.
        if (scale9) slider->setSize(VeSize(length, slider->getContentSize().height));
    }
    readImageResource(options, "ballNormalData", prefix,
                      [&](const char* n, int k) { slider->loadBallNormalTexture(n, k); });
    readImageResource(options, "ballPressedData", prefix,
                      [&](const char* n, int k) { slider->loadBallPressedTexture(n, k); });
    readImageResource(options, "ballDisabledData", prefix,
                      [&](const char* n, int k) { slider->loadBallDisabledTexture(n, k); });
    // Percent is set after the ball textures and before the progress-bar texture.
    slider->setPercent(d.getIntValue(options, "percent"));
    readImageResource(options, "progressBarData", prefix,
                      [&](const char* n, int k) { slider->loadProgressBarTexture(n, k); });
    WidgetReader::setColorPropertiesFromJsonDictionary(widget, options);
}

// Placeholder and text come first, then font size and name, unlike the label reader, which sets
// its text last.
void TextFieldReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropertiesFromJsonDictionary(widget, options);
    auto* field = static_cast<ui::TextField*>(widget);
    DictionaryHelper& d = json();
    if (const char* holder = presentString(options, "placeHolder")) field->setPlaceHolder(holder);
    // Null-tested like the label's text: a null result leaves the field's text unchanged.
    if (const char* text = d.getStringValue(options, "text")) field->setText(text);
    if (has(options, "fontSize")) field->setFontSize(d.getIntValue(options, "fontSize"));
    if (const char* font = presentString(options, "fontName")) field->setFontName(font);
    VeSize touch;
    // The touch size is applied only when both keys exist.
    if (sizeIfBothPresent(options, "touchSizeWidth", "touchSizeHeight", touch)) field->setTouchSize(touch);
    const bool maxLength = d.getBooleanValue(options, "maxLengthEnable");
    // The enable flag is always written; the limit itself is read only when enabled, so a
    // "maxLength" key with the flag off is ignored.
    field->setMaxLengthEnabled(maxLength);
    if (maxLength) field->setMaxLength(d.getIntValue(options, "maxLength"));
    const bool password = d.getBooleanValue(options, "passwordEnable");
    field->setPasswordEnabled(password);
    if (password) {
        // The mask text is read only in password mode, and a null result leaves the field's
        // current mask.
        if (const char* mask = d.getStringValue(options, "passwordStyleText")) field->setPasswordStyleText(mask);
    }
    VeSize area;
    // The text area, like the alignments below, is applied only when its keys are present.
    if (sizeIfBothPresent(options, "areaWidth", "areaHeight", area)) field->setTextAreaSize(area);
    if (has(options, "hAlignment")) field->setTextHorizontalAlignment(d.getIntValue(options, "hAlignment"));
    if (has(options, "vAlignment")) field->setTextVerticalAlignment(d.getIntValue(options, "vAlignment"));
    WidgetReader::setColorPropertiesFromJsonDictionary(widget, options);
}

} // namespace ve::extension
