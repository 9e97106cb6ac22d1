#pragma once
// The base of the per-class layout-file readers: the options every widget shares (common and
// colour options) and the rule by which every reader reads an image reference. Readers are
// stateless singletons found in the class registry under the class name followed by "Reader".

#include "engine/core/VeGeometry.h"
#include "engine/core/VeNode.h"
#include "engine/core/VeObject.h"
#include "engine/support/VeResourceName.h"
#include "engine/ui/WidgetReaderProtocol.h"

#include <rapidjson/document.h>

#include <string>

namespace ve::extension {

// The singleton accessors every reader class has.
#define VE_WIDGET_READER_SINGLETON(Class)                                                          \
public:                                                                                            \
    static Class* instance();                                                                      \
    static ::ve::VeObject* newInstance() { return instance(); }

#define VE_WIDGET_READER_INSTANCE(Class)                                                           \
    Class* Class::instance()                                                                       \
    {                                                                                              \
        static Class* s_instance = new Class();                                                    \
        return s_instance;                                                                         \
    }

class WidgetReader : public VeObject, public WidgetReaderProtocol {
    VE_WIDGET_READER_SINGLETON(WidgetReader)

    // The common options only.
    void setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setColorPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
};

// The directory of the layout file being read (ends in "/", or empty).
std::string layoutDirectory();

// The image-resource rule: the object under key holds "resourceType" (0 file relative to the
// layout's directory, 1 sprite frame, others ignored) and "path". Calls load(name, kind) for a
// non-empty path of kind 0 or 1; a file name that leaves the resource folders is logged and
// skipped (resolveResourceName).
template <class Load>
void readImageResource(const rapidjson::Value& options, const char* key, const std::string& prefix, Load load);

// A file resource (fonts, character maps): only kind 0 with a non-empty path that stays in the
// resource folders. Empty when there is none.
std::string readFileResource(const rapidjson::Value& options, const char* key, const std::string& prefix);

// Three colour components, each tested for presence: 255 when absent, 0 when null, else the
// value's low 8 bits.
VeColor3B readColorIfPresent(const rapidjson::Value& options, const char* r, const char* g, const char* b);

// "capInsetsX/Y/Width/Height" as a rectangle.
VeRect readCapInsets(const rapidjson::Value& options);

// A number read from a file, truncated to an integer; out of range and not-a-number values are
// clamped (NaN gives 0) so that the conversion is always defined.
int truncateToInt(double value);

// Kind-1 names and resolved kind-0 names, by the rule above (the template's worker).
bool resolveImageResource(const rapidjson::Value& options, const char* key, const std::string& prefix,
                          std::string& name, int& kind);

template <class Load>
void readImageResource(const rapidjson::Value& options, const char* key, const std::string& prefix, Load load)
{
    std::string name;
    int kind = 0;
    if (resolveImageResource(options, key, prefix, name, kind)) load(name.c_str(), kind);
}

} // namespace ve::extension
