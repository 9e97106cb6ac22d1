#pragma once
// The interface every per-class layout-file reader implements. The class registry hands readers
// out through it, so it lives beside the registry.

#include <rapidjson/fwd.h>

namespace ve::ui {
class Widget;
}

namespace ve::extension {

class WidgetReaderProtocol {
public:
    virtual ~WidgetReaderProtocol() = default;
    // Applies the options of one widget object of a layout file to a freshly made widget.
    virtual void setPropertiesFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) = 0;
};

} // namespace ve::extension
