// The dispatcher with arbitrary ids and bodies: the login replies are parsed into their
// wrappers and the sync stream goes raw to the player module's decoder.
#include "Classes/core/LogicFrame.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/net/MsgMgr.h"
#include "Classes/net/NetLog.h"
#include "cscommon/msg/netsync.h"

#include <cstddef>
#include <cstdint>

namespace {
struct Sink {
    ErrorCode onLoginId(const SCLoginIDWraper& m) { bytes += m.getLoginID().size(); return EC_SUCCESS; }
    ErrorCode onAnonymous(const SCAnonymousLoginIDWraper& m)
    {
        bytes += m.getId().size() + m.getLoginId().size();
        return EC_SUCCESS;
    }
    ErrorCode onFailed(const SCLoginFailedWraper& m) { bytes += static_cast<size_t>(m.getReason() & 1); return EC_FAILURE; }
    ErrorCode onSuccess(const SCLoginSuccessWraper&) { return EC_SUCCESS; }
    size_t bytes = 0;
};

MsgMgr& dispatcher()
{
    static Sink sink;
    static MsgMgr mgr;
    static bool ready = false;
    if (!ready) {
        net::setLogSink([](const std::string&) {});   // bad bodies are the normal case here
        PlayerModule::instance().registerMsg();   // the decoder's buffer
        mgr.msgConnect(1, PlayerModule::instance(), &PlayerModule::msgSyncData);
        mgr.msgConnect(sink, &Sink::onLoginId);
        mgr.msgConnect(sink, &Sink::onAnonymous);
        mgr.msgConnect(sink, &Sink::onFailed);
        mgr.msgConnect(sink, &Sink::onSuccess);
        ready = true;
    }
    return mgr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 8192)
        return 0;
    const unsigned short id = static_cast<unsigned short>(data[0] | (data[1] << 8));
    dispatcher().triggerMsg(id & 0x7FFF, reinterpret_cast<const char*>(data + 2),
                            static_cast<unsigned short>(size - 2));
    return 0;
}
