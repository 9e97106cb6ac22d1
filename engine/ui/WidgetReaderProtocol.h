#pragma once
// The interface every per-class layout-file reader implements. The class registry hands readers
// out through it, so it lives beside the registry; the readers add their operations to it.

namespace ve::extension {

class WidgetReaderProtocol {
public:
    virtual ~WidgetReaderProtocol() = default;
};

} // namespace ve::extension
