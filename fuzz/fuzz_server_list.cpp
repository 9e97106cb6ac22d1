// Arbitrary bytes as the server list the update server publishes (an HTTP reply). A text that
// is not XML with an element (an error page) is refused and leaves the list empty; an empty
// text is always refused. Every entry a list holds can be looked up by its name, and an unknown
// name gives the default entry, whose address cannot be connected to.
#include "Classes/core/XmlServerListMap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XmlServerListMap& list = XmlServerListMap::instance();
    list.clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool parsed = list.parse(text);
    if (text.empty() && parsed) std::abort();
    if (!parsed && !list.getServerList().empty()) std::abort();

    for (const XmlServerListMap::ServerInfo& info : list.getServerList()) {
        // A later entry of the same name replaces an earlier one in the lookup.
        if (list.getServerInfo(info.name).name != info.name) std::abort();
    }
    const XmlServerListMap::ServerInfo none = list.getServerInfo(std::string("\x01 no such server", 17));
    if (none.name != "error" || none.open || none.port != 0xFFFF) std::abort();
    if (list.getServerList().empty() && list.getLastServer().name != "error") std::abort();
    list.clear();
    return 0;
}
