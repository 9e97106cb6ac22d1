// The whole receive road of the login connection: arbitrary bytes arrive on its socket and go
// through the frame reader and the dispatcher to the login module's handlers, at any step of
// the login roads (the first byte picks it). The store the handlers write lives in a scratch
// directory, as save.xml does in the writable directory. Nothing may crash, stop at an
// assertion or spin.
#include "Classes/core/LogicFrame.h"
#include "Classes/core/SaveData.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/net/GameServer.h"
#include "Classes/net/LoginServer.h"
#include "Classes/net/NetLog.h"
#include "StoreFuzz.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchStoreDir dir("login");
    static const bool ready = [] {
        net::setLogSink([](const std::string&) {});
        return quietGameLog() && SaveData::instance().initIn(dir.path()) && LogicFrame::instance().initialize();
    }();
    if (!ready) abort();
    if (size < 1 || size > 64 * 1024) return 0;

    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
    LoginModule::instance().setLoginStep(data[0] % 9);
    LoginServer& login = LoginServer::instance();
    login.close();
    login.connector().adoptConnected(fds[0]);
    feedAndShutdown(fds[1], data + 1, size - 1);

    for (size_t round = 0; round < size / 2 + 8; ++round) {
        LogicFrame::instance().update(1.0f / 60.0f);
        if (login.connector().getState() != TcpConnector::STATE_CONNECTED) break;
    }
    login.close();
    GameServer::instance().close();
    close(fds[1]);
    return 0;
}
