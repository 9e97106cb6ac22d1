// The resource update against a loopback HTTP server started here: the version note, the
// manifest comparison, the worker's downloads into the writable directory, progress, every
// way a download can go wrong without ever installing or recording a bad file, the client's
// own files that no manifest may name, links in the writable directory that no download goes
// through, and failures that are named, never taken for success.
#include "Classes/core/DownloadMgr.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/KeptFiles.h"
#include "Classes/core/XmlServerListMap.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "tests/support/TempDir.h"
#include "tools/standin/HttpStandin.h"
#include "tools/standin/StandinTables.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using standin::HttpStandin;

namespace {
std::string crcOf(const std::string& bytes)
{
    return std::to_string(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                static_cast<uInt>(bytes.size())));
}

std::string line(const std::string& path, const std::string& bytes)
{
    return path + "," + crcOf(bytes) + "," + std::to_string(bytes.size());
}

std::string readText(const std::string& path)
{
    const auto bytes = ve::test::TempDir::read(path);
    return std::string(bytes.begin(), bytes.end());
}

struct ResourceUpdateTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(http.start());
        ve::VeFileUtilsLinux::setResourceDirectory(res.path());
        ve::VeFileUtilsLinux::setWritableDirectory(data.path());
        ve::VeFileUtils::sharedFileUtils()->purgeCachedEntries();
        ASSERT_TRUE(mgr.setServer("127.0.0.1:" + std::to_string(http.port())));
        mgr.setStallTimeoutMs(1000);
        mgr.useWritablePathFirst();
        // The worker logs too.
        GameLogLayer::setSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
        });
    }
    void TearDown() override
    {
        http.release();
        mgr.waitForWorker();
        GameLogLayer::setSink(nullptr);
        if (HasFailure())
            for (const std::string& line : log) std::fprintf(stderr, "log: %s\n", line.c_str());
        http.stop();
        ve::VeFileUtilsLinux::setResourceDirectory("");
        ve::VeFileUtilsLinux::setWritableDirectory("");
        ve::VeFileUtils::sharedFileUtils()->setSearchPaths({});
    }
    void serve(const std::string& path, const std::string& bytes) { http.route("/velm/assets/" + path, {200, bytes}); }
    void manifest(const std::string& text) { http.route("/velm/assets/res_crc.txt", {200, text}); }
    // Runs a check and waits for its worker; the progress samples seen on the way.
    std::vector<DownloadMgr::Progress> check()
    {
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

    // Log lines holding the fragment.
    int logged(const std::string& fragment)
    {
        std::lock_guard<std::mutex> lock(logMutex);
        int n = 0;
        for (const std::string& line : log)
            n += line.find(fragment) != std::string::npos;
        return n;
    }

    HttpStandin http;
    ve::test::TempDir res, data;
    DownloadMgr mgr;
    std::mutex logMutex;
    std::vector<std::string> log;
};
} // namespace

TEST_F(ResourceUpdateTest, AllCurrentFetchesNothing)
{
    const std::string a = "bundled a";
    res.write("res_crc.txt", line("a.txt", a) + "\r\n");
    res.write("a.txt", a);
    manifest(line("a.txt", a) + "\n" + "zero.txt,0,5\n" + "empty.txt,77,0\n" + "short,1\n");
    const auto progress = check().back();
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.failure, "");
    EXPECT_EQ(DownloadMgr::statusText(progress), "resources are current");
    EXPECT_EQ(http.hits("/velm/assets/a.txt"), 0);
    EXPECT_EQ(http.hits("/velm/assets/zero.txt"), 0);
    EXPECT_FALSE(fs::exists(data.file("res_crc.txt")));
}

TEST_F(ResourceUpdateTest, ChangedFilesAreFetchedIntoTheWritableDirectory)
{
    const std::string oldA = "old a", newA = std::string(300000, 'A'), b = "brand new b", c = "unchanged";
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
    EXPECT_EQ(local.size(), 4u);   // kept c and gone, added a and b
    EXPECT_EQ(local.at("ui/a.png").crc, std::stoll(crcOf(newA)));
    EXPECT_EQ(readText(data.file("res_crc.txt")).find("\r\r"), std::string::npos);

    ASSERT_TRUE(seen.back().finished);
    EXPECT_FLOAT_EQ(seen.back().percent, 100.0f);
    EXPECT_NE(seen.back().text.find("100.0%"), std::string::npos) << seen.back().text;
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].percent, seen[i - 1].percent);
        EXPECT_GE(seen[i].percent, seen[i].text.empty() ? 0.0f : 0.1f);
    }
    // A second check finds everything current.
    EXPECT_EQ(check().back().failure, "");
    EXPECT_EQ(http.hits("/velm/assets/ui/a.png"), 1);
}

TEST_F(ResourceUpdateTest, NewerApplicationStopsTheCheck)
{
    struct Case {
        const char* note;
        bool stops;
    };
    const Case cases[] = {{"2,please update", true}, {"1,same", false}, {"2,", false}, {"2,,text", false}, {"", false}};
    manifest("");
    for (const Case& c : cases) {
        http.route("/velm/new_apk.txt", {200, c.note});
        const auto progress = check().back();
        EXPECT_EQ(progress.newVersionNote.empty(), !c.stops) << c.note;
        EXPECT_EQ(progress.finished, !c.stops) << c.note;
    }
    EXPECT_EQ(http.hits("/velm/assets/res_crc.txt"), 4);
}

// Whatever goes wrong, no bad file is installed, nothing is recorded, and the bundled copy
// stays the one found.
TEST_F(ResourceUpdateTest, BadDownloadsAreNeverInstalledOrRecorded)
{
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
    for (const char* path : {"../evil.txt", "/abs.txt", "a\\b.txt", "x//y.txt", "./z.txt"})
        text += std::string(path) + ",1,5\n";
    manifest(text);
    const auto seen = check();
    ASSERT_TRUE(seen.back().finished);

    EXPECT_EQ(readText(data.file("good.txt")), good);
    EXPECT_EQ(http.hits("/velm/assets/fails.txt"), 2);   // retried once
    for (const char* path : {"fails.txt", "missing.txt", "keep/bundled.png", "crc.txt", "slow.txt"}) {
        EXPECT_FALSE(fs::exists(data.file(path))) << path;
        EXPECT_FALSE(fs::exists(data.file(std::string(path) + ".tmp"))) << path;
    }
    EXPECT_FALSE(fs::exists(fs::path(data.path()).parent_path() / "evil.txt"));
    EXPECT_FALSE(fs::exists("/abs.txt"));
    EXPECT_EQ(http.hits("/velm/assets/../evil.txt"), 0);
    EXPECT_EQ(ve::VeFileUtils::sharedFileUtils()->fullPathForFilename("keep/bundled.png"),
              res.file("keep/bundled.png"));
    const auto local = DownloadMgr::parseManifest(readText(data.file("res_crc.txt")));
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(local.begin()->first, "good.txt");
}

TEST(DownloadMgrText, SizesAndManifestLines)
{
    const std::pair<std::int64_t, const char*> sizes[] = {
        {0, "   0.00"},          {1000, " 1000.00"},          {1001, "  1.00K"},
        {1048576, "1048.58K"},   {1048577, "  1.00M"},        {1073741824, "1024.00M"},
        {std::int64_t(1) << 40, "  1.00T"},
    };
    for (const auto& [n, text] : sizes) EXPECT_EQ(DownloadMgr::formatSize(n), text) << n;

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
    mgr.setStallTimeoutMs(60000);
    ASSERT_TRUE(mgr.checkUpdate());
    ASSERT_TRUE(mgr.isWorking());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    mgr.cancel();
    mgr.waitForWorker();
    // The body would trickle for hours and the stall limit is a minute: ending well inside
    // that minute means the cancel ended the transfer, however loaded the machine is.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_FALSE(fs::exists(data.file("slow.bin")));
}

// No manifest may name a file the client or its stand-in keeps in the writable directory, however
// the path is spelled: the settings with the anonymous id, the install key, the receipts, the
// local manifest, the log with its older lines and the stand-in's world (with its temporary
// file and lock) stay as they were, and nothing of them is even requested.
TEST_F(ResourceUpdateTest, OwnFilesAreNeverDownloadTargets)
{
    const std::string saveXml = "<?xml version=\"1.0\"?>\n<element key=\"anonymousid\" value=\"mine\"/>\n";
    const std::string key(32, 'k'), receipts = "<element key=\"T1\" value=\"cmVjZWlwdA==\"/>\n";
    const std::string good = "a resource";
    data.write("save.xml", saveXml);
    data.write("save.key", key);
    data.write("receipts.xml", receipts);
    data.write("velm.log", std::string("earlier lines\n"));
    data.write("velm.log.1", std::string("older lines\n"));
    data.write("standin.state", std::string("velm_standin state 2\n"));
    data.write("res_crc.txt", std::string(""));
    const std::string evil = "chosen by the server";
    const char* spellings[] = {"save.xml",      "./save.xml",   "SAVE.XML",     "a/../save.xml", "x//../save.xml",
                               "//save.xml",    "save.key",     "Save.Key",     "receipts.xml",  "res_crc.txt",
                               "velm.log",      "save.xml.tmp", "save.xml/x",   "sub/../RES_CRC.TXT",
                               "velm.log.1",    "Velm.Log.1",   "standin.state", "./standin.state",
                               "a/../standin.state", "standin.state/", "standin.state.tmp", "standin.state.lock"};
    std::string text = line("good.txt", good) + "\n";
    for (const char* path : spellings) {
        serve(path, evil);
        text += line(path, evil) + "\n";
    }
    serve("good.txt", good);
    manifest(text);
    const auto progress = check().back();
    ASSERT_TRUE(progress.finished);

    EXPECT_EQ(readText(data.file("good.txt")), good);
    for (const char* path : spellings)   // the manifest itself is fetched once
        EXPECT_EQ(http.hits(std::string("/velm/assets/") + path), std::string(path) == "res_crc.txt") << path;
    EXPECT_EQ(readText(data.file("save.xml")), saveXml);
    EXPECT_EQ(readText(data.file("save.key")), key);
    EXPECT_EQ(readText(data.file("receipts.xml")), receipts);
    EXPECT_EQ(readText(data.file("velm.log")), "earlier lines\n");
    EXPECT_EQ(readText(data.file("velm.log.1")), "older lines\n");
    EXPECT_EQ(readText(data.file("standin.state")), "velm_standin state 2\n");
    EXPECT_EQ(readText(data.file("res_crc.txt")), line("good.txt", good) + "\r\n");
    for (const char* made : {"SAVE.XML", "Save.Key", "save.xml.tmp", "a", "sub", "Velm.Log.1", "standin.state.tmp",
                             "standin.state.lock"})
        EXPECT_FALSE(fs::exists(data.file(made))) << made;
    EXPECT_EQ(logged("refused the manifest path \"./save.xml\": one of the client's own files"), 1);
    EXPECT_EQ(logged("19 more manifest paths refused: one of the client's own files"), 1);
}

// Links planted in the data directory never carry a download past the kept names or out of the
// directory: no folder is made and no file written through one, and a file stands where a
// folder belongs is not written through either.
TEST_F(ResourceUpdateTest, LinksInTheDataDirectoryAreNeverFollowed)
{
    const ve::test::TempDir outside;
    const std::string saveXml = "<element key=\"anonymousid\" value=\"mine\"/>\n";
    data.write("save.xml", saveXml);
    data.write("plain", std::string("a file, no folder"));
    const std::string escaped = "escaped-" + fs::path(data.path()).filename().string() + ".txt";
    fs::create_directory_symlink(".", data.file("lnk"));
    fs::create_directory_symlink("..", data.file("up"));
    fs::create_directory_symlink(outside.path(), data.file("out"));
    fs::create_symlink(outside.file("target.txt"), data.file("named.txt"));
    const std::string evil = "chosen by the server", good = "a resource";
    const char* linked[] = {"lnk/save.xml", "lnk/lnk/res_crc.txt", "lnk/velm.log", "out/x.txt", "out/made/x.txt",
                            "named.txt", "plain/x.txt"};
    std::string text = line("dir/good.txt", good) + "\n" + line("up/" + escaped, evil) + "\n";
    serve("dir/good.txt", good);
    serve("up/" + escaped, evil);
    for (const char* path : linked) {
        serve(path, evil);
        text += line(path, evil) + "\n";
    }
    manifest(text);
    ASSERT_TRUE(check().back().finished);

    EXPECT_EQ(readText(data.file("dir/good.txt")), good);
    for (const char* path : linked)   // fetched, and refused only at its installation
        EXPECT_GE(http.hits(std::string("/velm/assets/") + path), 1) << path;
    EXPECT_EQ(readText(data.file("save.xml")), saveXml);
    EXPECT_FALSE(fs::exists(fs::path(data.path()).parent_path() / escaped));
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_FALSE(fs::exists(data.file("velm.log")));
    EXPECT_TRUE(fs::is_symlink(data.file("named.txt")));
    EXPECT_TRUE(fs::is_regular_file(data.file("plain")));
    const auto local = DownloadMgr::parseManifest(readText(data.file("res_crc.txt")));
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(local.begin()->first, "dir/good.txt");
}

// Each download and the local manifest are written as temporary files renamed into place;
// whatever stands at a temporary name is replaced, never written through. With those names
// linked to the install key (a hard or a symbolic link), a link to nothing or a FIFO there, the
// key keeps its bytes and its mode 0600, nothing is made outside, and the files and the manifest
// are written whole.
TEST_F(ResourceUpdateTest, NothingPlantedAtATemporaryNameIsWrittenThrough)
{
    const std::string key(32, 'k');
    const std::string keyPath = data.write("save.key", key);
    ASSERT_EQ(::chmod(keyPath.c_str(), 0600), 0);
    const ve::test::TempDir outside;
    const std::string nowhere = outside.file("nowhere");
    fs::create_directories(data.file("update"));
    const struct {
        const char* name;
        void (*plant)(const std::string& key, const std::string& nowhere, const std::string& at);
    } planted[] = {
        {"hard", [](const std::string& k, const std::string&, const std::string& at) { fs::create_hard_link(k, at); }},
        {"symbolic", [](const std::string& k, const std::string&, const std::string& at) { fs::create_symlink(k, at); }},
        {"dangling", [](const std::string&, const std::string& n, const std::string& at) { fs::create_symlink(n, at); }},
        {"fifo", [](const std::string&, const std::string&, const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    };
    std::string text;
    std::vector<std::string> written;
    for (const auto& p : planted) {
        SCOPED_TRACE(p.name);
        // This round's files are new; the earlier rounds' are current and stay as they are.
        const std::string top = std::string(p.name) + ".txt", nested = std::string("update/") + p.name + ".txt";
        for (const std::string& name : {top, nested, std::string("res_crc.txt")})
            p.plant(keyPath, nowhere, data.file(name + ".tmp"));
        for (const std::string& name : {top, nested}) {
            serve(name, "bytes of " + name);
            text += line(name, "bytes of " + name) + "\n";
            written.push_back(name);
        }
        manifest(text);
        const auto progress = check().back();
        ASSERT_TRUE(progress.finished);
        EXPECT_EQ(progress.failure, "");

        EXPECT_EQ(readText(keyPath), key);
        struct stat st {};
        ASSERT_EQ(::stat(keyPath.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(st.st_nlink, 1u) << "a planted name is left";
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        for (const std::string& name : written) {
            EXPECT_EQ(readText(data.file(name)), "bytes of " + name);
            ASSERT_EQ(::lstat(data.file(name).c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
            EXPECT_EQ(st.st_mode & 07777, 0644u) << name;
            EXPECT_FALSE(fs::exists(fs::symlink_status(data.file(name + ".tmp")))) << name;
        }
        EXPECT_EQ(DownloadMgr::parseManifest(readText(data.file("res_crc.txt"))).size(), written.size());
        EXPECT_FALSE(fs::exists(fs::symlink_status(data.file("res_crc.txt.tmp"))));
    }
}

// A file installed whose line cannot be recorded is named in the log as other server text is,
// without the line's CR LF.
TEST_F(ResourceUpdateTest, AnUnrecordedLineIsLoggedClean)
{
    const std::string odd = "odd.txt", body = "a resource";
    serve(odd, body);
    manifest(line(odd, body) + "\r\n");
    // The manifest's temporary name is taken by a folder: no manifest can be written.
    fs::create_directory(data.file("res_crc.txt.tmp"));
    ASSERT_TRUE(check().back().finished);
    EXPECT_EQ(readText(data.file(odd)), body);
    EXPECT_EQ(logged("recording odd.txt," + crcOf(body) + "," + std::to_string(body.size()) +
                     " in the local manifest failed: "),
              1);
    std::lock_guard<std::mutex> lock(logMutex);
    for (const std::string& entry : log)
        EXPECT_EQ(entry.find_first_of("\r\n"), std::string::npos) << entry;
}

// run.sh (through its play script) keeps the stand-in's world under a kept name in the data directory.
TEST(KeptFiles, RunShKeepsTheStandinsWorldUnderAKeptName)
{
    const std::string script = readText((fs::path(standin::StandinTables::defaultResDir()).parent_path() / "tools" / "run" / "play.sh").string());
    const std::string flag = "--state \"$data/";
    const size_t at = script.find(flag);
    ASSERT_NE(at, std::string::npos);
    const std::string name = script.substr(at + flag.size(), script.find('"', at + flag.size()) - at - flag.size());
    EXPECT_EQ(name, KeptFiles::STANDIN_STATE);
    EXPECT_STREQ(DownloadMgr::refusalOf(name), "one of the client's own files");
}

// A file the update writes over keeps its mode or a narrower one, never a wider one; new files
// get 0644 and new directories no more than 0755. The local manifest is such a file too.
TEST_F(ResourceUpdateTest, UpdatedFilesNeverWidenTheirMode)
{
    const struct {
        const char* path;
        unsigned before;   // 0: no file there yet
        unsigned after;
    } cases[] = {
        {"private.txt", 0600, 0600}, {"group.txt", 0640, 0640}, {"runnable.txt", 0755, 0644},
        {"open.txt", 0666, 0644},    {"new.txt", 0, 0644},      {"sub/new.txt", 0, 0644},
    };
    std::string local, text;
    for (const auto& c : cases) {
        const std::string now = std::string("new ") + c.path;
        if (c.before) {
            const std::string old = std::string("old ") + c.path;
            data.write(c.path, old);
            ASSERT_EQ(::chmod(data.file(c.path).c_str(), c.before), 0);
            local += line(c.path, old) + "\r\n";
        }
        serve(c.path, now);
        text += line(c.path, now) + "\n";
    }
    data.write("res_crc.txt", local);
    ASSERT_EQ(::chmod(data.file("res_crc.txt").c_str(), 0600), 0);
    manifest(text);
    const auto progress = check().back();
    ASSERT_TRUE(progress.finished);
    ASSERT_EQ(progress.failure, "");

    const auto modeOf = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readText(data.file(c.path)), std::string("new ") + c.path);
        EXPECT_EQ(modeOf(data.file(c.path)), c.after) << c.path;
    }
    EXPECT_EQ(modeOf(data.file("sub")) & ~0755u, 0u);
    EXPECT_EQ(modeOf(data.file("res_crc.txt")), 0600u);
}

// A manifest of thousands of bad lines gives a few log lines and a count per kind of refusal.
TEST_F(ResourceUpdateTest, RefusalsAreCountedNotEachLogged)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "../up" + std::to_string(i) + ".txt,1,5\n" + "Save.xml/" + std::to_string(i) + ",1,5\n";
    manifest(text);
    const auto progress = check().back();
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(logged("refused the manifest path"), 2 * DownloadMgr::REFUSALS_SHOWN);
    EXPECT_EQ(logged("2997 more manifest paths refused: not a plain relative path"), 1);
    EXPECT_EQ(logged("2997 more manifest paths refused: one of the client's own files"), 1);
    EXPECT_LE(logged(""), 2 * DownloadMgr::REFUSALS_SHOWN + 4);
}

// Whatever keeps the manifest from coming, the check ends naming why, and the screen says the
// game goes on with what it has, never that the resources are current.
TEST_F(ResourceUpdateTest, FailedChecksNameTheirFailure)
{
    HttpStandin::Response loop{302, "moved"};
    loop.headers = "Location: /velm/assets/res_crc.txt\r\n";
    HttpStandin::Response silent{200, "1,2,3\n"};
    silent.stallAfter = 0;
    silent.held = true;
    const struct {
        const char* name;
        HttpStandin::Response manifest;
        bool refused;
        const char* failure;
    } cases[] = {
        {"not found", {404, "no such file"}, false, "cannot fetch the resource manifest: HTTP status 404"},
        {"server error", {500, "oops"}, false, "cannot fetch the resource manifest: HTTP status 500"},
        {"redirect loop", loop, false, "cannot fetch the resource manifest: HTTP status 302"},
        {"no answer", silent, false, "cannot fetch the resource manifest: "},
        {"refused", {}, true, "cannot fetch the resource manifest: "},
        {"garbage", {200, "<html><body>Bad gateway</body></html>\n"}, false,
         "the resource manifest is not a list of path,crc,size lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(mgr.setServer("127.0.0.1:" + std::to_string(http.port())));
        if (c.refused) {
            HttpStandin gone;   // its port is closed again when the check starts
            ASSERT_TRUE(gone.start());
            ASSERT_TRUE(mgr.setServer("127.0.0.1:" + std::to_string(gone.port())));
        } else {
            http.route("/velm/assets/res_crc.txt", c.manifest);
        }
        const auto progress = check().back();
        EXPECT_TRUE(progress.finished);
        EXPECT_EQ(progress.failure.rfind(c.failure, 0), 0u) << progress.failure;
        EXPECT_GT(progress.failure.size(), std::string("cannot fetch the resource manifest: ").size());
        const std::string shown = DownloadMgr::statusText(progress);
        EXPECT_EQ(shown.find("resources are current"), std::string::npos) << shown;
        EXPECT_NE(shown.find(progress.failure), std::string::npos) << shown;
        EXPECT_NE(shown.find("going on"), std::string::npos) << shown;
    }
}

// The server list, the version note and the manifest come beside the frame loop: the calls
// return at once and the screen shows the check under way until the answers arrive.
TEST_F(ResourceUpdateTest, NetworkWaitsRunBesideTheFrame)
{
    mgr.setStallTimeoutMs(60000);
    HttpStandin::Response list{200, HttpStandin::serverList(2001, 2002)};
    list.stallAfter = 0;
    list.held = true;
    http.route("/qx/serverlist.xml", list);
    HttpStandin::Response current{200, ""};
    current.stallAfter = 0;
    current.held = true;
    http.route("/velm/assets/res_crc.txt", current);
    XmlServerListMap::instance().clear();

    ASSERT_TRUE(mgr.initialize());
    ASSERT_TRUE(mgr.checkUpdate());   // waits behind the server list
    EXPECT_TRUE(mgr.isWorking());
    EXPECT_FALSE(mgr.checkUpdate());   // one check at a time
    const auto meanwhile = mgr.getProgress();
    EXPECT_TRUE(meanwhile.checking);
    EXPECT_FALSE(meanwhile.finished);
    EXPECT_EQ(DownloadMgr::statusText(meanwhile), "checking for updates...");
    EXPECT_TRUE(XmlServerListMap::instance().getServerList().empty());

    http.release();
    mgr.waitForWorker();
    const auto after = mgr.getProgress();
    EXPECT_FALSE(after.checking);
    EXPECT_TRUE(after.finished);
    EXPECT_EQ(after.failure, "");
    EXPECT_EQ(XmlServerListMap::instance().getServerInfo("S1").port, 2002);
    XmlServerListMap::instance().clear();
}

// At the program's start the server list waits for the first frame: a held start fetches
// nothing, a check asked for meanwhile waits too, and the release fetches the list, then checks.
// Closing before the release fetches nothing at all.
TEST_F(ResourceUpdateTest, AHeldStartWaitsForItsRelease)
{
    http.route("/qx/serverlist.xml", {200, HttpStandin::serverList(2001, 2002)});
    manifest("");
    XmlServerListMap::instance().clear();

    mgr.holdStart();
    ASSERT_TRUE(mgr.initialize());
    ASSERT_TRUE(mgr.checkUpdate());
    EXPECT_TRUE(mgr.isWorking());
    EXPECT_TRUE(mgr.getProgress().checking);
    mgr.waitForWorker();   // none runs yet
    EXPECT_EQ(http.hits("/qx/serverlist.xml"), 0);
    EXPECT_EQ(http.hits("/velm/assets/res_crc.txt"), 0);

    mgr.releaseStart();
    mgr.waitForWorker();
    EXPECT_FALSE(mgr.isWorking());
    EXPECT_EQ(http.hits("/qx/serverlist.xml"), 1);
    EXPECT_EQ(XmlServerListMap::instance().getServerInfo("S1").port, 2002);
    const auto after = mgr.getProgress();
    EXPECT_TRUE(after.finished);
    EXPECT_EQ(after.failure, "");
    EXPECT_EQ(http.hits("/velm/assets/res_crc.txt"), 1);
    XmlServerListMap::instance().clear();

    DownloadMgr closing;
    ASSERT_TRUE(closing.setServer("127.0.0.1:" + std::to_string(http.port())));
    closing.holdStart();
    ASSERT_TRUE(closing.initialize());
    closing.cancel();
    closing.releaseStart();
    closing.waitForWorker();
    EXPECT_FALSE(closing.isWorking());
    EXPECT_EQ(http.hits("/qx/serverlist.xml"), 1);
    EXPECT_EQ(logged("initialize failed"), 0);
}

// A server that trickles a byte now and then never stalls a transfer; the overall time-out,
// which grows with the file's size, still ends it, and nothing is installed.
TEST_F(ResourceUpdateTest, TricklingDownloadRunsIntoTheOverallTimeOut)
{
    const std::string body(200, 't');
    HttpStandin::Response trickle{200, body};
    trickle.trickleMs = 20;   // four seconds for the file
    http.route("/velm/assets/slow.bin", trickle);
    manifest(line("slow.bin", body));
    mgr.setDownloadTimeoutMs(500);
    const auto progress = check().back();
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.failure, "1 files could not be fetched; the next start tries them again");
    EXPECT_FALSE(fs::exists(data.file("slow.bin")));
    EXPECT_EQ(logged("slow.bin failed: Timeout was reached"), 2);
}
