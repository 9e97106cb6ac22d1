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
// Two more checks ride on it: a pop-up's close, or a tip's OK or cancel, leaves it
// (MonkeyWayBack.h), and no request that changes the world goes twice (MonkeyRequests.h).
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
    bool signTried(int sign) const { return m_signs.count(sign) != 0; }

private:
    bool checkWayOut(Runner& runner, const PlayerChoices& choices);
    bool checkRequests(Runner& runner, const Step& step);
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
};

} // namespace scriptrun
