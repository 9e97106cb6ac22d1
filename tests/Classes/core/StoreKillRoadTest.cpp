// A diamond payment killed at 0 to 200 ms after the player's press, through the game's own road:
// velm_script plays the game headless (the player's taps on the login screen, the shop and the
// 3280 pack), its stand-in in the same process keeping its world in a file, and the process is
// killed outright (SIGKILL) that long after the press, by the wall clock; both die together, as
// the stand-in answers nothing it has not written down first. The next launch, on the same data
// directory and world, is the fresh start: it tells each payment the last one left unfinished
// (a notice per payment, which its script waits for and closes; one whose result a presented
// frame showed before the kill cut its finish short is told again) and presses the pack again.
// After 21 kills every payment the store charged is credited exactly once, and none it never
// charged.
#include "Classes/core/Store.h"
#include "Classes/core/XmlMap.h"
#include "tests/support/TempDir.h"
#include "tools/standin/ReceiptDigest.h"
#include "tools/standin/StandinState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kProduct = "com.korvane.velm3280DMs";
constexpr int kPackRmb = 328;
const std::string kNbsp = "\xc2\xa0";   // the table texts space their words so
// The notice of a payment answered after a login, and the pack's row in the shop.
const std::string kNotice = "Payment" + kNbsp + "complete:" + kNbsp + "the" + kNbsp + "3280" + kNbsp + "diamonds" +
                            kNbsp + "pack!";
const std::string kPackRow = "3280" + kNbsp + "diamonds";
// What the game logs as the press reaches the store.
const std::string kPressed = "store: asking for product 4";

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::set<std::string> matches(const std::string& text, const std::regex& pattern)
{
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.insert((*it)[1]);
    return found;
}

const std::regex kTransaction("^(T[0-9a-f]{32})");

// The transactions a kept file names by its keys (a receipt's key may carry "~N").
std::set<std::string> transactionsIn(const std::string& path)
{
    XmlMap file;
    EXPECT_TRUE(file.open(path, true)) << path;
    std::set<std::string> ids;
    std::smatch id;
    for (const auto& [key, value] : file.pairs())
        if (std::regex_search(key, id, kTransaction))
            ids.insert(id[1]);
    return ids;
}

class StoreKillRoad : public ::testing::Test {
protected:
    std::string dataDir() const { return dir.file("data"); }
    std::string outOf(int launch) const { return dir.file("launch_" + std::to_string(launch)); }

    // One launch's script: the remembered guest logs in, closes the `notices` payment notices a
    // fresh start owes, and (with `pay`) presses the pack in the shop and plays on until killed.
    static std::string script(bool first, int notices, bool pay)
    {
        std::string s = first ? "standin nickname Ada\n" : "";
        s += "wait screen LoginLayer\nwait widget btn_anony within 15\ntap btn_anony\nwait widget btn_enter\n"
             "tap btn_enter\nwait screen MainMapLayer within 20\n";
        if (first)
            s += "wait node QianDaoUILayer\ntap button_qiandao\ntap Button_queding_1\nwait no node QianDaoUILayer\n";
        for (int i = 0; i < notices; ++i)
            s += "wait tip text \"" + kNotice + "\" within 20\ntap uitext que_ding\n";
        s += "wait no tip\n";
        if (pay)
            s += "tap btn_buyDiamond\nwait widget ListView_buy\ntap text \"" + kPackRow + "\"\nidle 60\n";
        else
            s += "idle 0.5\nexpect no tip\n";
        return s;
    }

    pid_t start(int launch, const std::string& text) const
    {
        const std::string out = outOf(launch);
        std::filesystem::create_directories(out);
        std::filesystem::create_directories(dir.file("tmp"));
        const std::string run = out + "/launch.run";
        writeText(run, text);
        const std::string output = out + "/output.txt";
        const std::string data = dataDir(), state = dir.file("standin.state"), tmp = dir.file("tmp");
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0)
                ::_exit(126);
            // What a killed run leaves of its temporary folder stays in this test's directory.
            ::setenv("TMPDIR", tmp.c_str(), 1);
            ::execl(VELM_SCRIPT_BINARY, VELM_SCRIPT_BINARY, "--out", out.c_str(), "--data-dir", data.c_str(),
                    "--standin-state", state.c_str(), run.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return child;
    }

    // Its end, with a bound: the exit status, or 128 and the signal.
    static int ended(pid_t child, std::chrono::seconds bound = std::chrono::seconds(240))
    {
        const auto deadline = Clock::now() + bound;
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) != child) {
            if (Clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Waits until launch `launch` logs the press (true), or ends first (false, its status kept).
    bool awaitPress(int launch, pid_t child, int& status) const
    {
        const std::string log = outOf(launch) + "/velm.log";
        const auto deadline = Clock::now() + std::chrono::seconds(240);
        size_t read = 0;
        std::string seen;
        while (Clock::now() < deadline) {
            std::ifstream in(log);
            if (in && in.seekg(static_cast<std::streamoff>(read))) {
                const std::string more((std::istreambuf_iterator<char>(in)), {});
                read += more.size();
                seen += more;
                if (seen.find(kPressed) != std::string::npos)
                    return true;
            }
            int s = 0;
            if (::waitpid(child, &s, WNOHANG) == child) {
                status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        status = -1;
        return false;
    }

    std::string report(int launch) const
    {
        return "launch " + std::to_string(launch) + ":\n" + readText(outOf(launch) + "/output.txt") + "\nits log:\n" +
               readText(outOf(launch) + "/velm.log");
    }

    ve::test::TempDir dir;
};

} // namespace

TEST_F(StoreKillRoad, EveryPaymentChargedBeforeAKillIsCreditedOnce)
{
    const std::regex purchased("store: (T[0-9a-f]{32}) purchased");
    const std::regex asked("store: (T[0-9a-f]{32}) purchasing");
    std::set<std::string> charged, pressed;
    int owed = 0;   // notices the next launch owes: a payment the last one left unfinished
    int launch = 1;
    for (int ms = 0; ms <= 200; ms += 10, ++launch) {
        SCOPED_TRACE("killed " + std::to_string(ms) + " ms after the press");
        // The first launch makes the player and takes the day's sign-in prize.
        const pid_t game = start(launch, script(launch == 1, owed, true));
        int status = 0;
        ASSERT_TRUE(awaitPress(launch, game, status)) << "it ended (" << status << ") before the press\n" << report(launch);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(game, SIGKILL);
        ASSERT_EQ(ended(game), 128 + SIGKILL) << "it ended before it was killed\n" << report(launch);

        // Charged: told purchased (only after the store kept it), or kept by the store now.
        const std::string log = readText(outOf(launch) + "/velm.log");
        const std::set<std::string> queue = transactionsIn(dataDir() + "/" + LocalStore::QUEUE_FILE);
        for (const auto& ids : {matches(log, purchased), queue})
            charged.insert(ids.begin(), ids.end());
        const std::set<std::string> newly = matches(log, asked);
        pressed.insert(newly.begin(), newly.end());
        // A payment still held is told at the next start, and so is a receipt still kept.
        std::set<std::string> held = queue;
        const std::set<std::string> receipts = transactionsIn(dataDir() + "/receipts.xml");
        held.insert(receipts.begin(), receipts.end());
        owed = static_cast<int>(held.size());
        // Where the kill landed, for the log of the run.
        const std::string id = newly.empty() ? std::string() : *newly.begin();
        const auto reached = [&](const std::string& what) {
            return !id.empty() && log.find("store: " + id + " " + what) != std::string::npos;
        };
        std::printf("killed %3d ms after the press: %s\n", ms,
                    id.empty()                 ? "before the payment began"
                    : !charged.count(id)       ? "before the charge was kept"
                    : reached("shown; finished") ? "after a frame showed the result and the payment was finished"
                    : reached("told;")         ? "after the player was told, before the payment was finished"
                    : reached("answered")      ? "after the answer, before the player was told"
                    : receipts.count(id)       ? "after the receipt was kept, before its answer"
                                               : "after the charge was kept, before the receipt was");
    }
    const pid_t last = start(launch, script(false, owed, false));
    ASSERT_EQ(ended(last), 0) << report(launch);
    charged.merge(matches(readText(outOf(launch) + "/velm.log"), purchased));

    EXPECT_TRUE(transactionsIn(dataDir() + "/" + LocalStore::QUEUE_FILE).empty());
    EXPECT_TRUE(transactionsIn(dataDir() + "/receipts.xml").empty());
    standin::StandinState world;
    std::string error;
    ASSERT_TRUE(standin::readStateFile(dir.file("standin.state"), world, error)) << error;
    EXPECT_GT(charged.size(), 0u);
    EXPECT_EQ(world.world.db.chargermb(), kPackRmb * static_cast<int>(charged.size()))
        << charged.size() << " payments charged of " << pressed.size() << " pressed";
    EXPECT_EQ(world.world.receipts.size(), charged.size());
    for (const std::string& id : pressed) {
        std::string digest;
        ASSERT_TRUE(standin::receiptDigest(LocalStore::receiptOf(id, kProduct), digest, error)) << error;
        const bool credited =
            std::find(world.world.receipts.begin(), world.world.receipts.end(), digest) != world.world.receipts.end();
        EXPECT_EQ(credited, charged.count(id) == 1) << id << (credited ? " credited, never charged" : " charged, never credited");
    }
}
