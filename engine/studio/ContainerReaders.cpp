// Readers of the containers. They nest: each runs its base reader's whole operation first.
#include "engine/core/VeDirector.h"
#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/WidgetReaders.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

namespace ve::extension {

VE_UI_REGISTER_CLASS(LayoutReader, "LayoutReader")
VE_UI_REGISTER_CLASS(ScrollViewReader, "ScrollViewReader")
VE_UI_REGISTER_CLASS(ListViewReader, "ListViewReader")
VE_UI_REGISTER_CLASS(PageViewReader, "PageViewReader")
VE_WIDGET_READER_INSTANCE(LayoutReader)
VE_WIDGET_READER_INSTANCE(ScrollViewReader)
VE_WIDGET_READER_INSTANCE(ListViewReader)
VE_WIDGET_READER_INSTANCE(PageViewReader)

namespace {

DictionaryHelper& json() { return *DictionaryHelper::instance(); }

VeColor3B readColour(const rapidjson::Value& o, const char* r, const char* g, const char* b)
{
    return VeColor3B{static_cast<unsigned char>(json().getIntValue(o, r)),
                     static_cast<unsigned char>(json().getIntValue(o, g)),
                     static_cast<unsigned char>(json().getIntValue(o, b))};
}

// "direction" is read as a number: the editor writes it both as an integer and as a fraction.
int readDirection(const rapidjson::Value& o)
{
    const rapidjson::Value& v = json().getSubDictionary(o, "direction");
    return truncateToInt(v.IsNumber() ? v.GetDouble() : 0.0);
}

} // namespace

// Each nested reader first runs its base reader in full, then sets its own properties on the same
// widget.
void LayoutReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropertiesFromJsonDictionary(widget, options);
    // The cast assumes the reader is used only for layout widgets and their subclasses.
    auto* layout = static_cast<ui::Layout*>(widget);
    DictionaryHelper& d = json();
    const std::string prefix = layoutDirectory();
    // With adaptScreen true, the width and height in the file are ignored.
    if (d.getBooleanValue(options, "adaptScreen")) {
        layout->setSize(VeDirector::sharedDirector()->getWinSize());
    } else {
        layout->setSize(VeSize(d.getFloatValue(options, "width"), d.getFloatValue(options, "height")));
    }
    layout->setClippingEnabled(d.getBooleanValue(options, "clipAble"));
    const bool scale9 = d.getBooleanValue(options, "backGroundScale9Enable");
    layout->setBackGroundImageScale9Enabled(scale9);
    // Each channel is the integer cut to its low byte, so 256 reads as 0. A missing key gives 0.
    const VeColor3B solid = readColour(options, "bgColorR", "bgColorG", "bgColorB");
    const VeColor3B start = readColour(options, "bgStartColorR", "bgStartColorG", "bgStartColorB");
    const VeColor3B end = readColour(options, "bgEndColorR", "bgEndColorG", "bgEndColorB");
    layout->setBackGroundColorVector(VePoint(d.getFloatValue(options, "vectorX"), d.getFloatValue(options, "vectorY")));
    const int opacity = d.getIntValue(options, "bgColorOpacity");
    layout->setBackGroundColorType(d.getIntValue(options, "colorType"));
    layout->setBackGroundGradientColors(start, end);
    layout->setBackGroundColor(solid);
    layout->setBackGroundColorOpacity(static_cast<unsigned char>(opacity));
    // The image name is resolved against the layout file's directory.
    readImageResource(options, "backGroundImageData", prefix,
                      [&](const char* n, int k) { layout->setBackGroundImage(n, k); });
    // Cap insets are applied only with scale-9 on, after the image is set.
    if (scale9) layout->setBackGroundImageCapInsets(readCapInsets(options));
    layout->setLayoutType(d.getIntValue(options, "layoutType"));
    // Colour properties come last, after all of the layout's own settings.
    WidgetReader::setColorPropertiesFromJsonDictionary(widget, options);
}

void ScrollViewReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    LayoutReader::setPropertiesFromJsonDictionary(widget, options);
    auto* view = static_cast<ui::ScrollView*>(widget);
    DictionaryHelper& d = json();
    // The inner size is set after the layout's own size, which the base reader set first.
    view->setInnerContainerSize(VeSize(d.getFloatValue(options, "innerWidth"), d.getFloatValue(options, "innerHeight")));
    view->setDirection(readDirection(options));
    view->setBounceEnabled(d.getBooleanValue(options, "bounceEnable"));
    // Color properties are applied again after the scroll settings; list views reach this through
    // their base.
    WidgetReader::setColorPropertiesFromJsonDictionary(widget, options);
}

void ListViewReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    ScrollViewReader::setPropertiesFromJsonDictionary(widget, options);
    auto* list = static_cast<ui::ListView*>(widget);
    // The direction is read again here, after the scroll view's properties.
    list->setDirection(readDirection(options));
    list->setGravity(json().getIntValue(options, "gravity"));
    list->setItemMargin(json().getFloatValue(options, "itemMargin"));
}

void PageViewReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    // Only the layout properties apply: the page view reads nothing of its own.
    LayoutReader::setPropertiesFromJsonDictionary(widget, options);
}

} // namespace ve::extension
