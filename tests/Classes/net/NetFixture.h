#pragma once
// One stand-in server per test on loopback, the logic frame started once per process, and a
// frame pump with a bound instead of a clock.
#include "Classes/core/LogicFrame.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/core/LoginServerAddress.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/net/NetLog.h"
#include "Classes/net/Signal.h"
#include "tools/standin/LoginRoadScript.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using standin::Port;

class NetFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        static bool s_started = false;
        if (!s_started) {
            // The login road keeps the anonymous id and the remembered account in save.xml.
            struct SaveDir {
                SaveDir()
                {
                    char dir[] = "/tmp/velm_net_XXXXXX";
                    if (::mkdtemp(dir))
                        path = std::string(dir) + "/";
                }
                ~SaveDir()
                {
                    if (!path.empty())
                        std::filesystem::remove_all(path);
                }
                std::string path;
            };
            static SaveDir s_saveDir;
            ASSERT_FALSE(s_saveDir.path.empty());
            ASSERT_TRUE(SaveData::instance().initIn(s_saveDir.path));
            // The game server chosen last, whose distribution id goes with the game login.
            SaveData::instance().setStringValue(LoginModule::KEY_GAME_SERVER, "standin");
            XmlServerListMap::instance().clear();
            ASSERT_TRUE(XmlServerListMap::instance().parse(
                "<?xml version=\"1.0\"?>\n<s name=\"standin\" distid=\"7\" gameserver=\"127.0.0.1:1\" status=\"11\"/>\n"));
            ASSERT_TRUE(LogicFrame::instance().initialize());
            s_started = true;
        }
        script = std::make_shared<standin::LoginRoadScript>();
        // Its hashes cost little: a login must answer within the login wait of pumped frames.
        script->setPasswordRounds(1000);
        server = std::make_unique<standin::StandinServer>(script);
        ASSERT_TRUE(server->start());
        ASSERT_TRUE(LoginServerAddress::instance().set("127.0.0.1:" + std::to_string(port(standin::Port::Login))));
        net::setLogSink([this](const std::string& line) { logLines.push_back(line); });

        GameServer::instance().close();
        GameServer::instance().setReloginSucc();
        LoginServer::instance().close();
        LogicPlayer::instance().setRequestSeqNum(0);
        LogicPlayer::instance().setBaseNickName("");
        LogicPlayer::instance().setSyncDataFlushOver(0);
        LoginModule::instance().setLoginStep(0);
        LoginModule::instance().setAnonymousId("");
        LoginModule::instance().setTipHandler([this](const char* key, bool quit) {
            (quit ? quitTips : tips).push_back(key);
        });
        LogicFrame::instance().setReconnectRouter(
            [this](LogicFrame::ReconnectRoute route) { routes.push_back(route); });
        waitLayer = std::make_unique<WaitRequestLayer>();
    }

    void TearDown() override
    {
        if (HasFailure()) {
            for (const std::string& line : logLines)
                std::fprintf(stderr, "log: %s\n", line.c_str());
            for (Port p : {Port::Login, Port::Game})
                for (const auto& r : server->requests(p))
                    std::fprintf(stderr, "%s request id %u seq %u (%zu bytes)\n",
                                 p == Port::Login ? "login" : "game", r.id, r.seq, r.body.size());
        }
        GameServer::instance().close();
        LoginServer::instance().close();
        waitLayer.reset();
        server->stop();
        net::setLogSink(nullptr);
        LoginModule::instance().setTipHandler(nullptr);
        LogicFrame::instance().setReconnectRouter(nullptr);
    }

    uint16_t port(standin::Port p) const { return server->port(p); }

    XmlServerListMap::ServerInfo gameEntry() const
    {
        XmlServerListMap::ServerInfo info;
        info.name = "standin";
        info.open = true;
        info.distId = 7;
        info.host = "127.0.0.1";
        info.port = port(standin::Port::Game);
        return info;
    }

    // Runs frames until the condition holds; the bound only keeps a broken test from hanging.
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 5000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            LogicFrame::instance().update(kFrame);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // The anonymous road up to the acknowledged player-data request.
    bool loginAnonymously()
    {
        return LoginModule::instance().beginAnonymousLogin(gameEntry()) && pumpUntil([] {
                   return LoginModule::instance().getWaitState() == LoginModule::WAIT_LOGGED_IN &&
                          LogicPlayer::instance().getSyncDataFlushOver() == 1 &&
                          WaitRequestLayer::current()->pending().empty();
               });
    }

    bool logged(const std::string& fragment) const
    {
        for (const std::string& line : logLines) {
            if (line.find(fragment) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<standin::Request> requests(standin::Port p) const { return server->requests(p); }

    std::shared_ptr<standin::LoginRoadScript> script;
    std::unique_ptr<standin::StandinServer> server;
    std::unique_ptr<WaitRequestLayer> waitLayer;
    std::vector<std::string> logLines;
    std::vector<std::string> tips;
    std::vector<std::string> quitTips;   // tips whose confirmation ends the program
    std::vector<LogicFrame::ReconnectRoute> routes;
};

inline std::string bytes(std::initializer_list<int> list)
{
    std::string out;
    for (int b : list)
        out.push_back(static_cast<char>(b));
    return out;
}

// A bare loopback listener for servers the stand-in does not play: one that never accepts
// (its queue filled), one that accepts and hangs up, one that accepts and never reads.
class Listener {
public:
    explicit Listener(int backlog = 8, int receiveBuffer = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, backlog);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~Listener() { ::close(m_fd); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int fd() const { return m_fd; }
    uint16_t port() const { return m_port; }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

// A listener whose accept queue is filled: the handshake of a further connect is never answered.
class UnansweringListener : public Listener {
public:
    UnansweringListener() : Listener(0)
    {
        for (TcpConnector& filler : m_fillers)
            filler.connect("127.0.0.1", port());
    }

private:
    std::array<TcpConnector, 4> m_fillers;
};
