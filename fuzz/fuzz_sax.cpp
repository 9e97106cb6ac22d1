// Parses arbitrary bytes as XML and checks every event is well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/support/VeSAXParser.h"

namespace {

// Receives the parser's events and stops the program on any that breaks the rules below.
class Checker : public ve::VeSAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        ++depth;
        if (depth > 256 || name == nullptr) std::abort();
        int n = 0;
        // Reading each attribute string in full lets a bad pointer surface, and an odd count means
        // a name without its value.
        for (; atts[n] != nullptr; ++n) (void)std::strlen(atts[n]);
        if (n % 2 != 0) std::abort();
    }
    void endElement(void*, const char* name) override {
        if (--depth < 0 || name == nullptr) std::abort();
    }
    void textHandler(void*, const char* s, int len) override {
        // The text must end with a NUL exactly at len.
        if (len < 0 || static_cast<std::size_t>(len) != std::strlen(s)) std::abort();
    }
    int depth = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Checker checker;
    ve::VeSAXParser parser;
    parser.setDelegator(&checker);
    const bool ok = parser.parse(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    // Only a successful parse must close every element it opened; a failed one may stop midway.
    if (ok && checker.depth != 0) std::abort();
    return 0;
}
