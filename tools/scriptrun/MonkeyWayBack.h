#pragma once
// The random-press run's check that a player can always get back out of a pop-up: a press on
// one of its ways out (MonkeyWayOuts.h: its close, a tip's every button, a screen's way back),
// in any step, the first after the pop-up opened included, leaves it: the control it pressed is
// off the stage by the end of the step after the press (within a second at most), a tip come
// over it taking it off no stage (PlayerChoices::beneathTips). A press whose answer is awaited
// is judged from the answer on; one that put a tip over the pop-up (a refusal, a notice),
// answered a tip of a stack or opened another screen has done its part; a tip that takes the
// place of the one pressed (a later one, read by the game in the same step) is another tip, told
// apart by its buttons' object ids. A tip is the press's when the game made it while handling
// the press's touches, or when the press sent a request, whose answer may bring one (a server's
// refusal); a tip a timer put up (the shop's payment notice), or an earlier request's answer,
// is none of its doing. Nor is a tip the server sent unasked (a system tip, a level rise) that
// the game read while the press was judged: of the tips that came after the press's own
// handling, only those beyond one for each such message count. A way out that leaves a mode of
// its pop-up rather than the pop-up has
// acted too: controls of the pop-up that stood at the press are gone. Controls that only came (a
// list filling a frame after its screen opened) are not its doing. A button of a pop-up still
// fading in is left alone: such a pop-up keeps its buttons dead till it shows whole. Another
// button of the pop-up that acts does not hide a dead close, as it does for the way-out check
// (MonkeyWatch.h).
#include "tools/scriptrun/MonkeyStage.h"
#include "tools/scriptrun/MonkeyWayOuts.h"

#include <optional>
#include <string>
#include <vector>

namespace scriptrun {

// Whether a press on the control should leave the pop-up holding it, by the game's table.
bool isWayBack(const Control& control);

class WayBackCheck {
public:
    static constexpr double kLeaveSeconds = 1.0;

    explicit WayBackCheck(const WayOutTable& table = wayOutTable()) : m_table(&table) {}

    // What the step did and what stands after it.
    struct After {
        const PlayerChoices* choices = nullptr;
        std::string screen;       // the active screen's class
        size_t tips = 0;          // the tips standing
        // Of them, those the step's press made while the game handled its touches.
        size_t pressTips = 0;
        // The step's press sent a request (to either server) in its step.
        bool pressSent = false;
        // Messages the server sent unasked (a push, a sync, an acknowledgement again, a reset
        // connection) that the game read in the step: each may have shown one tip.
        size_t unasked = 0;
        bool pressed = false;     // a touch began and ended where it began
        ve::VePoint at;           // where the latest began
        const std::vector<std::vector<std::string>>* takers = nullptr;   // what claimed it
        bool waiting = false;     // a request the step sent still waits for its answer
        bool restarted = false;   // the game started again
        double seconds = 0;       // the virtual clock
    };
    // Empty while all is well, else the button that did not leave.
    std::string afterStep(const After& after);
    // Whether a way out was pressed and has not yet been seen to leave.
    bool judging() const { return m_pending.has_value(); }

private:
    struct Noted {
        std::string holder, name, kind, described;
        std::vector<std::string> chain;
        ve::VeRect box;
        unsigned id = 0;   // the control's object id: a control built in its place is another
        bool same(const Control& c, const std::vector<std::string>& groupChain) const;
        bool same(const Noted& other) const;
    };
    // The names and kinds of every control on stage, sorted, each after its holder's class.
    static std::vector<std::string> controlsOf(const PlayerChoices& choices);
    // Whether a control of `holder` that stood at the press is gone (a mode of it left).
    bool lostControlsOf(const std::string& holder, const std::vector<std::string>& now) const;
    const WayOutTable* m_table;
    // Whether a press at the point went to another control of the chain than the noted one: a
    // smaller control there (a button on a pop-up whose every other tap closes it).
    bool pressedAnother(const Noted& noted, const ve::VePoint& at) const;
    std::vector<Noted> m_onStage;
    // Every control on stage after the last step: its chain, box and object id.
    struct Placed {
        std::vector<std::string> chain;
        ve::VeRect box;
        unsigned id = 0;
    };
    std::vector<Placed> m_placed;
    std::vector<std::string> m_controls;
    std::vector<std::string> m_controlsAtPress;
    std::optional<Noted> m_pending;
    double m_pressedAt = 0;
    bool m_judgeNextStep = false;
    size_t m_tips = 0;
    size_t m_tipsAtPress = 0;
    size_t m_unaskedSincePress = 0;   // in the press's step and the steps judged after it
    bool m_pressSent = false;         // the press sent a request
    std::string m_screenAtPress;
};

} // namespace scriptrun
