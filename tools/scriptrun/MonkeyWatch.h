#pragma once
// The random-press run's check of a screen's way out, made after every step (the `watch`
// command turns it on in a replayed script, so a replay fails where the run did): it fails
// after 30 s of game time in which nothing acted (no change of the active screen, of the
// screens, dialogs and controls on stage, no request sent, no text changed by what the player
// did) while every control there was pressed, the back key too (when a layer takes it), and
// every rune gesture drawn (when the battle's gesture layer is on stage). A label whose text
// changes during a step in which the player did nothing (a countdown, a clock) moves on its
// own: its changes are never the screen acting, so a running countdown hides no dead end. The back key's question whether to leave the game, and
// leaving it, are no way out of a screen. The stale-frame check, crashes and sanitizer reports
// are the runner's and the process's; the wait overlay's bound is the run's `wait no waiting`.
// More checks ride on it: every class holding controls on stage is known to the table of ways
// out (MonkeyWayOuts.h), a pop-up's way out leaves it (MonkeyWayBack.h), and no request that
// changes the world goes twice (MonkeyRequests.h). It also learns which controls spend or send
// (a press on them sent a request that changes the world), which the run now and then presses
// twice quickly (MonkeyActions.h).
#include "tools/scriptrun/MonkeyRequests.h"
#include "tools/scriptrun/MonkeyStage.h"
#include "tools/scriptrun/MonkeyWayBack.h"
#include "tools/scriptrun/Runner.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace scriptrun {

class MonkeyWatch : public StepCheck {
public:
    static constexpr double kStuckSeconds = 30;

    bool afterStep(Runner& runner, const Step& step) override;

    // Seconds of game time since something last acted.
    double quietSeconds(const Runner& runner) const;
    // What has not been tried since something last acted.
    std::vector<const Control*> untriedControls(const PlayerChoices& choices) const;
    bool backTried() const { return m_backTried; }
    // Whether a way out was pressed and is still to be seen leaving (MonkeyWayBack.h).
    bool judgingWayOut() const { return m_wayBack.judging(); }
    // Whether a press on the control (or one of its name, kind and caption in the same holder)
    // sent a request that changes the world in this run.
    bool sends(const Control& control) const { return m_senders.count(senderKey(control)) != 0; }
    bool signTried(int sign) const { return m_signs.count(sign) != 0; }

private:
    bool checkWayOut(Runner& runner, const PlayerChoices& choices);
    bool checkRequests(Runner& runner, const Step& step, bool& sentWorldRequest);
    bool checkHolders(Runner& runner, const PlayerChoices& choices);
    static std::string senderKey(const Control& control);
    // The control the step's press reached on the stage it began on, if any.
    const std::string* pressedSender(Runner& runner) const;
    bool checkWayBack(Runner& runner, const Step& step, const PlayerChoices& choices);

    bool m_started = false;
    StageMakeup m_makeup;
    // The labels on stage seen changing with no press.
    std::set<const ve::VeNode*> m_ticking;
    size_t m_requests = 0;
    double m_actedAt = 0;
    std::set<std::string> m_tried;
    bool m_backTried = false;
    std::set<int> m_signs;
    int64_t m_touches = 0;
    RequestTwiceCheck m_twice;
    size_t m_gameRequests = 0;
    WayBackCheck m_wayBack;
    // Messages the server sent unasked that the game has not read yet (no frame ran since), and
    // the virtual clock when the way back was last checked.
    size_t m_unaskedUnread = 0;
    double m_checkedAt = -1;
    // The controls on stage after the last step: their boxes, touch chains and sender keys.
    struct Placed {
        ve::VeRect box;
        std::vector<std::string> chain;
        std::string sender;
    };
    std::vector<Placed> m_placed;
    std::set<std::string> m_senders;
};

} // namespace scriptrun
