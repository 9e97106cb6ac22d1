// velm as a whole process: bad settings, flags and paths are named before any work starts;
// a good start creates the save file, loads the tables, fetches the server list from a
// loopback update server and draws; failures reach the message box and the game log.
#include "tests/support/TempDir.h"
#include "tools/standin/HttpStandin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ve::test::TempDir;
namespace fs = std::filesystem;

namespace {

struct VelmRun {
    int status = -1;
    std::string out;
    std::string err;
    std::string mapsAtStop;   // the process's /proc/PID/maps when `stopAt` showed
};

std::string sourceDir()
{
    const char* dir = std::getenv("VELM_SOURCE_DIR");
    return dir ? dir : VELM_SOURCE_DIR_DEFAULT;
}

// Runs velm with the arguments and extra environment; as an unprivileged user when asked and
// the test runs as root (permissions do not bind root). With `stopAt`, the run is ended (as
// Ctrl-C does) once its standard output shows that text.
VelmRun runVelm(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, bool unprivileged = false,
                const std::string& stopAt = "")
{
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        setenv("EGL_PLATFORM", "surfaceless", 1);
        if (unprivileged && geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(90);
        }
        std::vector<char*> argv{const_cast<char*>(VELM_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(VELM_BINARY, argv.data());
        _exit(91);
    }
    close(out[1]);
    close(err[1]);
    VelmRun run;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    bool stopped = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 1000) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? run.out : run.err).append(buf, static_cast<size_t>(n));
            }
        }
        if (!stopAt.empty() && !stopped && run.out.find(stopAt) != std::string::npos) {
            std::ifstream maps("/proc/" + std::to_string(child) + "/maps");
            run.mapsAtStop.assign(std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>());
            kill(child, SIGTERM);
            stopped = true;
        }
    }
    if (open > 0) kill(child, SIGKILL);
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string readText(const std::string& path)
{
    const auto bytes = TempDir::read(path);
    return std::string(bytes.begin(), bytes.end());
}

// A copy of the sample resources that a test may break.
std::string copyAssets(const TempDir& dir)
{
    const std::string res = dir.file("res");
    fs::copy(sourceDir() + "/assets", res, fs::copy_options::recursive);
    return res;
}

// Everything an unprivileged child needs to reach.
void openUp(const std::string& path)
{
    for (const auto& entry : fs::recursive_directory_iterator(path))
        chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
    chmod(path.c_str(), 0755);
}

} // namespace

TEST(Startup, BadSettingsAreNamedBeforeAnyWork)
{
    TempDir dir;
    chmod(dir.path().c_str(), 0755);   // reachable by the unprivileged runs
    const std::string assets = sourceDir() + "/assets";
    const std::string data = dir.file("data");
    const std::string file = dir.write("plainfile", std::string("x"));
    const std::string emptyRes = dir.file("emptyres");
    fs::create_directories(emptyRes);
    const std::string readOnly = dir.file("readonly");
    fs::create_directories(readOnly);
    chmod(readOnly.c_str(), 0555);
    const std::string noItemRes = copyAssets(dir);
    fs::remove(noItemRes + "/table/item.csv");
    TempDir lockedDir;
    const std::string lockedRes = copyAssets(lockedDir);
    openUp(lockedDir.path());
    chmod(lockedRes.c_str(), 0755);
    chmod((lockedRes + "/table/item.csv").c_str(), 0000);
    const std::string lockedData = lockedDir.file("data");
    fs::create_directories(lockedData);
    chmod(lockedData.c_str(), 0777);

    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        bool unprivileged;
        std::string message;
    };
    const Case cases[] = {
        {{"--bogus"}, {}, false, "unknown option --bogus"},
        {{"--bogus=1"}, {}, false, "unknown option --bogus"},
        {{"--window=yes"}, {}, false, "--window takes no value"},
        {{"--frames"}, {}, false, "--frames needs a value"},
        {{"--frames=ten"}, {}, false, "--frames wants a whole number"},
        {{"--login-server="}, {}, false, "--login-server is empty"},
        {{"--login-server", ""}, {}, false, "--login-server is empty"},
        {{"--login-server", "1.2.3.4:99999"}, {}, false, "--login-server wants"},
        {{}, {"VELM_LOGIN_SERVER=garbage"}, false, "VELM_LOGIN_SERVER wants a.b.c.d or a.b.c.d:port (port 1 to 65535), not \"garbage\""},
        {{"--update-server=example.com"}, {}, false, "--update-server wants"},
        {{}, {"VELM_UPDATE_SERVER=1.2.3"}, false, "VELM_UPDATE_SERVER wants"},
        {{}, {"VELM_LOGIN_WAIT=soon"}, false, "VELM_LOGIN_WAIT wants seconds from 1 to 86400, not \"soon\""},
        {{}, {"VELM_LOGIN_WAIT=0"}, false, "VELM_LOGIN_WAIT wants seconds from 1 to 86400, not \"0\""},
        {{}, {"VELM_LAUNCHER_PID=12x"}, false, "VELM_LAUNCHER_PID wants a process id (2 or more), not \"12x\""},
        {{}, {"VELM_LAUNCHER_PID=1"}, false, "VELM_LAUNCHER_PID wants a process id"},
        // velm's parent is this test; this test's own parent stands for a launcher that has ended.
        {{}, {"VELM_LAUNCHER_PID=" + std::to_string(getppid())}, false,
         "its launcher (process " + std::to_string(getppid()) + ") is gone"},
        {{"--res-dir", dir.file("nowhere")}, {}, false, "resource directory " + dir.file("nowhere") + " does not exist"},
        {{"--res-dir", emptyRes}, {}, false, "has no table/ folder"},
        {{"--data-dir", file + "/sub"}, {}, false, "data directory " + file + "/sub cannot be created: Not a directory"},
        {{"--data-dir", readOnly}, {}, true, "data directory " + readOnly + " is not writable"},
        {{"--screenshot", dir.file("missing/shot.png")}, {}, false, "cannot write the screenshot " + dir.file("missing/shot.png")},
        {{"--res-dir", noItemRes}, {}, false, "missing table file table/item.csv (or .bin)"},
        {{"--res-dir", lockedRes, "--data-dir", lockedData}, {}, true,
         "cannot read the table file " + lockedRes + "/table/item.csv: Permission denied"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--frames", "1", "--res-dir", assets, "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const VelmRun run = runVelm(args, c.env, c.unprivileged);
        const std::string what = c.args.empty() ? c.env.front() : c.args.front();
        EXPECT_EQ(run.status, 2) << what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << what << ": " << run.err;
        EXPECT_EQ(run.out.find("frames drawn"), std::string::npos) << what;
        EXPECT_FALSE(fs::exists(data + "/save.xml")) << what;
    }
    chmod(readOnly.c_str(), 0755);
}

TEST(Startup, GoodStartFetchesTheServerListAndCreatesTheSaveFile)
{
    TempDir dir;
    standin::HttpStandin http;
    ASSERT_TRUE(http.start());
    http.route("/qx/serverlist.xml", {200, standin::HttpStandin::serverList(2001, 2002)});
    const std::string data = dir.file("data");
    const std::string shot = dir.file("shot.png");
    // The server list and the update check come while frames are drawn; the run ends once the
    // check has (the manifest is missing, which the screen names).
    const VelmRun run = runVelm({"--res-dir=" + sourceDir() + "/assets", "--data-dir=" + data,
                                 "--update-server=127.0.0.1:" + std::to_string(http.port()),
                                 "--login-server=127.0.0.1:2001", "--screenshot=" + shot},
                                {}, false, "velm: update failed");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("velm: checking for updates..."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("velm: update failed (cannot fetch the resource manifest: HTTP status 404); going on"),
              std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" frames drawn"), std::string::npos) << run.out;
    // The check starts with the login form, which is told once, with the frames until it.
    const size_t form = run.out.find("velm: login form drawn at frame ");
    ASSERT_NE(form, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("velm: login form drawn", form + 1), std::string::npos) << run.out;
    unsigned frame = 0, longestFrame = 0;
    double median = 0, longest = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str() + form,
                          "velm: login form drawn at frame %u; frames until then: median %lf ms, longest %lf ms (frame %u)",
                          &frame, &median, &longest, &longestFrame), 4) << run.out;
    EXPECT_GT(frame, 1u);
    EXPECT_GT(median, 0.0);
    EXPECT_GE(longest, median);
    EXPECT_LE(longestFrame, frame);
    EXPECT_EQ(http.hits("/qx/serverlist.xml"), 1);
    EXPECT_TRUE(fs::is_regular_file(shot));
    EXPECT_NE(readText(data + "/save.xml").find("<?xml"), std::string::npos);
    const std::string log = readText(data + "/velm.log");
    EXPECT_NE(log.find("initialize data success."), std::string::npos) << log;
    EXPECT_NE(log.find("server list: 1 game servers"), std::string::npos) << log;
}

// A failing update server is only logged; a broken table copy in the data directory is found
// before the bundled one, stops the start, and its message reaches stderr and the game log.
TEST(Startup, UpdateFailureIsLoggedAndADownloadedTableComesFirst)
{
    TempDir dir;
    standin::HttpStandin http;
    ASSERT_TRUE(http.start());   // no routes: the list answers 404
    const std::string data = dir.file("data");
    const std::string assets = "--res-dir=" + sourceDir() + "/assets";
    const std::string update = "--update-server=127.0.0.1:" + std::to_string(http.port());
    VelmRun run = runVelm({assets, "--data-dir=" + data, update}, {}, false, "velm: update failed");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string log = readText(data + "/velm.log");
    EXPECT_NE(log.find("HTTP status 404"), std::string::npos) << log;
    EXPECT_NE(log.find("get server list failed."), std::string::npos) << log;

    dir.write("data/table/item.csv", std::string("ID,NAME\nint\n"));
    run = runVelm({"--frames=1", assets, "--data-dir=" + data, update});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out.find("frames drawn"), std::string::npos);
    EXPECT_NE(run.err.find("[message]"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot load the static tables"), std::string::npos) << run.err;
    log = readText(data + "/velm.log");
    EXPECT_NE(log.find("[message]"), std::string::npos) << log;
    EXPECT_NE(log.find("[error] cannot load the static tables"), std::string::npos) << log;
}

// An update server that takes no connections (no network, nothing listening) costs no HTTP
// library: the server list and the check fail as the library names such a failure, and
// libcurl with its TLS stacks is never loaded.
TEST(Startup, AnUnreachableUpdateServerLeavesTheHttpLibraryUnloaded)
{
    TempDir dir;
    unsigned short closedPort = 0;
    {
        standin::HttpStandin gone;   // its port is closed again before velm starts
        ASSERT_TRUE(gone.start());
        closedPort = gone.port();
    }
    const std::string data = dir.file("data");
    const VelmRun run = runVelm({"--res-dir=" + sourceDir() + "/assets", "--data-dir=" + data,
                                 "--update-server=127.0.0.1:" + std::to_string(closedPort)},
                                {}, false, "velm: update failed");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("velm: update failed (cannot fetch the resource manifest: Couldn't connect to server)"),
              std::string::npos) << run.out;
    ASSERT_NE(run.mapsAtStop.find("libEGL"), std::string::npos) << run.mapsAtStop;
    EXPECT_EQ(run.mapsAtStop.find("libcurl"), std::string::npos) << run.mapsAtStop;
    const std::string log = readText(data + "/velm.log");
    EXPECT_NE(log.find("get server list failed."), std::string::npos) << log;
}
