// The resource update against a loopback HTTP server started here: the version note, the
// manifest comparison, the worker's downloads into the writable directory, progress, and every
// way a download can go wrong without ever installing or recording a bad file.
#include "Classes/core/DownloadMgr.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "tests/support/TempDir.h"
#include "tools/standin/HttpStandin.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using standin::HttpStandin;

namespace {
// Returns the zlib CRC-32 of the bytes as a decimal string; crc32(0, Z_NULL, 0) supplies the
// standard starting value.
std::string crcOf(const std::string& bytes)
{
    return std::to_string(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                static_cast<uInt>(bytes.size())));
}

// Builds one manifest line "path,crc,size" from real contents, so an entry matches whatever is
// served or written with the same bytes; e.g. line("c.txt", "unchanged") ends in ",9" for its nine
// bytes.
std::string line(const std::string& path, const std::string& bytes)
{
    return path + "," + crcOf(bytes) + "," + std::to_string(bytes.size());
}

// Reads a file back as text so it compares directly with the std::string that was written or
// served.
std::string readText(const std::string& path)
{
    const auto bytes = ve::test::TempDir::read(path);
    return std::string(bytes.begin(), bytes.end());
}

// Each test gets its own loopback server, a resource directory for bundled files and a writable
// directory for downloads, all wired into the global file utilities and the manager in SetUp.
struct ResourceUpdateTest : ::testing::Test {
    void SetUp() override
    {
        // The server must be listening before setServer, which is given its port on the loopback
        // address.
        ASSERT_TRUE(http.start());
        ve::VeFileUtilsLinux::setResourceDirectory(res.path());
        ve::VeFileUtilsLinux::setWritableDirectory(data.path());
        // Drops path lookups cached by an earlier test, whose directories differ from this one's.
        ve::VeFileUtils::sharedFileUtils()->purgeCachedEntries();
        ASSERT_TRUE(mgr.setServer("127.0.0.1:" + std::to_string(http.port())));
        // A one-second stall limit keeps a stalled transfer from holding a test for long; the
        // cancel test raises it.
        mgr.setStallTimeoutMs(1000);
        // Lets a downloaded file in the writable directory be found before the bundled copy, which
        // fullPathForFilename checks later.
        mgr.useWritablePathFirst();
    }
    void TearDown() override
    {
        // Waits for any running worker before the server stops and the temporary directories go,
        // so no download outlives them.
        mgr.waitForWorker();
        http.stop();
        // Resets the global directories and search paths so the next test starts from its own.
        ve::VeFileUtilsLinux::setResourceDirectory("");
        ve::VeFileUtilsLinux::setWritableDirectory("");
        ve::VeFileUtils::sharedFileUtils()->setSearchPaths({});
    }
    // Both register responses under the asset prefix; manifest is the server's res_crc.txt,
    // compared against the bundled file of the same name.
    void serve(const std::string& path, const std::string& bytes) { http.route("/velm/assets/" + path, {200, bytes}); }
    void manifest(const std::string& text) { http.route("/velm/assets/res_crc.txt", {200, text}); }
    // Runs a check and waits for its worker; the progress samples seen on the way.
    std::vector<DownloadMgr::Progress> check()
    {
        // Progress is sampled every millisecond while the worker runs, and once more after joining
        // it, so the last sample is the final state.
        std::vector<DownloadMgr::Progress> seen;
        EXPECT_TRUE(mgr.checkUpdate());
        while (mgr.isWorking()) {
            seen.push_back(mgr.getProgress());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        mgr.waitForWorker();
        seen.push_back(mgr.getProgress());
        return seen;
    }

    HttpStandin http;
    ve::test::TempDir res, data;
    DownloadMgr mgr;
};
} // namespace

TEST_F(ResourceUpdateTest, AllCurrentNeedsNoWorker)
{
    const std::string a = "bundled a";
    res.write("res_crc.txt", line("a.txt", a) + "\r\n");
    res.write("a.txt", a);
    // Besides a.txt, which matches the bundled copy, the lines have a zero CRC, a zero size or too
    // few fields; none is fetched, so no worker starts and no local manifest is written.
    manifest(line("a.txt", a) + "\n" + "zero.txt,0,5\n" + "empty.txt,77,0\n" + "short,1\n");
    EXPECT_TRUE(mgr.checkUpdate());
    EXPECT_FALSE(mgr.isWorking());
    EXPECT_TRUE(mgr.getProgress().finished);
    EXPECT_EQ(http.hits("/velm/assets/a.txt"), 0);
    EXPECT_EQ(http.hits("/velm/assets/zero.txt"), 0);
    EXPECT_FALSE(fs::exists(data.file("res_crc.txt")));
}

TEST_F(ResourceUpdateTest, ChangedFilesAreFetchedIntoTheWritableDirectory)
{
    const std::string oldA = "old a", newA = std::string(300000, 'A'), b = "brand new b", c = "unchanged";
    // The bundled manifest uses CRLF and lists gone.txt, which the server no longer lists; c.txt
    // is unchanged.
    res.write("res_crc.txt", line("ui/a.png", oldA) + "\r\n" + line("c.txt", c) + "\r\n" + "gone.txt,5,5\r\n");
    res.write("ui/a.png", oldA);
    serve("ui/a.png", newA);
    serve("deep/er/b.bin", b);
    manifest(line("ui/a.png", newA) + "\r\n" + line("deep/er/b.bin", b) + "\n" + line("c.txt", c) + "\n");
    const auto seen = check();

    EXPECT_EQ(readText(data.file("ui/a.png")), newA);
    EXPECT_EQ(readText(data.file("deep/er/b.bin")), b);
    EXPECT_EQ(ve::VeFileUtils::sharedFileUtils()->fullPathForFilename("ui/a.png"), data.file("ui/a.png"));
    const auto local = DownloadMgr::parseManifest(readText(data.file("res_crc.txt")));
    // Bundled entries are kept and downloaded ones added: c and gone plus a and b gives four.
    EXPECT_EQ(local.size(), 4u);   // kept c and gone, added a and b
    EXPECT_EQ(local.at("ui/a.png").crc, std::stoll(crcOf(newA)));
    // Mixed CRLF and LF lines must not be merged into doubled carriage returns.
    EXPECT_EQ(readText(data.file("res_crc.txt")).find("\r\r"), std::string::npos);

    ASSERT_TRUE(seen.back().finished);
    EXPECT_FLOAT_EQ(seen.back().percent, 100.0f);
    EXPECT_NE(seen.back().text.find("100.0%"), std::string::npos) << seen.back().text;
    // Progress never goes backwards, and once a text is shown the percent is at least 0.1.
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].percent, seen[i - 1].percent);
        EXPECT_GE(seen[i].percent, seen[i].text.empty() ? 0.0f : 0.1f);
    }
    // A second check finds everything current.
    EXPECT_TRUE(mgr.checkUpdate());
    EXPECT_FALSE(mgr.isWorking());
    EXPECT_EQ(http.hits("/velm/assets/ui/a.png"), 1);
}

TEST_F(ResourceUpdateTest, NewerApplicationStopsTheCheck)
{
    struct Case {
        const char* note;
        bool stops;
    };
    // Only the first note stops the check before the manifest is fetched, so the other four each
    // request it, giving four hits.
    const Case cases[] = {{"2,please update", true}, {"1,same", false}, {"2,", false}, {"2,,text", false}, {"", false}};
    manifest("");
    for (const Case& c : cases) {
        http.route("/velm/new_apk.txt", {200, c.note});
        ASSERT_TRUE(mgr.checkUpdate());
        const auto progress = mgr.getProgress();
        EXPECT_EQ(progress.newVersionNote.empty(), !c.stops) << c.note;
        EXPECT_EQ(progress.finished, !c.stops) << c.note;
    }
    EXPECT_EQ(http.hits("/velm/assets/res_crc.txt"), 4);
}

// Whatever goes wrong, no bad file is installed, nothing is recorded, and the bundled copy
// stays the one found.
TEST_F(ResourceUpdateTest, BadDownloadsAreNeverInstalledOrRecorded)
{
    // Each file fails a different way: a 500 status, no route at all, a body cut at 100 bytes, a
    // CRC that does not match, and a delayed route.
    const std::string good = "good file", body = std::string(5000, 'x');
    res.write("keep/bundled.png", std::string("bundled"));
    serve("good.txt", good);
    http.route("/velm/assets/fails.txt", {500, body});
    http.route("/velm/assets/keep/bundled.png", {200, body, 100});   // cut short
    serve("crc.txt", body);
    http.route("/velm/assets/slow.txt", {200, body, std::string::npos, 10, 3000});
    std::string text = line("good.txt", good) + "\n" + line("fails.txt", body) + "\n" +
                       line("missing.txt", body) + "\n" + line("keep/bundled.png", body) + "\n" +
                       "crc.txt,12345," + std::to_string(body.size()) + "\n" + line("slow.txt", body) + "\n";
    // Climbing, absolute, backslash, empty-segment and dot-segment paths must never be requested
    // or written.
    for (const char* path : {"../evil.txt", "/abs.txt", "a\\b.txt", "x//y.txt", "./z.txt"})
        text += std::string(path) + ",1,5\n";
    manifest(text);
    const auto seen = check();
    ASSERT_TRUE(seen.back().finished);

    EXPECT_EQ(readText(data.file("good.txt")), good);
    // The 500 is retried once, then given up.
    EXPECT_EQ(http.hits("/velm/assets/fails.txt"), 2);   // retried once
    for (const char* path : {"fails.txt", "missing.txt", "keep/bundled.png", "crc.txt", "slow.txt"}) {
        EXPECT_FALSE(fs::exists(data.file(path))) << path;
        // No partial .tmp file may be left behind either.
        EXPECT_FALSE(fs::exists(data.file(std::string(path) + ".tmp"))) << path;
    }
    EXPECT_FALSE(fs::exists(fs::path(data.path()).parent_path() / "evil.txt"));
    EXPECT_FALSE(fs::exists("/abs.txt"));
    EXPECT_EQ(http.hits("/velm/assets/../evil.txt"), 0);
    // The cut-short download leaves the bundled copy as the one found.
    EXPECT_EQ(ve::VeFileUtils::sharedFileUtils()->fullPathForFilename("keep/bundled.png"),
              res.file("keep/bundled.png"));
    const auto local = DownloadMgr::parseManifest(readText(data.file("res_crc.txt")));
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(local.begin()->first, "good.txt");
}

TEST(DownloadMgrText, SizesAndManifestLines)
{
    // The cases fix width and unit switches: bare up to 1000, K above it, M only above 1048576 (so
    // 1048576 prints 1048.58K), and 2^40 as 1.00T.
    const std::pair<std::int64_t, const char*> sizes[] = {
        {0, "   0.00"},          {1000, " 1000.00"},          {1001, "  1.00K"},
        {1048576, "1048.58K"},   {1048577, "  1.00M"},        {1073741824, "1024.00M"},
        {std::int64_t(1) << 40, "  1.00T"},
    };
    for (const auto& [n, text] : sizes) EXPECT_EQ(DownloadMgr::formatSize(n), text) << n;

    // Line b has too few fields and is dropped; c keeps a negative CRC despite an extra field; the
    // blank line is skipped; the repeated a keeps its last entry, whose stored line gets CRLF.
    const auto entries = DownloadMgr::parseManifest("a,1,2\r\nb,3\nc,-5,7,extra\n\na,9,10\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("a").crc, 9);
    EXPECT_EQ(entries.at("a").line, "a,9,10\r\n");
    EXPECT_EQ(entries.at("c").crc, -5);
    EXPECT_EQ(entries.at("c").size, 7);
}

// Closing the program ends a transfer under way instead of waiting for it.
TEST_F(ResourceUpdateTest, CancelEndsTheTransferUnderWay)
{
    const std::string body(5000, 'y');
    http.route("/velm/assets/slow.bin", {200, body, std::string::npos, 10, 20000});
    manifest(line("slow.bin", body));
    // A minute's stall limit leaves cancel as the only thing that can end the transfer within the
    // five seconds allowed below.
    mgr.setStallTimeoutMs(60000);
    ASSERT_TRUE(mgr.checkUpdate());
    ASSERT_TRUE(mgr.isWorking());
    // Gives the worker time to be mid-transfer when cancel is called.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    mgr.cancel();
    mgr.waitForWorker();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The cancelled file is not installed.
    EXPECT_FALSE(fs::exists(data.file("slow.bin")));
}
