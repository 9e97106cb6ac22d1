#include "app/GameLogFile.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/net/NetLog.h"
#include "platform/clock/Clock.h"

#include <cstdio>
#include <fstream>
#include <memory>

void openGameLog(const std::string& directory)
{
    auto file = std::make_shared<std::ofstream>(directory + "/velm.log", std::ios::app);
    if (!*file) {
        std::fprintf(stderr, "velm: cannot write %s/velm.log; logging to stderr\n", directory.c_str());
        return;
    }
    GameLogLayer::setSink([file](const std::string& line) {
        const ve::platform::TimeValue now = ve::platform::wallClockNow();
        *file << now.seconds << '.' << now.microseconds / 1000 << ' ' << line << '\n';
        file->flush();
    });
    net::setLogSink([](const std::string& line) { GAME_LOG("[net] %s", line.c_str()); });
}
