// The program's log file: its user's only whatever the umask (an older readable file is
// narrowed too), and bounded, keeping the newest lines, however many lines a server provokes.
#include "Classes/core/GameLogLayer.h"
#include "Classes/net/NetLog.h"
#include "app/GameLogFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace {
std::vector<std::string> linesOf(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

unsigned modeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 0777) : 0u;
}

off_t sizeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}
} // namespace

TEST(GameLogFile, PrivateAndBoundedKeepingTheNewestLines)
{
    struct Row {
        const char* what;
        bool olderFile;
    };
    for (const Row& row : {Row{"a new file", false}, Row{"an older file readable by all", true}}) {
        SCOPED_TRACE(row.what);
        ve::test::TempDir dir;
        const std::string log = dir.file(GameLogLayer::LOG_FILE_NAME);
        const mode_t umaskBefore = ::umask(0);
        if (row.olderFile)
            std::ofstream(log) << "an older run's line\n";
        constexpr size_t kLimit = 2000;
        openGameLog(dir.path(), kLimit);
        ::umask(umaskBefore);
        struct RestoreSinks {
            ~RestoreSinks()
            {
                GameLogLayer::setSink(nullptr);
                net::setLogSink(nullptr);
            }
        } restore;
        EXPECT_EQ(modeOf(log), 0600u);

        // A flood of lines, through both logs, many times the limit.
        for (int i = 0; i < 300; ++i)
            net::log("bad frame %03d from the game server", i);
        EXPECT_LE(sizeOf(log), static_cast<off_t>(kLimit));
        EXPECT_LE(sizeOf(log + ".1"), static_cast<off_t>(kLimit));
        EXPECT_EQ(modeOf(log + ".1"), 0600u);
        const std::vector<std::string> newest = linesOf(log);
        ASSERT_FALSE(newest.empty());
        EXPECT_NE(newest.back().find("bad frame 299"), std::string::npos) << newest.back();
        const std::vector<std::string> before = linesOf(log + ".1");
        ASSERT_FALSE(before.empty());
        // The two files hold one unbroken run of the newest lines.
        const std::string last = before.back().substr(before.back().find("bad frame"));
        char next[32];
        std::snprintf(next, sizeof next, "bad frame %03d", std::stoi(last.substr(10, 3)) + 1);
        EXPECT_NE(newest.front().find(next), std::string::npos) << newest.front();
    }
}
