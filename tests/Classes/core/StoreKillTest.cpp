// A payment the store charged survives the program's death at every step on its way. A child
// process pays for the 3280 diamonds pack against the loopback stand-in (which lives on in this
// process, as a server outlives a phone) and is killed outright (SIGKILL) at one named step; a
// fresh start on the same data directory then credits the payment exactly once (never, when it
// died before the store had kept the charge), and across the kill and the fresh start the player
// sees one notice of it (the one instant where none is seen is named below). Real store, purchase
// flow, files and sockets throughout.
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/MyObserver.h"
#include "Classes/core/Purchase.h"
#include "Classes/core/Screens.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/ChargeTable.h"
#include "cscommon/table/UITextTable.h"
#include "platform/base/Steps.h"
#include "tests/Classes/net/NetFixture.h"
#include "tests/support/TempDir.h"
#include "tools/standin/ReceiptDigest.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sys/wait.h>

namespace {

constexpr int kPack = 4;   // the 3280 diamonds pack
constexpr uint16_t kChargeReceiptId = 79;
constexpr int kPackRmb = 328;   // what one credit of it adds to the player's charge total
const char* const kCredited = "Paid:3280_diamonds";

// Where the paying child is killed: at the `pass`th passing of `step` (for a file's write, of
// that file), at once or once the frame that passed it has been drawn.
struct KillPoint {
    const char* name;
    const char* step;
    const char* file;
    int pass;
    bool afterFrame;
    bool serverTookIt;   // the stand-in has the receipt by the time the child dies
    int freshSends;      // receipts the fresh start sends
    int seen;            // notices of the payment the player sees, before the kill and after
    bool charged = true; // the store had kept the charge: it is credited once, else never
};

std::ostream& operator<<(std::ostream& out, const KillPoint& k) { return out << k.name; }

// The order of a payment's steps, each a kill point.
const KillPoint kKillPoints[] = {
    // The charge's write not renamed into place: nothing was charged, nothing is credited.
    {"inside_the_charges_write", "file: temporary written", LocalStore::QUEUE_FILE, 1, false, false, 0, 0, false},
    {"charge_kept", "store: payment kept", nullptr, 1, false, false, 1, 1},
    {"pack_kept", "store: product kept", nullptr, 1, false, false, 1, 1},
    {"inside_the_receipts_write", "file: temporary written", MyObserver::RECEIPT_FILE, 1, false, false, 1, 1},
    {"receipt_kept", "store: receipt kept", nullptr, 1, false, false, 1, 1},
    {"receipt_sent", "store: receipt sent", nullptr, 1, false, true, 1, 1},
    {"answer_kept", "store: answer kept", nullptr, 1, false, true, 1, 1},
    // The shop has shown the result in this frame, which is never drawn: told again after.
    {"inside_the_finishs_write", "file: temporary written", LocalStore::QUEUE_FILE, 2, false, true, 1, 1},
    // The one instant with no notice: the finish written, the frame that shows the result not
    // drawn yet. The payment is credited all the same.
    {"finished_before_its_frame_is_drawn", "store: payment finished", nullptr, 1, false, true, 0, 0},
    {"finished", "store: payment finished", nullptr, 1, true, true, 0, 1},
};

// The child's target, for a watcher that is a plain function.
struct Target {
    KillPoint point{};
    int passes = 0;
    bool reached = false;
};
Target g_target;

void killAtTarget(std::string_view step, std::string_view detail)
{
    const KillPoint& k = g_target.point;
    if (step != k.step)
        return;
    if (k.file) {
        const std::string ending = std::string("/") + k.file;
        if (detail.size() < ending.size() || detail.substr(detail.size() - ending.size()) != ending)
            return;
    }
    if (++g_target.passes != k.pass)
        return;
    if (k.afterFrame)
        g_target.reached = true;
    else
        std::raise(SIGKILL);
}

// How the child ended when it was not killed.
enum ChildExit { kLoginFailed = 10, kNotAttached = 11, kStepNeverPassed = 12 };

void writeLine(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) < 0) {
        // Nothing to do: the parent reads what came through.
    }
}

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int countLines(const std::string& text, const std::string& line)
{
    int n = 0;
    for (size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1))
        n += at == 0 || text[at - 1] == '\n';
    return n;
}

std::map<std::string, std::string> keptIn(const std::string& path)
{
    XmlMap file;
    EXPECT_TRUE(file.open(path, true)) << path;
    return file.pairs();
}

class StoreKill : public NetFixture, public ::testing::WithParamInterface<KillPoint> {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        script->setNickname("Ada");
        std::string error;
        ASSERT_TRUE(script->keepStateIn(serverDir.file("standin.state"), error)) << error;
        ASSERT_TRUE(ChargeTable::instance()->loadDataCsv(
            "CHARGEID,POSITION,RMB,DIAMOND,LISTNAME,ICON,LISTDES,TYPE,REALDIAMOND,DIAMOND1,LISTDES1\n"
            "int,int,int,int,string,string,string,int,int,int,string\ncharge:store_kill\n"
            "928380091,5,328,3280,3280_diamonds,nil,nil,1,3608,328,nil\n"));
        ASSERT_TRUE(UITextTable::instance()->loadDataCsv(
            "ID,SCRIPT\nstring,string\nuitext:store_kill\nchong_zhi_cheng_gong,Paid\n"
            "chong_zhi_wei_que_ren,Not_confirmed\nchong_zhi_cheng_gong_zuan_shi,Paid:%d_diamonds\n"));
        screens::showSysTipText.set([this](const std::string& text) { notices.push_back(text); });
        GameLogLayer::setSink([this](const std::string& line) { gameLog.push_back(line); });
    }
    void TearDown() override
    {
        ve::platform::watchSteps(nullptr);
        screens::showSysTipText.reset();
        GameLogLayer::setSink(nullptr);
        ChargeTable::instance()->clearForTests();
        UITextTable::instance()->clearForTests();
        if (HasFailure()) {
            std::fprintf(stderr, "the paying child's log:\n%s", readText(childLog()).c_str());
            for (const std::string& line : gameLog)
                std::fprintf(stderr, "fresh start: %s\n", line.c_str());
        }
        NetFixture::TearDown();
    }

    std::string dataDir() const { return data.path() + "/"; }
    std::string childLog() const { return serverDir.file("child.log"); }

    standin::StandinState world() const
    {
        standin::StandinState state;
        std::string error;
        EXPECT_TRUE(standin::readStateFile(serverDir.file("standin.state"), state, error)) << error;
        return state;
    }

    size_t receiptRequests() const
    {
        const auto all = requests(Port::Game);
        return static_cast<size_t>(
            std::count_if(all.begin(), all.end(), [](const standin::Request& r) { return r.id == kChargeReceiptId; }));
    }

    static void sellThePack(LocalStore& store) { store.setCatalogue({{MyObserver::PRODUCTS[kPack], kPackRmb}}); }

    // The paying program: logs in, presses the pack, plays frames (with the shop's check of its
    // result) until it is killed. Never returns.
    [[noreturn]] void payAndDie(const KillPoint& point)
    {
        const int log = ::open(childLog().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        GameLogLayer::setSink([log](const std::string& line) { writeLine(log, line); });
        net::setLogSink([log](const std::string& line) { writeLine(log, "[net] " + line); });
        std::vector<std::string> shown;   // in the frame being built
        screens::showSysTipText.set([&shown](const std::string& text) { shown.push_back(text); });
        if (!loginAnonymously())
            ::_exit(kLoginFailed);
        LocalStore store;
        sellThePack(store);
        store.keepQueueIn(dataDir());
        MyObserver observer;
        if (!observer.attach(store, dataDir()))
            ::_exit(kNotAttached);
        g_target = Target{point};
        ve::platform::watchSteps(killAtTarget);
        observer.buy(kPack);
        Purchase& purchase = Purchase::instance();
        for (int frame = 0; frame < 5000; ++frame) {
            LogicFrame::instance().update(kFrame);
            // The diamond shop's check, five times a second: once its request is answered, the
            // result is shown and the purchase told so.
            if (frame % 12 == 11 && purchase.getState() == 1 && !purchase.isConfirming() &&
                !WaitRequestLayer::isWaiting(static_cast<unsigned short>(purchase.getRequestSeq()))) {
                const int result = PlayerModule::instance().fetchChargeResult();
                shown.push_back(result == 1 ? kCredited : "shop result " + std::to_string(result));
                purchase.setState(2);
            }
            // The frame is drawn: what it shows is seen.
            for (const std::string& text : shown)
                writeLine(log, "seen: " + text);
            shown.clear();
            if (g_target.reached)
                std::raise(SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::_exit(kStepNeverPassed);
    }

    // Waits for the child's end (a bound, so that a hung child fails rather than hangs): true
    // when it was killed.
    static ::testing::AssertionResult killed(pid_t child)
    {
        int status = 0;
        for (int i = 0; i < 60000; ++i) {
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child) {
                if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                    return ::testing::AssertionSuccess();
                if (WIFEXITED(status))
                    return ::testing::AssertionFailure()
                           << "the child ended with status " << WEXITSTATUS(status) << " (" << kLoginFailed
                           << ": no login, " << kNotAttached << ": no store, " << kStepNeverPassed
                           << ": the step was never passed)";
                return ::testing::AssertionFailure() << "the child ended by signal " << WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return ::testing::AssertionFailure() << "the child did not end within a minute";
    }

    ve::test::TempDir data;
    ve::test::TempDir serverDir;
    std::vector<std::string> notices;
    std::vector<std::string> gameLog;
};

} // namespace

TEST_P(StoreKill, AFreshStartCreditsThePaymentOnceAndTellsItOnce)
{
    const KillPoint& point = GetParam();
    const standin::StandinState before = world();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        payAndDie(point);
    ASSERT_TRUE(killed(child));
    const std::string childLines = readText(childLog());
    std::smatch id;
    ASSERT_TRUE(std::regex_search(childLines, id, std::regex("store: (T[0-9a-f]{32}) purchasing")));
    const std::string transaction = id[1];
    if (point.serverTookIt)
        ASSERT_TRUE(server->waitFor(Port::Game, [](const auto& r) {
            return std::any_of(r.begin(), r.end(), [](const standin::Request& q) { return q.id == kChargeReceiptId; });
        }));
    else
        EXPECT_EQ(receiptRequests(), 0u) << "the receipt left before the step it was killed at";
    const size_t sentBefore = receiptRequests();

    // The fresh start: a new store and purchase flow on the same files, logged in again.
    LocalStore store;
    sellThePack(store);
    ASSERT_TRUE(store.keepQueueIn(dataDir()));
    auto observer = std::make_unique<MyObserver>();
    ASSERT_TRUE(observer->attach(store, dataDir()));
    ASSERT_TRUE(loginAnonymously());
    ASSERT_TRUE(pumpUntil([&] {
        return store.charged().empty() && observer->pendingReceipts() == 0 &&
               WaitRequestLayer::current()->pending().empty();
    })) << store.charged().size() << " payments still held, " << observer->pendingReceipts() << " receipts kept";
    for (int i = 0; i < 30; ++i) LogicFrame::instance().update(kFrame);
    observer.reset();

    // Credited exactly once (one more credited receipt, this payment's, and one pack's charge),
    // or, never charged, not at all.
    const standin::StandinState after = world();
    const int credits = point.charged ? 1 : 0;
    std::string digest, error;
    ASSERT_TRUE(standin::receiptDigest(LocalStore::receiptOf(transaction, MyObserver::PRODUCTS[kPack]), digest, error));
    EXPECT_EQ(after.world.receipts.size(), before.world.receipts.size() + credits);
    EXPECT_EQ(std::count(after.world.receipts.begin(), after.world.receipts.end(), digest), credits);
    EXPECT_EQ(after.world.db.chargermb() - before.world.db.chargermb(), kPackRmb * credits);
    EXPECT_EQ(after.world.db.moneydiamond() - before.world.db.moneydiamond(), 3608 * credits);
    if (!point.charged)
        EXPECT_EQ(childLines.find("store: " + transaction + " purchased"), std::string::npos) << "told before it was kept";
    EXPECT_EQ(receiptRequests() - sentBefore, static_cast<size_t>(point.freshSends));

    // Told once, over the kill and the fresh start.
    const int seen = countLines(childLines, std::string("seen: ") + kCredited) +
                     static_cast<int>(std::count(notices.begin(), notices.end(), std::string(kCredited)));
    EXPECT_EQ(seen, point.seen) << "notices seen before the kill: " << countLines(childLines, std::string("seen: ") + kCredited);

    // Nothing of it is kept any more.
    EXPECT_TRUE(keptIn(data.file(MyObserver::RECEIPT_FILE)).empty());
    EXPECT_TRUE(keptIn(data.file(MyObserver::PRODUCT_FILE)).empty());
    EXPECT_TRUE(keptIn(data.file(LocalStore::QUEUE_FILE)).empty());
}

INSTANTIATE_TEST_SUITE_P(EveryStep, StoreKill, ::testing::ValuesIn(kKillPoints),
                         [](const ::testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.name); });
