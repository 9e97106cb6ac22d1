// Arbitrary sync bodies into the player model through the player module's decoder. Every
// setter checks its slot index and stops the program on one outside its collection, so a
// record the decoder let through to a wrong slot ends the run.
#include "Classes/core/LogicFrame.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/net/NetLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        net::setLogSink([](const std::string&) {});   // refused bodies are the normal case here
        return LogicFrame::instance().initialize();
    }();
    if (!ready)
        abort();
    if (size > 0xFFFF)
        return 0;
    PlayerModule::instance().msgSyncData(reinterpret_cast<const char*>(data), static_cast<unsigned short>(size));
    return 0;
}
