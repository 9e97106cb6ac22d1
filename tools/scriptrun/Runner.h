#pragma once
// Plays the steps of a script against a session: frames at a fixed 1/60 s on the virtual
// clock (drawn while waiting, undrawn while jumping the clock), input delivered through the
// engine's own dispatchers, screenshots, and on the first failed step a report naming the
// line, what was expected and what was found, with a picture of that frame.
#include "tools/scriptrun/Conditions.h"
#include "tools/scriptrun/ContactSheet.h"
#include "tools/scriptrun/Script.h"
#include "tools/scriptrun/Session.h"

#include "engine/core/VeGeometry.h"
#include "platform/clock/Clock.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace scriptrun {

// Where a touch goes: a widget by name, a design-space point, or the shown label of a text.
struct Target {
    enum Kind { Widget, Point, Text, UiText } kind = Widget;
    std::string name;   // widget name, text or uitext key
    ve::VePoint point;
};

// Reads a target from args[i] (one word, or two for "text"/"uitext"); advances i.
bool parseTarget(const Step& step, size_t& i, Target& target, std::string& error);

class Runner;

// A check made after every step that passed (the random-press run's); false fails the step,
// with the reason given through Runner::fail.
class StepCheck {
public:
    virtual ~StepCheck() = default;
    virtual bool afterStep(Runner& runner, const Step& step) = 0;
};

class Runner {
public:
    static constexpr float kFrame = 1.0f / Session::kFramesPerSecond;
    // Checking every skipped frame would make the scripted runs take about three times as long:
    // a stale picture is found once it has stood for this many skipped frames.
    static constexpr int kStaleCheckEvery = 8;

    Runner(Session& session, std::string outDir);

    // Runs steps [begin, end) in order until one fails or one asks for a restart; true when all
    // run passed. A failure is reported on stderr (with a picture of the frame while the game runs).
    bool play(const std::vector<Step>& steps, size_t begin, size_t end);
    // A restart step ends the game; the run goes on at the step after it in a new game.
    void requestRestart() { m_restart = true; }
    bool restartRequested() const { return m_restart; }
    // The step to go on with, and the request forgotten (and the quit: the new game has not
    // asked to end).
    size_t takeRestart()
    {
        m_restart = false;
        m_quitRequested = false;
        return m_resumeAt;
    }
    // Writes the contact sheet of the run's screenshots.
    bool finish(std::string& error);
    void setGameRunning(bool running) { m_gameRunning = running; }
    // The game asked to end (the player confirmed quitting); the run goes on so a script can
    // check it.
    void onGameQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }
    // The platform alerts the game raised (their texts), in order; an alert condition that
    // holds takes the one it matched.
    void onAlert(const std::string& text) { m_alerts.push_back(text); }
    std::vector<std::string>& alerts() { return m_alerts; }
    // The step list index of the first step that needs the game (steps before it set the
    // stand-ins up before the game starts).
    static size_t firstGameStep(const std::vector<Step>& steps);

    // --- used by the commands ----------------------------------------------------------
    Session& session() { return m_session; }
    const Step& step() const { return *m_step; }
    const std::string& outDir() const { return m_outDir; }

    // One frame of 1/60 s; drawn frames also give the stand-ins' threads a moment.
    void frame(bool draw = true);
    void idle(double seconds);
    // Moves the virtual clock on without drawing, in whole frames.
    void jump(double seconds);
    // One frame that takes `seconds` (whole frames of them) before it is drawn and presented, as
    // a frame busy building a screen: the game's clock and its time of day move that far first.
    void slowFrame(double seconds);
    // Runs frames until the condition holds (or, negated, stops holding); false on time-out.
    bool waitFor(const Condition& condition);
    bool expect(const Condition& condition);

    // As a player waits while the loading animation shows: frames run (at most
    // kPressedAnswerSeconds) until the requests a press sent are answered, unless the stand-in
    // holds a request on purpose.
    static constexpr int kPressedAnswerSeconds = 10;
    void awaitPressedAnswers();
    // A player presses only what a presented frame showed: what changed since the last frame
    // drawn (a step that opened a screen, frames run undrawn) is drawn before a press is made.
    void showChanges();
    bool resolve(const Target& target, ve::VePoint& point);
    // A deliberate press where the last one went down comes after a player's reaction time:
    // frames run until a double click's interval has passed since that press (doubletap makes
    // double clicks).
    void paceDeliberatePress(const ve::VePoint& point);
    // A press carries when the script made it: `madeAt` on the virtual clock, now when negative.
    void touchDown(const ve::VePoint& point, double madeAt = -1);
    void touchMove(const ve::VePoint& point);
    void touchUp(const ve::VePoint& point);
    // The mouse wheel over a point: notches to the right and up (away from the user).
    void wheel(const ve::VePoint& point, float notchesRight, float notchesUp);
    // How many touches began so far, and where the latest began.
    int64_t touchesBegun() const { return m_touchesBegun; }
    const ve::VePoint& lastPressAt() const { return m_lastPressAt; }
    // Each press of the current step, in order: the requests the stand-ins had received when it
    // was made (for a press after the step's first, settled first, so that everything the
    // presses before it sent is counted there), and the objects the game made while it handled
    // the press's touches (object ids after `first` up to `last`): its refusal's or notice's tip
    // among them.
    struct Press {
        size_t gameRequests = 0;
        size_t loginRequests = 0;
        std::vector<std::pair<unsigned, unsigned>> made;
        bool madeObject(unsigned id) const;
    };
    const std::vector<Press>& stepPresses() const { return m_presses; }
    void setStepCheck(std::shared_ptr<StepCheck> check) { m_stepCheck = std::move(check); }
    StepCheck* stepCheck() const { return m_stepCheck.get(); }
    // The classes (innermost first) of each handler that claimed the latest touch.
    const std::vector<std::vector<std::string>>& lastTouchTakers() const { return m_takers; }
    bool backKey();

    bool screenshot(const std::string& name);

    // Requests the stand-ins received that a request condition has matched already.
    std::set<std::pair<int, size_t>>& takenRequests() { return m_takenRequests; }

    // Records the failure of the current step; always false, so commands can return it.
    bool fail(const std::string& expected, const std::string& found);
    bool failed() const { return m_failed; }

    // Frames that went through the game's frame loop, and those of them it drew.
    int64_t loopFrames() const { return m_loopFrames; }
    int64_t drawnFrames() const { return m_drawnFrames; }
    // Headless, every nth frame the loop skipped (n = `every`, 0 for none) is checked: the
    // picture left on screen must equal the scene drawn anew, or the run fails there (a change
    // that moved no scene revision left a stale picture).
    void setStaleCheckEvery(int every) { m_staleCheckEvery = every; }
    // Drawn frames paced at 60 a second of real time, headless too, as in a window (for
    // measuring an idle screen's cost); skipped frames are then not checked.
    void setRealTime(bool realTime) { m_realTime = realTime; }
    // What the last `idle` step ran: frames through the loop, frames drawn, and the CPU time of
    // the thread that runs the frame loop, less what that thread spent letting the in-process
    // stand-ins settle before each frame (settleSeconds, which a player's game does not spend).
    struct IdleCost {
        int64_t loopFrames = 0;
        int64_t drawnFrames = 0;
        double cpuSeconds = 0;
        double settleSeconds = 0;
    };
    const IdleCost& idleCost() const { return m_idle; }

    double virtualSeconds() const { return static_cast<double>(m_frames) / Session::kFramesPerSecond; }

private:
    // How long (real time) a frame waits for the update worker's fetch at most.
    static constexpr int kUpdateWorkerSeconds = 60;
    // How long (real time) a frame waits for the stand-in's exchanges to come to rest at most.
    static constexpr int kStandinSeconds = 10;

    void reportFailure();
    void checkSkippedFrame();
    void settleUpdateWorker();
    static double threadCpuSeconds();

    Session& m_session;
    std::string m_outDir;
    const Step* m_step = nullptr;
    int64_t m_frames = 0;
    int64_t m_loopFrames = 0;
    int64_t m_drawnFrames = 0;
    int64_t m_skippedFrames = 0;
    std::vector<std::uint8_t> m_staleShown, m_staleFresh;
    int m_staleCheckEvery = kStaleCheckEvery;
    bool m_realTime = false;
    IdleCost m_idle;
    bool m_countingIdle = false;       // inside an idle step
    double m_idleSettleSeconds = 0;    // its thread's CPU in the stand-ins' settling
    int m_nextTouchId = 1;
    int64_t m_touchesBegun = 0;
    std::vector<Press> m_presses;
    std::shared_ptr<StepCheck> m_stepCheck;
    int m_touchId = 0;
    ve::VePoint m_lastPressAt;
    double m_lastPressTime = -1;
    std::vector<std::vector<std::string>> m_takers;
    std::set<std::pair<int, size_t>> m_takenRequests;
    std::vector<Thumbnail> m_shots;
    bool m_gameRunning = false;
    bool m_quitRequested = false;
    std::vector<std::string> m_alerts;
    bool m_restart = false;
    size_t m_resumeAt = 0;
    bool m_failed = false;
    std::string m_expected;
    std::string m_found;
    ve::platform::MonotonicClock m_realClock;
    int64_t m_realNext = 0;   // microseconds on m_realClock when the next drawn frame is due
    bool m_updateWorkerLate = false;
    bool m_standinLate = false;
};

} // namespace scriptrun
