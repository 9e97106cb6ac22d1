#include "app/GameLogFile.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/net/NetLog.h"
#include "platform/clock/Clock.h"

#include <cstdio>
#include <fstream>
#include <memory>

void openGameLog(const std::string& directory)
{
    const std::string path = directory + "/" + GameLogLayer::LOG_FILE_NAME;
    auto file = std::make_shared<std::ofstream>(path, std::ios::app);
    if (!*file) {
        std::fprintf(stderr, "velm: cannot write %s; logging to stderr\n", path.c_str());
        return;
    }
    GameLogLayer::setSink([file](const std::string& line) {
        const ve::platform::TimeValue now = ve::platform::wallClockNow();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%lld.%03d ", static_cast<long long>(now.seconds),
                      static_cast<int>(now.microseconds / 1000));
        *file << stamp << line << '\n';
        file->flush();
    });
    net::setLogSink([](const std::string& line) { GAME_LOG("[net] %s", line.c_str()); });
}
