#include "tools/scriptrun/Session.h"

#include "Classes/core/DownloadMgr.h"
#include "Classes/core/LogicFrame.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/LoginServerAddress.h"
#include "Classes/core/MyObserver.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/net/GameServer.h"
#include "Classes/net/LoginServer.h"
#include "cscommon/table/TableData.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "app/AppDelegate.h"
#include "app/GameLogFile.h"
#include "app/StartupSettings.h"
#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLView.h"
#include "engine/input/VeInputBridge.h"
#include "platform/gl/HeadlessSurface.h"
#include "platform/gl/WindowSurface.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace scriptrun {

Session::Session() = default;

Session::~Session()
{
    // Cleared first because the installed clock captures this object, which is about to go.
    LogicPlayer::setLocalClock(nullptr);
    m_http.stop();
    if (m_server)
        m_server->stop();
    // The directory is removed only when it was not asked to be kept; removal errors go into ec
    // and are ignored.
    if (!m_dataDir.empty() && !m_keepDataDir) {
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }
}

void Session::keepAcrossRuns(const std::string& dir, const std::string& standinState)
{
    m_dataDir = dir;
    m_keepDataDir = true;
    m_standinState = standinState;
}

bool Session::startStandins(const std::string& resDir, std::string& error)
{
    // Countdowns read the same on every run and "clock" jumps move them: the time of day at the
    // start, then the frames' virtual time, for the game's server time and the world's alike.
    m_startOfRun = static_cast<int64_t>(std::time(nullptr));
    m_script = std::make_shared<standin::LoginRoadScript>();
    if (!m_script->setResDir(resDir, error)) {
        error = "the stand-in's tables: " + error;
        return false;
    }
    // Time of day is the start time plus whole seconds of frames, using integer division: 59
    // frames add 0 s, and 60 add 1 s.
    m_script->setClock([this] { return m_startOfRun + m_allFrames.load() / kFramesPerSecond; });
    if (!m_standinState.empty() && !m_script->keepStateIn(m_standinState, error)) {
        error = "the stand-in's state: " + error;
        return false;
    }
    m_server = std::make_unique<standin::StandinServer>(m_script);
    // The runner settles the stand-in before every frame: served there alone, a run meets the
    // same answers in the same frames however fast the stand-in's thread runs beside the game.
    standin::StandinServer::Options serving;
    serving.onlyInSettle = true;
    if (!m_server->start(serving)) {
        error = "the stand-in cannot listen on 127.0.0.1";
        return false;
    }
    if (!m_http.start()) {
        error = "the HTTP stand-in cannot listen on 127.0.0.1";
        return false;
    }
    m_http.route(DownloadMgr::SERVER_LIST_PATH,
                 {200, standin::HttpStandin::serverList(port(standin::Port::Login), port(standin::Port::Game), 3)});
    offerNoUpdate();
    return true;
}

void Session::offerNoUpdate()
{
    m_http.route(DownloadMgr::VERSION_NOTE_PATH, {200, std::to_string(DownloadMgr::CLIENT_VERSION) + ",current"});
    m_http.route(DownloadMgr::MANIFEST_PATH, {200, ""});
}

std::string Session::loginServerAddress() const
{
    if (!m_loginUnreachable)
        return "127.0.0.1:" + std::to_string(port(standin::Port::Login));
    // A port just given up by a listener: nothing answers there.
    uint16_t closed = 0;
    // If the listen fails, closed stays 0, and the address given has port 0.
    const int fd = standin::listenLoopback(0, closed);
    if (fd >= 0)
        ::close(fd);
    return "127.0.0.1:" + std::to_string(closed);
}

void Session::setLoginUnreachable(bool unreachable)
{
    m_loginUnreachable = unreachable;
    // Before the director exists, prepareGame reads the address itself. After that, the live
    // setting is changed so that the game's next connect uses it.
    if (m_directorMade)
        LoginServerAddress::instance().set(loginServerAddress());
}

bool Session::prepareGame(const SessionOptions& options, std::string& error)
{
    // There are three cases. A kept directory is created when missing; a not-yet-chosen one
    // becomes a new temporary directory; and one already made by an earlier prepareGame is reused,
    // so a restart finds the same data.
    if (m_keepDataDir) {
        std::error_code ec;
        std::filesystem::create_directories(m_dataDir, ec);
        if (!std::filesystem::is_directory(m_dataDir)) {
            error = "cannot make the data directory " + m_dataDir;
            return false;
        }
    } else if (m_dataDir.empty()) {
        std::error_code ec;
        std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec)
            temp = "/tmp";
        std::string pattern = (temp / "velm_script_XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, writing through the string's own buffer.
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a temporary data directory";
            return false;
        }
        m_dataDir = pattern;
    }

    StartupSettings settings;
    settings.window = options.window;
    settings.resDir = options.resDir;
    settings.dataDir = m_dataDir;
    settings.loginServerGiven = true;
    settings.loginServer = loginServerAddress();
    settings.updateServerGiven = true;
    settings.updateServer = "127.0.0.1:" + std::to_string(m_http.port());
    if (!applyStartupSettings(settings, error))
        return false;
    openGameLog(options.outDir);

    std::unique_ptr<ve::platform::GLSurface> inner;
    if (options.window) {
        ve::platform::WindowOptions look;
        look.title = "velm_script";
        std::unique_ptr<ve::platform::WindowSurface> window = ve::platform::WindowSurface::create(look, error);
        if (window) {
            m_window = window.get();
            // Tools outside the run (the window tests) find the window by this line.
            std::printf("velm_script: window 0x%llx shown\n", static_cast<unsigned long long>(m_window->nativeWindow()));
            std::fflush(stdout);
            inner = std::move(window);
        } else {
            std::fprintf(stderr, "velm_script: no window (%s); running headless\n", error.c_str());
        }
    }
    // The surface is headless when no window was asked for or the window could not be made; the
    // window's error text is then replaced by the headless one, if any.
    if (!inner)
        inner = ve::platform::HeadlessSurface::create({}, error);
    if (!inner) {
        error = "cannot create a GL surface: " + error;
        return false;
    }
    auto surface = std::make_unique<CapturingSurface>(std::move(inner));
    // Only a raw pointer is kept; the surface itself passes into the GL view below.
    m_surface = surface.get();

    ve::VeDirector* director = ve::VeDirector::sharedDirector();
    m_directorMade = true;
    director->setTimeSource([this] {
        // Director time comes from drawn frames only. For example, m_frames = 90 gives 1,500,000
        // µs, that is {1, 500000}.
        const int64_t micros = m_frames * 1000000 / kFramesPerSecond;
        return ve::VeTimeval{static_cast<long>(micros / 1000000), static_cast<long>(micros % 1000000)};
    });
    director->setOpenGLView(new ve::VeEGLView(std::move(surface)));
    LogicPlayer::setLocalClock([this] { return m_startOfRun + m_allFrames.load() / kFramesPerSecond; });
    return true;
}

bool Session::runGame(const std::function<void()>& play)
{
    m_app = std::make_unique<AppDelegate>();
    // connectWindow needs m_app, so it is called only after the delegate exists; with no window it
    // does nothing.
    connectWindow();
    m_app->setMainLoop(play);
    return m_app->run() == 0;
}

void Session::connectWindow()
{
    if (!m_window || !m_app)
        return;
    // A replay takes no input from the window but its close button unless asked; minimised,
    // restored or uncovered, the window is the game's.
    ve::platform::SurfaceEvents events;
    if (m_windowInput) {
        ve::veConnectWindowInput(events);
        if (m_windowTouched)
            events.touch = [take = events.touch, this](ve::platform::TouchPhase phase, int id, float x, float y,
                                                       double madeAt) {
                take(phase, id, x, y, madeAt);
                m_windowTouched(phase);
            };
    }
    m_app->connectWindow(events);
    // This is assigned after the app has connected its events, so a press of the close button
    // always reaches m_closeRequested.
    events.quit = [this] { m_closeRequested = true; };
    m_window->setEvents(std::move(events));
}

void Session::setWindowInput(bool on, std::function<void(ve::platform::TouchPhase)> touched)
{
    m_windowInput = on;
    m_windowTouched = std::move(touched);
    // Reconnecting here makes the change apply to a running game. Before runGame this is a no-op,
    // and runGame's own connectWindow applies it.
    connectWindow();
}

void Session::forgetGame()
{
    // This is cleared so that setLoginUnreachable stops writing to the address setting of a game
    // that has ended.
    m_directorMade = false;
    m_surface = nullptr;
    m_window = nullptr;
    GameServer::instance().close();
    LoginServer::instance().close();
    // Every handler is registered again when the game starts.
    MsgMgr& handlers = LogicFrame::instance().getMsgMgr();
    // Every slot of the handler table is emptied, not just those known to be used.
    for (size_t id = 0; id < handlers.tableSize(); ++id)
        handlers.getMsgFuncs(static_cast<unsigned short>(id)).clear();
    TableData::resetForTests();
    XmlServerListMap::instance().clear();
    // The armature store's sprite sheets went with the ended director's caches.
    ve::extension::VeArmatureDataManager::purge();
    // The player data as a new process holds it before any sync: what the login screens wait on.
    LogicPlayer& player = LogicPlayer::instance();
    player.setSyncDataFlushOver(0);
    player.setRequestSeqNum(0);
    player.setBaseNickName("");
    player.setBaseLevel(0);
    LoginModule::instance().setLoginStep(0);
}

void Session::endGame(bool restarting)
{
    if (!restarting)
        DownloadMgr::instance().cancel();
    // The worker is waited on in both cases, so none runs into the next game.
    DownloadMgr::instance().waitForWorker();
    MyObserver::sharedInstance().detach();
    if (m_directorMade) {
        ve::VeDirector* director = ve::VeDirector::sharedDirector();
        director->end();
        director->mainLoop();
    }
    // The delegate is dropped only after the director has been ended.
    m_app.reset();
}

} // namespace scriptrun
