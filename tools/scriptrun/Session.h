#pragma once
// Everything a scripted run plays against, in one process: the loopback stand-ins (login and
// game servers answering as velm_standin does, the HTTP server with the server list and the
// update files), a fresh data directory, and the game itself started the way velm starts it,
// on a GL surface whose frame time comes from a clock the runner moves.
#include "tools/scriptrun/CapturingSurface.h"
#include "tools/standin/HttpStandin.h"
#include "tools/standin/LoginRoadScript.h"
#include "tools/standin/StandinServer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ve::platform {
class WindowSurface;
enum class TouchPhase;
}
class AppDelegate;

namespace scriptrun {

struct SessionOptions {
    std::string resDir;   // the resource directory (assets/)
    std::string outDir;   // screenshots, contact sheet and velm.log
    bool window = false;  // draw into a window (falls back to headless without a display)
};

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Before startStandins and prepareGame: the game's data directory is `dir` (made when
    // missing), kept after the run, and the stand-in keeps its world in the file `standinState`
    // (when not empty) as velm_standin --state does, so that a later run, or a run after this one
    // was killed, goes on from both.
    void keepAcrossRuns(const std::string& dir, const std::string& standinState);
    // The stand-ins' world reads its tables from `resDir` and keeps the run's time: the virtual
    // clock the game's server time follows too.
    bool startStandins(const std::string& resDir, std::string& error);
    // The game's settings (server addresses, directories, tables checked), its log, the
    // surface and the director. False with the reason. The data directory is made the first
    // time and kept for a restart.
    bool prepareGame(const SessionOptions& options, std::string& error);
    // After endGame: what a fresh start of the program would find again (no message handler, no
    // tables, no player data), so the next prepareGame and runGame start the game anew on the
    // same data directory and stand-ins.
    void forgetGame();
    // Launches the application delegate with `play` as its main loop; false when the game did
    // not start (the cause is in velm.log and on stderr).
    bool runGame(const std::function<void()>& play);
    // Ends the game as velm ends: the update worker stopped (for a restart it is left to end its
    // work, which a stop would leave stopped for the next start), the store detached, the
    // director ended.
    void endGame(bool restarting = false);

    standin::StandinServer& server() { return *m_server; }
    standin::LoginRoadScript& script() { return *m_script; }
    standin::HttpStandin& http() { return m_http; }
    uint16_t port(standin::Port p) const { return m_server->port(p); }
    // The update server answers that the application and its resources are current.
    void offerNoUpdate();
    // With on, the game's login server is a loopback port nobody listens on (from the next
    // connect); with off, the stand-in again.
    void setLoginUnreachable(bool unreachable);

    const std::string& dataDir() const { return m_dataDir; }
    CapturingSurface* surface() const { return m_surface; }
    ve::platform::WindowSurface* window() const { return m_window; }
    bool isWindowed() const { return m_window != nullptr; }
    // The window's close button was pressed.
    bool closeRequested() const { return m_closeRequested; }
    // With on, the window's mouse, wheel and keys reach the game as in velm (a replay's window
    // takes none by default), in this game and after a restart; `touched`, when set, is told of
    // each touch phase the window gave the game, once the game has taken it.
    void setWindowInput(bool on, std::function<void(ve::platform::TouchPhase)> touched = {});

    static constexpr int kFramesPerSecond = 60;
    // The director's frame clock counts drawn frames; only the runner moves it.
    void advanceFrameClock() { ++m_frames; }
    // Every frame, drawn or not, moves the time of day the game reads.
    void countFrame() { ++m_allFrames; }

private:
    std::shared_ptr<standin::LoginRoadScript> m_script;
    std::unique_ptr<standin::StandinServer> m_server;
    standin::HttpStandin m_http;
    std::string m_dataDir;
    bool m_keepDataDir = false;
    std::string m_standinState;
    CapturingSurface* m_surface = nullptr;          // owned by the director's GL view
    ve::platform::WindowSurface* m_window = nullptr; // inside m_surface when windowed
    std::unique_ptr<AppDelegate> m_app;
    int64_t m_frames = 0;
    // Read by the stand-ins' thread for the world's time.
    std::atomic<int64_t> m_allFrames{0};
    int64_t m_startOfRun = 0;
    bool m_directorMade = false;
    bool m_closeRequested = false;
    bool m_loginUnreachable = false;
    bool m_windowInput = false;
    std::function<void(ve::platform::TouchPhase)> m_windowTouched;

    std::string loginServerAddress() const;
    // The window's events to the game: its life cycle and close button, and with window input
    // on, its mouse, wheel and keys.
    void connectWindow();
};

} // namespace scriptrun
