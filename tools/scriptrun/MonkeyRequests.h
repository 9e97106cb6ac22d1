#pragma once
// The random-press run's check of requests that change the player's world (a payment, a
// purchase, a reset, a claim, an upgrade): one press sends such a request once, and none is sent
// again while the same request before it waits for its answer. A second one would pay, reset
// or claim twice. The same request is one of the same kind and body: one press may well ask for
// two different things of a kind (the coins and the diamonds of one prize).
#include "tools/standin/StandinServer.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace scriptrun {

// The message's name ("CSTrialTowerReset") when a request of this id changes the world, else
// empty.
std::string worldRequestName(uint16_t id);

class RequestTwiceCheck {
public:
    // The requests a step sent (in the order sent), the presses it made, where each press after
    // the first began among the requests (`laterPresses`: the index of the first request sent
    // at or after it, ascending; what came before the second press is the first's), and whether
    // the client still waits for the answer of a request by its sequence number. Empty when all
    // is well, else what was sent twice. Each press is judged as a press alone: it sends a request
    // once. Of two presses of one step (a double click) two requests of a kind fail only when the
    // first was sent with no wait for its answer (sequence number 0): the stand-in answers within
    // a frame, so a second press after a waited answer may ask again.
    std::string afterStep(const std::vector<standin::Request>& sent, int64_t presses,
                          const std::vector<size_t>& laterPresses, bool (*stillWaiting)(uint16_t seq));

private:
    // The sequence number of the latest of each world-changing request (kind and body) of
    // earlier steps.
    std::map<std::pair<uint16_t, std::string>, uint16_t> m_latest;
};

} // namespace scriptrun
