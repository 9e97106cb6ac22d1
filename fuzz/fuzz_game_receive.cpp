// The whole receive road of the game connection: arbitrary bytes arrive on its socket and go
// through the frame reader, the inflater and the dispatcher to every handler the modules
// registered. The store some handlers write lives in a scratch directory, as save.xml does in
// the writable directory. Nothing may crash, stop at an assertion or spin.
#include "Classes/core/LogicFrame.h"
#include "Classes/core/SaveData.h"
#include "Classes/net/GameServer.h"
#include "Classes/net/NetLog.h"
#include "StoreFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchStoreDir dir("game");
    static const bool ready = [] {
        net::setLogSink([](const std::string&) {});
        return quietGameLog() && SaveData::instance().initIn(dir.path()) && LogicFrame::instance().initialize();
    }();
    if (!ready)
        abort();
    if (size > 64 * 1024)
        return 0;

    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return 0;
    GameServer& game = GameServer::instance();
    game.close();
    game.setReloginSucc();
    game.connector().adoptConnected(fds[0]);
    feedAndShutdown(fds[1], data, size);

    // At most one frame a frame: enough updates for every frame the bytes can hold.
    for (size_t round = 0; round < size / 2 + 8; ++round) {
        LogicFrame::instance().update(1.0f / 60.0f);
        if (game.connector().getState() != TcpConnector::STATE_CONNECTED)
            break;
    }
    game.close();
    close(fds[1]);
    return 0;
}
