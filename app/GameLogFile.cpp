/*
 * Opens a size-limited log file in a directory, sends the game log into it with a time stamp, and
 * routes the network log through the game log.
 */
#include "app/GameLogFile.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/net/NetLog.h"
#include "platform/clock/Clock.h"
#include "platform/files/LogFile.h"

#include <cstdio>
#include <memory>

void openGameLog(const std::string& directory, std::size_t maxBytes)
{
    const std::string path = directory + "/" + GameLogLayer::LOG_FILE_NAME;
    std::string error;
    std::shared_ptr<ve::platform::LogFile> file = ve::platform::LogFile::open(path, maxBytes, error);
    if (!file) {
        std::fprintf(stderr, "velm: cannot write %s; logging to stderr\n", error.c_str());
        // On failure neither sink is set here.
        return;
    }
    // The lambda holds the shared file, keeping it open while this sink is set. A time of 12 s and
    // 345678 µs stamps "12.345 ".
    GameLogLayer::setSink([file](const std::string& line) {
        const ve::platform::TimeValue now = ve::platform::wallClockNow();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%lld.%03d ", static_cast<long long>(now.seconds),
                      static_cast<int>(now.microseconds / 1000));
        file->writeLine(stamp + line);
    });
    net::setLogSink([](const std::string& line) { GAME_LOG("[net] %s", line.c_str()); });
}
