// Over real loopback sockets: a request whose change the stand-in cannot write to its state file
// is not answered (its connection is closed) and changes nothing; once the file can be written,
// a store receipt is credited exactly once, however often it comes and across a restart. Only
// programs of the stand-in's own user are served.
#include "tools/standin/LoginRoadScript.h"
#include "tools/standin/StandinServer.h"
#include "tools/standin/StandinState.h"
#include "tests/tools/standin/RequestFrame.h"

#include "cscommon/msg/netmsg.pb.h"
#include "engine/support/base64.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace standin {
namespace {

constexpr uint16_t kCSRegisterAnonymous = 2;
constexpr uint16_t kSCAnonymousLoginID = 3;
constexpr uint16_t kSCSyncPlayerData = 1;

using test::request;

// A blocking loopback connection; every read gives up after a bound, so a broken run fails
// instead of hanging.
class Client {
public:
    explicit Client(uint16_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval bound{30, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~Client() { ::close(m_fd); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool send(const std::string& bytes) const
    {
        return m_connected && ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Everything until the stand-in closes the connection (a reset too: it closed with our
    // bytes unread); "<timed out>" when it does not.
    std::string untilClosed() const
    {
        std::string all;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n == 0 || (n < 0 && errno == ECONNRESET))
                return all;
            if (n < 0)
                return all + "<timed out>";
            all.append(buf, static_cast<size_t>(n));
        }
    }
    // The next frame (id, body); id 0 when the connection ends first.
    std::pair<uint16_t, std::string> nextFrame()
    {
        for (;;) {
            if (m_in.size() >= 4) {
                const auto* p = reinterpret_cast<const unsigned char*>(m_in.data());
                const size_t length = p[0] | p[1] << 8;
                if (length < 4)
                    return {};
                if (m_in.size() >= length) {
                    std::pair<uint16_t, std::string> frame(static_cast<uint16_t>(p[2] | p[3] << 8),
                                                           m_in.substr(4, length - 4));
                    m_in.erase(0, length);
                    return frame;
                }
            }
            char buf[4096];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                return {};
            m_in.append(buf, static_cast<size_t>(n));
        }
    }
    // The frames up to the acknowledgement of `seq`; empty when none comes.
    std::vector<std::pair<uint16_t, std::string>> untilAck(uint16_t seq)
    {
        std::vector<std::pair<uint16_t, std::string>> frames;
        for (;;) {
            frames.push_back(nextFrame());
            if (frames.back().first == 0)
                return {};
            if (frames.back().first == kSCSyncPlayerData && frames.back().second == ackBody(seq))
                return frames;
        }
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    std::string m_in;
};

std::string chargeBody(const std::string& receipt)
{
    CSChargeReceiptData msg;
    msg.set_receiptdata(ve::base64Encode(reinterpret_cast<const unsigned char*>(receipt.data()), receipt.size()));
    return msg.SerializeAsString();
}

// The charge result a receipt's answer carries; -1 when the answer holds none.
int chargeResult(const std::vector<std::pair<uint16_t, std::string>>& frames)
{
    for (const auto& [id, body] : frames) {
        SCAppleChargeResult result;
        if (id == SCMsg::kAppleChargeResultFieldNumber && result.ParseFromString(body))
            return result.result();
    }
    return -1;
}

StandinState kept(const std::string& path)
{
    StandinState state;
    std::string error;
    EXPECT_TRUE(readStateFile(path, state, error)) << error;
    return state;
}

// The stand-in of one run, keeping its world in `path`.
struct KeptRun {
    explicit KeptRun(const std::string& path)
    {
        script->setNickname("Payer");
        script->setLogSink([this](const std::string& line) { logged.push_back(line); });
        std::string error;
        EXPECT_TRUE(script->keepStateIn(path, error)) << error;
        EXPECT_TRUE(server.start());
    }
    uint16_t port(Port p) const { return server.port(p); }

    std::vector<std::string> logged;
    std::shared_ptr<LoginRoadScript> script = std::make_shared<LoginRoadScript>();
    StandinServer server{script};
};

TEST(StandinKeep, AChangeThatCannotBeWrittenIsNotAnsweredAndAReceiptIsCreditedOnce)
{
    const ve::test::TempDir dir;
    const std::string path = dir.file("standin.state");
    const std::string temp = path + ".tmp";
    const std::string receipt = "local-store:a payment's own receipt:com.korvane.velm60DMs";
    constexpr int kPack = 66;   // the 60-diamond pack's first purchase
    int held = 0;
    {
        KeptRun run(path);
        held = kept(path).world.db.moneydiamond();
        const StandinState before = kept(path);
        // A directory at the temporary file's name: no state can be written.
        ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
        for (const auto& [port, frame] :
             {std::make_pair(Port::Game, request(CSMsg::kChargeReceiptDataFieldNumber, 3, chargeBody(receipt))),
              std::make_pair(Port::Login, request(kCSRegisterAnonymous, 0, CSRegisterAnonymous().SerializeAsString()))}) {
            SCOPED_TRACE(port == Port::Game ? "a charge" : "a guest registration");
            Client client(run.port(port));
            ASSERT_TRUE(client.send(frame));
            EXPECT_EQ(client.untilClosed(), "") << "a change not kept was answered";
            const StandinState after = kept(path);
            EXPECT_EQ(after.world.db.moneydiamond(), held);
            EXPECT_EQ(after.accounts.guests, before.accounts.guests);
            EXPECT_EQ(after.accounts.next, before.accounts.next);
        }
        EXPECT_TRUE(std::any_of(run.logged.begin(), run.logged.end(),
                                [](const std::string& l) { return l.find("not answered") != std::string::npos; }));
        for (const std::string& line : run.logged)
            EXPECT_EQ(line.find("a payment's own receipt"), std::string::npos) << "a receipt logged: " << line;

        // The cause removed, and a link planted at the temporary name instead: it is replaced,
        // never written through. The world was taken back: the guest gets the id the refused
        // one would have had, and the receipt is credited once.
        ASSERT_EQ(::rmdir(temp.c_str()), 0);
        const std::string victim = dir.write("victim", std::string("not the world"));
        ASSERT_EQ(::symlink(victim.c_str(), temp.c_str()), 0);
        {
            Client client(run.port(Port::Login));
            ASSERT_TRUE(client.send(request(kCSRegisterAnonymous, 0, CSRegisterAnonymous().SerializeAsString())));
            const auto [id, body] = client.nextFrame();
            ASSERT_EQ(id, kSCAnonymousLoginID);
            SCAnonymousLoginID guest;
            ASSERT_TRUE(guest.ParseFromString(body));
            EXPECT_EQ(guest.id(), "anon-" + std::to_string(before.accounts.next));
            EXPECT_EQ(kept(path).accounts.guests.count(guest.id()), 1u);
        }
        const std::vector<uint8_t> untouched = ve::test::TempDir::read(victim);
        EXPECT_EQ(std::string(untouched.begin(), untouched.end()), "not the world");
        Client client(run.port(Port::Game));
        for (uint16_t seq : {4, 5}) {
            SCOPED_TRACE(seq);
            ASSERT_TRUE(client.send(request(CSMsg::kChargeReceiptDataFieldNumber, seq, chargeBody(receipt))));
            EXPECT_EQ(chargeResult(client.untilAck(seq)), 1);
            EXPECT_EQ(kept(path).world.db.moneydiamond(), held + kPack);
        }
    }
    // A restarted stand-in knows the receipt too.
    KeptRun again(path);
    Client client(again.port(Port::Game));
    ASSERT_TRUE(client.send(request(CSMsg::kChargeReceiptDataFieldNumber, 6, chargeBody(receipt))));
    EXPECT_EQ(chargeResult(client.untilAck(6)), 1);
    EXPECT_EQ(kept(path).world.db.moneydiamond(), held + kPack);
    // Another receipt for the same pack is another payment.
    const std::string another = "local-store:another payment:com.korvane.velm60DMs";
    ASSERT_TRUE(client.send(request(CSMsg::kChargeReceiptDataFieldNumber, 7, chargeBody(another))));
    EXPECT_EQ(chargeResult(client.untilAck(7)), 1);
    EXPECT_GT(kept(path).world.db.moneydiamond(), held + kPack);
}

TEST(StandinPeers, ConnectionsOfAnotherUserAreRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    auto script = std::make_shared<LoginRoadScript>();
    StandinServer server(script);
    ASSERT_TRUE(server.start());
    const uint16_t port = server.port(Port::Login);
    const std::string frame = request(kCSRegisterAnonymous, 0, CSRegisterAnonymous().SerializeAsString());
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // Another local user (nobody) asks for an account of this world.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(10);
        Client client(port);
        if (!client.send(frame))
            _exit(11);
        _exit(client.untilClosed().empty() ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10, 11: the set-up failed; 12: the other user was answered";
    EXPECT_EQ(server.refused(Port::Login), 1);
    EXPECT_TRUE(server.requests(Port::Login).empty());

    // This user's programs are served.
    Client client(port);
    ASSERT_TRUE(client.send(frame));
    EXPECT_EQ(client.nextFrame().first, kSCAnonymousLoginID);
    EXPECT_EQ(server.refused(Port::Login), 1);
}

// Another user sends receipts blind, each on a connection it closes right after sending (the
// closing socket the kernel keeps is listed as root's): none is read, none credited.
TEST(StandinPeers, BlindReceiptsOfAnotherUserClosedAtOnceAreNeverRead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    const ve::test::TempDir dir;
    const std::string path = dir.file("standin.state");
    KeptRun run(path);
    const int held = kept(path).world.db.moneydiamond();
    constexpr int kTries = 20;
    std::vector<std::string> frames;   // made before the fork: the child allocates nothing
    for (int i = 0; i < kTries; ++i)
        frames.push_back(request(CSMsg::kChargeReceiptDataFieldNumber, static_cast<uint16_t>(i + 1),
                                 chargeBody("local-store:blind " + std::to_string(i) + ":com.korvane.velm60DMs")));
    const uint16_t port = run.port(Port::Game);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(10);
        for (const std::string& frame : frames) {
            const Client client(port);
            if (!client.send(frame))
                _exit(11);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "10, 11: the set-up failed";
    for (int i = 0; i < 1000 && run.server.refused(Port::Game) < kTries; ++i)
        ::usleep(10000);
    EXPECT_EQ(run.server.refused(Port::Game), kTries);
    EXPECT_TRUE(run.server.requests(Port::Game).empty());
    EXPECT_EQ(kept(path).world.db.moneydiamond(), held);
}

} // namespace
} // namespace standin
