// A payment the store charged survives the program's death at every step on its way. A paying
// program buys the 3280 diamonds pack against the loopback stand-in (which lives on in this
// process, as a server outlives a phone) and is killed outright (SIGKILL) at one named step; a
// fresh start on the same data directory then credits the payment exactly once (never, when it
// died before the store had kept the charge), and across the kill and the fresh start the player
// sees its result on a presented frame: once, or twice where it died between that frame and the
// finish. A start that tells the payments an earlier launch left, keeping them all with one
// write of each file, is killed at each step of that telling the same way: the next start
// credits each of them once. Real store, purchase flow, files, sockets and GL drawing throughout.
//
// The paying program is this binary started afresh (not a fork of this process, whose GL driver
// threads a fork would leave behind): the environment below runs it in place of the tests.
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LoginServerAddress.h"
#include "Classes/core/MyObserver.h"
#include "Classes/core/Purchase.h"
#include "Classes/core/Screens.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/ChargeTable.h"
#include "cscommon/table/UITextTable.h"
#include "engine/support/base64.h"
#include "platform/base/Steps.h"
#include "tests/Classes/core/StoreStage.h"
#include "tests/Classes/net/NetFixture.h"
#include "tests/support/TempDir.h"
#include "tools/standin/ReceiptDigest.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

constexpr int kPack = 4;   // the 3280 diamonds pack
constexpr uint16_t kChargeReceiptId = 79;
constexpr int kPackRmb = 328;   // what one credit of it adds to the player's charge total
const char* const kCredited = "Paid:3280_diamonds";

// Where the paying program is killed: at the `pass`th passing of `step` (for a file's write, of
// that file).
struct KillPoint {
    const char* name;
    const char* step;
    const char* file;
    int pass;
    bool serverTookIt;   // the stand-in has the receipt by the time the program dies
    int freshSends;      // receipts the fresh start sends
    int seen;            // presented frames showing the payment's result, before the kill and after
    bool charged = true; // the store had kept the charge: it is credited once, else never
};

std::ostream& operator<<(std::ostream& out, const KillPoint& k) { return out << k.name; }

// The order of a payment's steps, each a kill point.
const KillPoint kKillPoints[] = {
    // The charge's write not renamed into place: nothing was charged, nothing is credited.
    {"inside_the_charges_write", "file: temporary written", LocalStore::QUEUE_FILE, 1, false, 0, 0, false},
    {"charge_kept", "store: payment kept", nullptr, 1, false, 1, 1},
    {"pack_kept", "store: product kept", nullptr, 1, false, 1, 1},
    {"inside_the_receipts_write", "file: temporary written", MyObserver::RECEIPT_FILE, 1, false, 1, 1},
    {"receipt_kept", "store: receipt kept", nullptr, 1, false, 1, 1},
    {"receipt_sent", "store: receipt sent", nullptr, 1, true, 1, 1},
    {"answer_kept", "store: answer kept", nullptr, 1, true, 1, 1},
    // The shop has put the result on stage in a frame that is never presented: told again after.
    {"told_before_its_frame_is_presented", "store: player told", nullptr, 1, true, 1, 1},
    // The frame showing the result was presented, and the finish's write is cut short: told
    // again after, so it is seen twice (better than never).
    {"inside_the_finishs_write", "file: temporary written", LocalStore::QUEUE_FILE, 2, true, 1, 2},
    // Finished, after the frame: seen once, nothing told again.
    {"finished", "store: payment finished", nullptr, 1, true, 0, 1},
};

// A start that tells the payments an earlier launch left (kQueued of the pack, each charged and
// none kept beside a receipt yet), logged in, so that it sends each as it tells it: killed at each
// step of that telling, which keeps every receipt and pack with one write of each file.
constexpr int kQueued = 5;
const KillPoint kTellingKillPoints[] = {
    {"inside_the_packs_write", "file: temporary written", MyObserver::PRODUCT_FILE, 1, false, kQueued, kQueued},
    {"inside_the_receipts_write", "file: temporary written", MyObserver::RECEIPT_FILE, 1, false, kQueued, kQueued},
    {"receipts_kept", "store: receipt kept", nullptr, 1, false, kQueued, kQueued},
    {"first_receipt_sent", "store: receipt sent", nullptr, 1, true, kQueued, kQueued},
    {"last_receipt_sent", "store: receipt sent", nullptr, kQueued, true, kQueued, kQueued},
};

// The transaction ids of the payments a telling start finds in its queue.
std::string queuedId(int i)
{
    char id[40];
    std::snprintf(id, sizeof id, "T%032x", 0xbeef00 + i);
    return id;
}

// The paying program's target, for a watcher that is a plain function.
struct Target {
    KillPoint point{};
    int passes = 0;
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
    if (++g_target.passes == k.pass)
        std::raise(SIGKILL);
}

// How the paying program ended when it was not killed.
enum PayerExit { kLoginFailed = 10, kNotAttached = 11, kStepNeverPassed = 12, kNoSetUp = 13, kNoStage = 14 };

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

// The pack's charge row and the payment notices, in the paying program and the fresh start.
bool loadPaymentTables()
{
    return ChargeTable::instance()->loadDataCsv(
               "CHARGEID,POSITION,RMB,DIAMOND,LISTNAME,ICON,LISTDES,TYPE,REALDIAMOND,DIAMOND1,LISTDES1\n"
               "int,int,int,int,string,string,string,int,int,int,string\ncharge:store_kill\n"
               "928380091,5,328,3280,3280_diamonds,nil,nil,1,3608,328,nil\n") &&
           UITextTable::instance()->loadDataCsv(
               "ID,SCRIPT\nstring,string\nuitext:store_kill\nchong_zhi_cheng_gong,Paid\n"
               "chong_zhi_wei_que_ren,Not_confirmed\nchong_zhi_cheng_gong_zuan_shi,Paid:%d_diamonds\n");
}

std::string base64Of(const std::string& bytes)
{
    return ve::base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void sellThePack(LocalStore& store) { store.setCatalogue({{MyObserver::PRODUCTS[kPack], kPackRmb}}); }

// What the paying program is told, one a line, in this variable of its environment.
constexpr const char* kPayerVariable = "VELM_STORE_KILL_PAYER";

struct PayerArgs {
    size_t point = 0;   // in kKillPoints, or kTellingKillPoints when telling
    bool telling = false;
    uint16_t loginPort = 0, gamePort = 0;
    std::string dataDir, saveDir, log;

    std::string encoded() const
    {
        return std::to_string(point) + "\n" + std::to_string(loginPort) + "\n" + std::to_string(gamePort) + "\n" +
               dataDir + "\n" + saveDir + "\n" + log + "\n" + (telling ? "telling" : "paying");
    }
    static bool decode(const std::string& text, PayerArgs& args)
    {
        std::istringstream in(text);
        std::string point, login, game, mode;
        if (!std::getline(in, point) || !std::getline(in, login) || !std::getline(in, game) ||
            !std::getline(in, args.dataDir) || !std::getline(in, args.saveDir) || !std::getline(in, args.log) ||
            !std::getline(in, mode))
            return false;
        args.telling = mode == "telling";
        args.point = std::stoul(point);
        args.loginPort = static_cast<uint16_t>(std::stoul(login));
        args.gamePort = static_cast<uint16_t>(std::stoul(game));
        return args.point < (args.telling ? std::size(kTellingKillPoints) : std::size(kKillPoints));
    }
};

// Runs frames until the condition holds, within a bound.
bool playUntil(StoreStage& stage, const std::function<bool()>& done)
{
    for (int frame = 0; frame < 5000; ++frame) {
        LogicFrame::instance().update(1.0f / 60.0f);
        stage.frame();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The paying program: set up as this binary's tests set up the game core, it logs in, presses
// the pack, and plays frames (with the shop's check of its result) until it is killed. Its log
// names each notice seen, as the frame showing it is presented. Never returns.
[[noreturn]] void payAndDie(const PayerArgs& args)
{
    const int log = ::open(args.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    GameLogLayer::setSink([log](const std::string& line) { writeLine(log, line); });
    net::setLogSink([log](const std::string& line) { writeLine(log, "[net] " + line); });
    XmlServerListMap& servers = XmlServerListMap::instance();
    if (!SaveData::instance().initIn(args.saveDir) || !loadPaymentTables() ||
        !servers.parse("<?xml version=\"1.0\"?>\n<s name=\"standin\" distid=\"7\" gameserver=\"127.0.0.1:1\" "
                       "status=\"11\"/>\n") ||
        !LogicFrame::instance().initialize() ||
        !LoginServerAddress::instance().set("127.0.0.1:" + std::to_string(args.loginPort)))
        ::_exit(kNoSetUp);
    SaveData::instance().setStringValue(LoginModule::KEY_GAME_SERVER, "standin");
    StoreStage stage;
    if (!stage.error().empty())
        ::_exit(kNoStage);
    stage.onSeen = [log](const std::string& text) { writeLine(log, "seen: " + text); };
    screens::showSysTipText.set([&stage](const std::string& text) { stage.show(text); });
    WaitRequestLayer waits;
    XmlServerListMap::ServerInfo game;
    game.name = "standin";
    game.open = true;
    game.distId = 7;
    game.host = "127.0.0.1";
    game.port = args.gamePort;
    if (!LoginModule::instance().beginAnonymousLogin(game) || !playUntil(stage, [] {
            return LoginModule::instance().getWaitState() == LoginModule::WAIT_LOGGED_IN &&
                   LogicPlayer::instance().getSyncDataFlushOver() == 1 &&
                   WaitRequestLayer::current()->pending().empty();
        }))
        ::_exit(kLoginFailed);
    LocalStore store;
    sellThePack(store);
    store.keepQueueIn(args.dataDir);
    MyObserver observer;
    if (args.telling) {
        // Killed while it attaches, as it tells the queue; not killed, the step never came.
        g_target = Target{kTellingKillPoints[args.point]};
        ve::platform::watchSteps(killAtTarget);
        observer.attach(store, args.dataDir);
        ::_exit(kStepNeverPassed);
    }
    if (!observer.attach(store, args.dataDir))
        ::_exit(kNotAttached);
    g_target = Target{kKillPoints[args.point]};
    ve::platform::watchSteps(killAtTarget);
    observer.buy(kPack);
    Purchase& purchase = Purchase::instance();
    int frame = 0;
    playUntil(stage, [&] {
        // The diamond shop's check, five times a second: once its request is answered, the
        // result is put on stage and the purchase told it was shown.
        if (++frame % 12 == 0 && purchase.getState() == 1 && !purchase.isConfirming() &&
            !WaitRequestLayer::isWaiting(static_cast<unsigned short>(purchase.getRequestSeq()))) {
            const int result = PlayerModule::instance().fetchChargeResult();
            stage.show(result == 1 ? kCredited : "shop result " + std::to_string(result));
            purchase.setState(2);
        }
        return false;
    });
    ::_exit(kStepNeverPassed);
}

// Runs the paying program in place of the tests when this binary was started as one.
class PayingProgram : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* text = std::getenv(kPayerVariable);
        if (!text)
            return;
        PayerArgs args;
        if (!PayerArgs::decode(text, args))
            ::_exit(kNoSetUp);
        payAndDie(args);
    }
};
// GoogleTest owns it.
::testing::Environment* const kPayingProgram =
    ::testing::AddGlobalTestEnvironment(std::make_unique<PayingProgram>().release());

class StoreKill : public NetFixture, public ::testing::WithParamInterface<KillPoint> {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        ASSERT_TRUE(stage.error().empty()) << stage.error();
        script->setNickname("Ada");
        std::string error;
        ASSERT_TRUE(script->keepStateIn(serverDir.file("standin.state"), error)) << error;
        ASSERT_TRUE(loadPaymentTables());
        screens::showSysTipText.set([this](const std::string& text) { stage.show(text); });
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
            std::fprintf(stderr, "the paying program's output:\n%s", readText(serverDir.file("payer.out")).c_str());
            std::fprintf(stderr, "its log:\n%s", readText(payerLog()).c_str());
            for (const std::string& line : gameLog)
                std::fprintf(stderr, "fresh start: %s\n", line.c_str());
        }
        NetFixture::TearDown();
    }

    std::string dataDir() const { return data.path() + "/"; }
    std::string payerLog() const { return serverDir.file("payer.log"); }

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

    // Starts this binary as the paying program, killed at kKillPoints[point] (as a telling start,
    // at kTellingKillPoints[point]), on this test's stand-in and data directory, with a save file
    // of its own; its output to payer.out.
    pid_t startPayer(size_t point, bool telling = false) const
    {
        PayerArgs args;
        args.point = point;
        args.telling = telling;
        args.loginPort = port(Port::Login);
        args.gamePort = port(Port::Game);
        args.dataDir = dataDir();
        args.saveDir = serverDir.file("payer_save") + "/";
        args.log = payerLog();
        if (::mkdir(args.saveDir.c_str(), 0700) != 0)
            return -1;
        // Its environment: this one's, but for GoogleTest's records of this run, which it must
        // leave alone.
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e) {
            const std::string_view v(*e);
            if (v.rfind("TEST_PREMATURE_EXIT_FILE=", 0) != 0 && v.rfind("GTEST_", 0) != 0 &&
                v.rfind("XML_OUTPUT_FILE=", 0) != 0 && v.rfind(kPayerVariable, 0) != 0)
                variables.emplace_back(v);
        }
        variables.push_back(std::string(kPayerVariable) + "=" + args.encoded());
        const ::testing::TestInfo* running = ::testing::UnitTest::GetInstance()->current_test_info();
        // A filter naming one test: the environment runs only where a test is to run.
        std::vector<std::string> words = {"/proc/self/exe", std::string("--gtest_filter=") +
                                                                running->test_suite_name() + "." + running->name()};
        std::vector<char*> argv, envp;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        for (std::string& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string out = serverDir.file("payer.out");
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            if (::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0)
                ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(fd);
        return child;
    }

    // Waits for the paying program's end (a bound, so that a hung one fails rather than hangs):
    // true when it was killed.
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
                           << "the paying program ended with status " << WEXITSTATUS(status) << " (" << kLoginFailed
                           << ": no login, " << kNotAttached << ": no store, " << kStepNeverPassed
                           << ": the step was never passed, " << kNoSetUp << ": not set up, " << kNoStage
                           << ": no GL stage)";
                return ::testing::AssertionFailure() << "the paying program ended by signal " << WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return ::testing::AssertionFailure() << "the paying program did not end within a minute";
    }

    // The fresh start: a new store and purchase flow on the same files, logged in again, played
    // until every payment is finished.
    void startAfresh()
    {
        LocalStore store;
        sellThePack(store);
        ASSERT_TRUE(store.keepQueueIn(dataDir()));
        auto observer = std::make_unique<MyObserver>();
        ASSERT_TRUE(observer->attach(store, dataDir()));
        ASSERT_TRUE(loginAnonymously());
        ASSERT_TRUE(playUntil(stage, [&] {
            return store.charged().empty() && observer->pendingReceipts() == 0 &&
                   WaitRequestLayer::current()->pending().empty();
        })) << store.charged().size() << " payments still held, " << observer->pendingReceipts() << " receipts kept";
        for (int i = 0; i < 30; ++i) {
            LogicFrame::instance().update(kFrame);
            stage.frame();
        }
        observer.reset();
    }

    void expectNothingKept() const
    {
        EXPECT_TRUE(keptIn(data.file(MyObserver::RECEIPT_FILE)).empty());
        EXPECT_TRUE(keptIn(data.file(MyObserver::PRODUCT_FILE)).empty());
        EXPECT_TRUE(keptIn(data.file(LocalStore::QUEUE_FILE)).empty());
    }

    ve::test::TempDir data;
    ve::test::TempDir serverDir;
    StoreStage stage;
    std::vector<std::string> gameLog;
};

} // namespace

TEST_P(StoreKill, AFreshStartCreditsThePaymentOnceAndShowsIt)
{
    const KillPoint& point = GetParam();
    const standin::StandinState before = world();

    const auto index = std::find_if(std::begin(kKillPoints), std::end(kKillPoints),
                                    [&](const KillPoint& k) { return std::string_view(k.name) == point.name; });
    const pid_t payer = startPayer(static_cast<size_t>(index - std::begin(kKillPoints)));
    ASSERT_GT(payer, 0);
    ASSERT_TRUE(killed(payer));
    const std::string payerLines = readText(payerLog());
    std::smatch id;
    ASSERT_TRUE(std::regex_search(payerLines, id, std::regex("store: (T[0-9a-f]{32}) purchasing")));
    const std::string transaction = id[1];
    if (point.serverTookIt)
        ASSERT_TRUE(server->waitFor(Port::Game, [](const auto& r) {
            return std::any_of(r.begin(), r.end(), [](const standin::Request& q) { return q.id == kChargeReceiptId; });
        }));
    else
        EXPECT_EQ(receiptRequests(), 0u) << "the receipt left before the step it was killed at";
    const size_t sentBefore = receiptRequests();

    ASSERT_NO_FATAL_FAILURE(startAfresh());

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
        EXPECT_EQ(payerLines.find("store: " + transaction + " purchased"), std::string::npos)
            << "told before it was kept";
    EXPECT_EQ(receiptRequests() - sentBefore, static_cast<size_t>(point.freshSends));

    // Its result on a presented frame, over the kill and the fresh start.
    const int seenBefore = countLines(payerLines, std::string("seen: ") + kCredited);
    const int seen =
        seenBefore + static_cast<int>(std::count(stage.seen.begin(), stage.seen.end(), std::string(kCredited)));
    EXPECT_EQ(seen, point.seen) << "seen before the kill: " << seenBefore;

    // Nothing of it is kept any more.
    expectNothingKept();
}

INSTANTIATE_TEST_SUITE_P(EveryStep, StoreKill, ::testing::ValuesIn(kKillPoints),
                         [](const ::testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.name); });

class StoreKillTelling : public StoreKill {};

// A start killed as it tells the payments an earlier launch left: whatever it had kept or sent,
// the next start credits each of them exactly once, sends each once more, and shows each one's
// notice on a presented frame.
TEST_P(StoreKillTelling, AFreshStartCreditsEachPaymentOnce)
{
    const KillPoint& point = GetParam();
    const standin::StandinState before = world();
    std::map<std::string, std::string> queue;
    for (int i = 0; i < kQueued; ++i)
        queue[queuedId(i)] = std::string(MyObserver::PRODUCTS[kPack]) + " " +
                             base64Of(LocalStore::receiptOf(queuedId(i), MyObserver::PRODUCTS[kPack]));
    // As the earlier launch left them: charged, and the purchase flow's files made and empty.
    data.write(LocalStore::QUEUE_FILE, XmlMap::format(queue));
    for (const char* name : {MyObserver::RECEIPT_FILE, MyObserver::PRODUCT_FILE})
        data.write(name, XmlMap::format({}));

    const auto index = std::find_if(std::begin(kTellingKillPoints), std::end(kTellingKillPoints),
                                    [&](const KillPoint& k) { return std::string_view(k.name) == point.name; });
    const pid_t starter = startPayer(static_cast<size_t>(index - std::begin(kTellingKillPoints)), true);
    ASSERT_GT(starter, 0);
    ASSERT_TRUE(killed(starter));
    // Killed at the `pass`th receipt sent: that many reach the stand-in, and no more.
    if (point.serverTookIt)
        ASSERT_TRUE(server->waitFor(Port::Game, [&](const auto& r) {
            return std::count_if(r.begin(), r.end(), [](const standin::Request& q) { return q.id == kChargeReceiptId; }) ==
                   point.pass;
        }));
    else
        EXPECT_EQ(receiptRequests(), 0u) << "a receipt left before the step it was killed at";
    const size_t sentBefore = receiptRequests();

    ASSERT_NO_FATAL_FAILURE(startAfresh());

    const standin::StandinState after = world();
    EXPECT_EQ(after.world.receipts.size(), before.world.receipts.size() + kQueued);
    for (int i = 0; i < kQueued; ++i) {
        std::string digest, error;
        ASSERT_TRUE(standin::receiptDigest(LocalStore::receiptOf(queuedId(i), MyObserver::PRODUCTS[kPack]), digest,
                                           error));
        EXPECT_EQ(std::count(after.world.receipts.begin(), after.world.receipts.end(), digest), 1) << queuedId(i);
    }
    EXPECT_EQ(after.world.db.chargermb() - before.world.db.chargermb(), kPackRmb * kQueued);
    EXPECT_EQ(receiptRequests() - sentBefore, static_cast<size_t>(point.freshSends));
    EXPECT_EQ(std::count(stage.seen.begin(), stage.seen.end(), std::string(kCredited)), point.seen);
    expectNothingKept();
}

INSTANTIATE_TEST_SUITE_P(EveryStep, StoreKillTelling, ::testing::ValuesIn(kTellingKillPoints),
                         [](const ::testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.name); });
