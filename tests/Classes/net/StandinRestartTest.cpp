// The velm_standin program keeps its world in a state file: a guest who made a character, the
// program stopped as run.sh stops it and started again on the same file, logs in with the
// remembered guest id and finds the character. A file it cannot use, or one another stand-in
// keeps, stops it, named.
#include "NetFixture.h"

#include "Classes/modules/PlayerModule.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <sstream>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The one bound of real time that all waits of a case share, under the five minutes a case is
// given by the test script. The stand-in is another process: its start (the tables read under
// the sanitizers, near a second of CPU) and its answers take as long as the host makes them,
// tens of seconds on a loaded two-core machine. The bound only keeps a broken run from hanging.
constexpr std::chrono::seconds kBound{240};

// One velm_standin process on free ports; killed and reaped with the object if still running.
class StandinProcess {
public:
    StandinProcess(const std::vector<std::string>& extra, const std::string& errPath)
    {
        std::vector<std::string> args = {VELM_STANDIN_BINARY, "--login-port", "0", "--game-port", "0",
                                         "--http-port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        m_out = out[0];
    }
    ~StandinProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // The first line it prints; empty when it ends first or the deadline passes.
    std::string firstLine(Clock::time_point deadline)
    {
        std::string line;
        while (m_out >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                break;
            pollfd p{m_out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000))) <= 0)
                continue;
            char c = 0;
            if (::read(m_out, &c, 1) != 1 || c == '\n')
                return line;
            line += c;
        }
        return line;
    }

    // "velm_standin: login 127.0.0.1:P game 127.0.0.1:Q http 127.0.0.1:R"
    bool readPorts(Clock::time_point deadline)
    {
        std::istringstream words(firstLine(deadline));
        std::string name, login, loginAddress, game, gameAddress;
        words >> name >> login >> loginAddress >> game >> gameAddress;
        const auto portOf = [](const std::string& address) {
            const size_t colon = address.rfind(':');
            return colon == std::string::npos ? 0 : std::atoi(address.c_str() + colon + 1);
        };
        loginPort = static_cast<uint16_t>(portOf(loginAddress));
        gamePort = static_cast<uint16_t>(portOf(gameAddress));
        return login == "login" && game == "game" && loginPort > 0 && gamePort > 0;
    }

    // Stops it as run.sh does; its exit status, or -1.
    int terminate()
    {
        ::kill(m_pid, SIGTERM);
        return reap();
    }
    int reap()
    {
        int status = 0;
        const pid_t pid = m_pid;
        m_pid = -1;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    uint16_t loginPort = 0;
    uint16_t gamePort = 0;

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

std::string fileText(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ve::test::TempDir::read(path);
    return std::string(bytes.begin(), bytes.end());
}

class StandinRestartTest : public NetFixture {
protected:
    XmlServerListMap::ServerInfo entryOf(const StandinProcess& standin) const
    {
        XmlServerListMap::ServerInfo info = gameEntry();
        info.port = standin.gamePort;
        return info;
    }

    // The game's start as a new process of it begins: nothing of the player known yet.
    void forgetThePlayer()
    {
        GameServer::instance().close();
        LoginServer::instance().close();
        LogicPlayer& player = LogicPlayer::instance();
        player.setRequestSeqNum(0);
        player.setBaseNickName("");
        player.setMoneyCoin(0);
        player.setSyncDataFlushOver(0);
        for (int i = 0; i < LogicPlayer::sizeServantPack(); ++i)
            player.setServantPack(i, PBPlayerServantCoreWraper());
        for (int i = 0; i < LogicPlayer::sizeMail(); ++i)
            player.setMail(i, PBMailItemWraper());
        LoginModule::instance().setLoginStep(0);
    }

    // The game's frames, each moving its clock on by the real time since the one before, as the
    // game's loop does: the login's own waits (10 s for the login server, 10 s for a connect)
    // never run out in less real time than in the game, however slow the stand-in is to answer.
    bool pumpInRealTime(const std::function<bool()>& done)
    {
        Clock::time_point last = Clock::now();
        while (last < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const Clock::time_point now = Clock::now();
            LogicFrame::instance().update(std::chrono::duration<float>(now - last).count());
            last = now;
            if (done())
                return true;
        }
        return false;
    }

    bool loggedIn()
    {
        return pumpInRealTime([] {
            return LoginModule::instance().getWaitState() == LoginModule::WAIT_LOGGED_IN &&
                   LogicPlayer::instance().getSyncDataFlushOver() == 1 && WaitRequestLayer::current()->pending().empty();
        });
    }

    ve::test::TempDir dir;
    const Clock::time_point deadline = Clock::now() + kBound;
};

TEST_F(StandinRestartTest, ARestartedStandinLogsTheGuestInToTheCharacterItKept)
{
    const std::string state = dir.file("standin.state");
    std::vector<int> heroes;
    std::string guest;
    int coins = 0;
    {
        StandinProcess standin({"--state", state}, dir.file("first.err"));
        ASSERT_TRUE(standin.readPorts(deadline)) << fileText(dir.file("first.err"));
        ASSERT_TRUE(LoginServerAddress::instance().set("127.0.0.1:" + std::to_string(standin.loginPort)));
        ASSERT_TRUE(LoginModule::instance().beginAnonymousLogin(entryOf(standin)));
        ASSERT_TRUE(loggedIn());
        guest = LoginModule::instance().getAnonymousId();
        ASSERT_FALSE(guest.empty());
        ASSERT_EQ(LogicPlayer::instance().getBaseNickName(), "USER_1");

        ASSERT_TRUE(PlayerModule::instance().requestRenameNickName("Keeper", 1).sent);
        ASSERT_TRUE(pumpInRealTime([] {
            return LogicPlayer::instance().getBaseNickName() == "Keeper" && WaitRequestLayer::current()->pending().empty();
        }));
        for (int i = 0; i < LogicPlayer::sizeServantPack(); ++i)
            heroes.push_back(LogicPlayer::instance().getServantPack(i).getIdType());
        ASSERT_GT(LogicPlayer::instance().getServantPack(0).getIdType(), 0);
        coins = LogicPlayer::instance().getMoneyCoin();
        ASSERT_GT(coins, 0);

        forgetThePlayer();
        EXPECT_EQ(standin.terminate(), 0) << fileText(dir.file("first.err"));
    }
    struct stat st {};
    ASSERT_EQ(::stat(state.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    StandinProcess standin({"--state", state, "--nickname", "USER_1"}, dir.file("second.err"));
    ASSERT_TRUE(standin.readPorts(deadline)) << fileText(dir.file("second.err"));
    ASSERT_TRUE(LoginServerAddress::instance().set("127.0.0.1:" + std::to_string(standin.loginPort)));
    ASSERT_TRUE(LoginModule::instance().beginAnonymousLogin(entryOf(standin)));
    ASSERT_TRUE(pumpInRealTime([] { return LoginModule::instance().getLoginStep() == 6; })) << "the guest id was refused";
    const auto login = requests(Port::Login);
    EXPECT_TRUE(login.empty()) << "the in-process stand-in was asked";
    ASSERT_EQ(LoginModule::instance().loginGameServer("127.0.0.1", standin.gamePort), EC_SUCCESS);
    ASSERT_TRUE(loggedIn());
    EXPECT_TRUE(tips.empty()) << tips.front();
    EXPECT_EQ(LoginModule::instance().getAnonymousId(), guest);
    EXPECT_EQ(LogicPlayer::instance().getBaseNickName(), "Keeper");
    for (int i = 0; i < LogicPlayer::sizeServantPack(); ++i)
        EXPECT_EQ(LogicPlayer::instance().getServantPack(i).getIdType(), heroes[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(LogicPlayer::instance().getMail(0).getSubject(), "Welcome");
    // A new day's sign-in prize may come with the login; nothing is lost.
    EXPECT_GE(LogicPlayer::instance().getMoneyCoin(), coins);
    EXPECT_EQ(standin.terminate(), 0) << fileText(dir.file("second.err"));
}

TEST_F(StandinRestartTest, AStateFileItCannotUseStopsItNamed)
{
    const std::string state = dir.write("standin.state", std::string("velm_standin state 1\ndb 5\nab"));
    StandinProcess standin({"--state", state}, dir.file("err"));
    const std::string line = standin.firstLine(deadline);
    EXPECT_EQ(line, "");
    EXPECT_EQ(line.empty() ? standin.reap() : standin.terminate(), 1);
    EXPECT_NE(fileText(dir.file("err")).find("velm_standin: --state: " + state + ": record 'db' claims 5 bytes"),
              std::string::npos)
        << fileText(dir.file("err"));
    EXPECT_EQ(fileText(state), "velm_standin state 1\ndb 5\nab");
}

// Two run.sh on one data directory: the second stand-in refuses the world the first keeps and
// says why, the file stays the first one's, and once the first has stopped the world opens again.
TEST_F(StandinRestartTest, ASecondStandinOnTheSameWorldIsRefusedNamed)
{
    const std::string state = dir.file("standin.state");
    StandinProcess first({"--state", state}, dir.file("first.err"));
    ASSERT_TRUE(first.readPorts(deadline)) << fileText(dir.file("first.err"));
    const std::string kept = fileText(state);
    {
        StandinProcess second({"--state", state}, dir.file("second.err"));
        const std::string line = second.firstLine(deadline);
        EXPECT_EQ(line, "");
        EXPECT_EQ(line.empty() ? second.reap() : second.terminate(), 1);
    }
    EXPECT_NE(fileText(dir.file("second.err"))
                  .find("velm_standin: --state: " + state + ": another stand-in keeps this world (process "),
              std::string::npos)
        << fileText(dir.file("second.err"));
    EXPECT_EQ(fileText(state), kept);
    EXPECT_EQ(first.terminate(), 0) << fileText(dir.file("first.err"));

    StandinProcess third({"--state", state}, dir.file("third.err"));
    ASSERT_TRUE(third.readPorts(deadline)) << fileText(dir.file("third.err"));
    EXPECT_EQ(third.terminate(), 0) << fileText(dir.file("third.err"));
}

} // namespace
