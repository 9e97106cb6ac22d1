#pragma once
// The game side of a run: one game on the session, or one after each restart step, on the same
// data directory and stand-ins, until the steps end, one fails or the game does not start.
#include "tools/scriptrun/Session.h"

#include <cstddef>
#include <functional>
#include <string>

namespace scriptrun {

class Runner;

// `play(from)` plays the steps from index `from` inside one game (the first call gets `first`,
// a call after a restart the step after the restart, while that is before `end`); true when they
// passed. False when a step failed, the game did not start (named on stderr), or the session
// could not be prepared (`error` says why and `prepared` is false).
bool playGames(Session& session, Runner& runner, const SessionOptions& options, size_t first, size_t end,
               const std::function<bool(size_t from)>& play, std::string& error, bool& prepared);

// While it lives, the game's quit and its platform alerts reach the runner; on every way out of a
// run they are taken back, so nothing points at a runner that is gone.
class GameHooks {
public:
    explicit GameHooks(Runner& runner);
    ~GameHooks();
    GameHooks(const GameHooks&) = delete;
    GameHooks& operator=(const GameHooks&) = delete;
};

} // namespace scriptrun
