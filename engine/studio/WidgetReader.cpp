/*
 * Reads a widget's shared layout options from a parsed JSON object and supplies the helpers every
 * per-class reader uses for images, file resources, colours, cap insets and integer conversion.
 * All values come through the DictionaryHelper singleton. Options read without a hasKey test are
 * always applied, so an absent key sets whatever the getter gives back. Options guarded by hasKey
 * leave the widget's own value when the key is missing. Image references all pass through
 * resolveImageResource, and kind-0 names are resolved against the resource folders.
 */
#include "engine/studio/WidgetReader.h"

#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/Widget.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ve::extension {

VE_UI_REGISTER_CLASS(WidgetReader, "WidgetReader")
VE_WIDGET_READER_INSTANCE(WidgetReader)

namespace {

DictionaryHelper& json() { return *DictionaryHelper::instance(); }

// Present keys read with their default when null; absent keys give `absent`.
int intIfPresent(const rapidjson::Value& options, const char* key, int absent)
{
    return json().hasKey(options, key) ? json().getIntValue(options, key, 0) : absent;
}

// Builds a linear (type 1) or relative (type 2) layout parameter and then reads its four margins.
// Any other type returns at once, so the widget keeps its current parameter and no margins are
// read.
void readLayoutParameter(ui::Widget* widget, const rapidjson::Value& p)
{
    ui::LayoutParameter* parameter = nullptr;
    switch (json().getIntValue(p, "type", 0)) {
    case 1: {
        auto* linear = ui::LinearLayoutParameter::create();
        linear->setGravity(json().getIntValue(p, "gravity", 0));
        parameter = linear;
        break;
    }
    case 2: {
        auto* relative = ui::RelativeLayoutParameter::create();
        // Each name is set only when the getter returns a non-null string; otherwise the parameter
        // keeps its own.
        if (const char* name = json().getStringValue(p, "relativeName")) relative->setRelativeName(name);
        if (const char* to = json().getStringValue(p, "relativeToName")) relative->setRelativeToWidgetName(to);
        relative->setAlign(json().getIntValue(p, "align", 0));
        parameter = relative;
        break;
    }
    default: return;
    }
    // Margin takes left, top, right, then bottom, and the file calls the bottom margin
    // "marginDown".
    parameter->setMargin(ui::Margin(json().getFloatValue(p, "marginLeft", 0.0f), json().getFloatValue(p, "marginTop", 0.0f),
                                    json().getFloatValue(p, "marginRight", 0.0f),
                                    json().getFloatValue(p, "marginDown", 0.0f)));
    widget->setLayoutParameter(parameter);
}

} // namespace

// Applies the common options in file order. ignoreSize, scale, rotation and visibility are set
// only when present. Size type, percentages, size, tags, touch, name, position and Z order are
// always written. The layout parameter is read last.
void WidgetReader::setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    DictionaryHelper& d = json();
    if (d.hasKey(options, "ignoreSize")) widget->setIgnoreSize(d.getBooleanValue(options, "ignoreSize"));
    widget->setSizeType(d.getIntValue(options, "sizeType"));
    widget->setPositionType(d.getIntValue(options, "positionType"));
    widget->setSizePercent(VePoint(d.getFloatValue(options, "sizePercentX"), d.getFloatValue(options, "sizePercentY")));
    widget->setPositionPercent(
        VePoint(d.getFloatValue(options, "positionPercentX"), d.getFloatValue(options, "positionPercentY")));
    widget->setSize(VeSize(d.getFloatValue(options, "width"), d.getFloatValue(options, "height")));
    widget->setTag(d.getIntValue(options, "tag"));
    widget->setActionTag(d.getIntValue(options, "actiontag"));
    widget->setTouchEnabled(d.getBooleanValue(options, "touchAble"));
    widget->setName(d.getStringValue(options, "name", "default"));
    widget->setPosition(VePoint(d.getFloatValue(options, "x"), d.getFloatValue(options, "y")));
    if (d.hasKey(options, "scaleX")) widget->setScaleX(d.getFloatValue(options, "scaleX"));
    if (d.hasKey(options, "scaleY")) widget->setScaleY(d.getFloatValue(options, "scaleY"));
    if (d.hasKey(options, "rotation")) widget->setRotation(d.getFloatValue(options, "rotation"));
    if (d.hasKey(options, "visible")) widget->setVisible(d.getBooleanValue(options, "visible"));
    widget->setZOrder(d.getIntValue(options, "ZOrder"));
    if (d.hasKey(options, "layoutParameter")) readLayoutParameter(widget, d.getSubDictionary(options, "layoutParameter"));
}

void WidgetReader::setColorPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    DictionaryHelper& d = json();
    if (d.hasKey(options, "opacity")) widget->setOpacity(static_cast<unsigned char>(d.getIntValue(options, "opacity")));
    widget->setColor(readColorIfPresent(options, "colorR", "colorG", "colorB"));
    // A plain widget defaults its anchor to the centre, and any other widget type to (0, 0). Each
    // axis is tested on its own, so "anchorPointX": 1 alone gives (1, 0.5) for a plain widget.
    const float anchor = widget->getWidgetType() == ui::WidgetTypeWidget ? 0.5f : 0.0f;
    const float ax = d.hasKey(options, "anchorPointX") ? d.getFloatValue(options, "anchorPointX") : anchor;
    const float ay = d.hasKey(options, "anchorPointY") ? d.getFloatValue(options, "anchorPointY") : anchor;
    widget->setAnchorPoint(VePoint(ax, ay));
    const bool flipX = d.getBooleanValue(options, "flipX");
    const bool flipY = d.getBooleanValue(options, "flipY");
    widget->setFlipX(flipX);
    widget->setFlipY(flipY);
}

std::string layoutDirectory() { return GUIReader::instance()->getFilePath(); }

bool resolveImageResource(const rapidjson::Value& options, const char* key, const std::string& prefix,
                          std::string& name, int& kind)
{
    DictionaryHelper& d = json();
    const rapidjson::Value& resource = d.getSubDictionary(options, key);
    kind = d.getIntValue(resource, "resourceType", 0);
    const char* path = d.getStringValue(resource, "path");
    // Kinds other than 0 and 1, a missing path and an empty path all return false with name
    // untouched, so no loader is called for them; kind is still set.
    if ((kind != 0 && kind != 1) || !path || !*path) return false;
    // A sprite-frame name is passed on as written; only file names are checked against the
    // resource folders.
    if (kind == 1) {
        name = path;
        return true;
    }
    // prefix is the directory the name is taken relative to. The GUIReader's file name only labels
    // the log line when the name is refused, and a refusal gives an empty string and so false.
    name = resolveResourceName(GUIReader::instance()->getFileName(), prefix, d.getStringBytes(resource, "path"));
    return !name.empty();
}

std::string readFileResource(const rapidjson::Value& options, const char* key, const std::string& prefix)
{
    std::string name;
    int kind = 0;
    // A sprite-frame reference resolves successfully here but fails the kind test, giving an empty
    // string.
    if (!resolveImageResource(options, key, prefix, name, kind) || kind != 0) return {};
    return name;
}

VeColor3B readColorIfPresent(const rapidjson::Value& options, const char* r, const char* g, const char* b)
{
    return VeColor3B{static_cast<unsigned char>(intIfPresent(options, r, 255)),
                     static_cast<unsigned char>(intIfPresent(options, g, 255)),
                     static_cast<unsigned char>(intIfPresent(options, b, 255))};
}

VeRect readCapInsets(const rapidjson::Value& options)
{
    DictionaryHelper& d = json();
    return VeRect(d.getFloatValue(options, "capInsetsX"), d.getFloatValue(options, "capInsetsY"),
                  d.getFloatValue(options, "capInsetsWidth"), d.getFloatValue(options, "capInsetsHeight"));
}

// For example, 3.9 gives 3, -3.9 gives -3, 1e10 gives INT_MAX and -1e10 gives INT_MIN.
int truncateToInt(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace ve::extension
