#pragma once
// The random-press run's check that a player can always get back out of a pop-up: a press on
// its close button (by the names the layouts give them), or on any button of a tip
// (a dialog that is a TipDialog: the game's tips, the quit question among them, whatever screen
// holds them), takes that button off the stage by the end of the step after the press (within a
// second at most). A press whose answer is awaited is judged from the answer on; one that put a
// tip over the pop-up (a refusal, a notice) or answered a tip of a stack has done its part; a
// tip that takes the place of the one pressed (a later one, read by the game in the same step)
// is another tip, told apart by its buttons' object ids. A button of a pop-up still fading in is
// left alone: such a pop-up may keep its buttons dead till it shows whole. Another button of the
// pop-up that acts does not hide a dead close, as it does for the way-out check (MonkeyWatch.h).
// A close that leaves a mode of its screen rather than the screen has acted too: the controls on
// stage are no longer those it was pressed among.
#include "tools/scriptrun/MonkeyStage.h"

#include <optional>
#include <string>
#include <vector>

namespace scriptrun {

// Whether a press on the control should leave the pop-up holding it.
bool isWayBack(const Control& control);

class WayBackCheck {
public:
    static constexpr double kLeaveSeconds = 1.0;

    // What the step did and what stands after it.
    struct After {
        const PlayerChoices* choices = nullptr;
        std::string screen;       // the active screen's class
        size_t tips = 0;          // the tips standing
        bool pressed = false;     // a touch began and ended where it began
        ve::VePoint at;           // where the latest began
        const std::vector<std::vector<std::string>>* takers = nullptr;   // what claimed it
        bool waiting = false;     // a request the step sent still waits for its answer
        bool restarted = false;   // the game started again
        double seconds = 0;       // the virtual clock
    };
    // Empty while all is well, else the button that did not leave.
    std::string afterStep(const After& after);

private:
    struct Noted {
        std::string holder, name, kind, described;
        std::vector<std::string> chain;
        ve::VeRect box;
        unsigned id = 0;   // the control's object id: a control built in its place is another
        bool same(const Control& c, const std::vector<std::string>& groupChain) const;
        bool same(const Noted& other) const;
    };
    // The names and kinds of every control on stage, sorted: what a press that acted changes.
    static std::vector<std::string> controlsOf(const PlayerChoices& choices);
    std::vector<Noted> m_onStage;
    std::vector<std::string> m_controls;
    std::vector<std::string> m_controlsAtPress;
    std::optional<Noted> m_pending;
    double m_pressedAt = 0;
    bool m_judgeNextStep = false;
    size_t m_tips = 0;
    size_t m_tipsAtPress = 0;
    std::string m_screenAtPress;
};

} // namespace scriptrun
