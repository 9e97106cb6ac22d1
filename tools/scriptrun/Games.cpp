/*
 * Runs the game side of a script, one game after another on a single session. Each pass prepares
 * the session, marks the runner as running a game, plays the steps from `from` inside runGame, and
 * ends the game. A passed game whose runner asked for a restart makes the loop continue from the
 * step index the runner hands back. GameHooks routes the game's quit and platform message boxes to
 * the runner, and clears both hooks when it is destroyed.
 */
#include "tools/scriptrun/Games.h"

#include "tools/scriptrun/Runner.h"

#include "Classes/core/GameMainScene.h"
#include "platform/base/MessageBox.h"

#include <cstdio>

namespace scriptrun {

bool playGames(Session& session, Runner& runner, const SessionOptions& options, size_t first, size_t end,
               const std::function<bool(size_t from)>& play, std::string& error, bool& prepared)
{
    prepared = true;
    bool passed = true;
    for (size_t from = first; from < end;) {
        if (!session.prepareGame(options, error)) {
            prepared = false;
            return false;
        }
        runner.setGameRunning(true);
        // `passed` is set by the lambda only if the game actually runs it.
        const bool launched = session.runGame([&] { passed = play(from); });
        runner.setGameRunning(false);
        if (!launched) {
            std::fprintf(stderr, "velm_script: the game did not start (see %s/velm.log)\n", options.outDir.c_str());
            passed = false;
        }
        // A failed or unlaunched game never restarts, even when a restart was asked for.
        const bool restarting = passed && runner.restartRequested();
        session.endGame(restarting);
        if (!restarting)
            return passed;
        // The restart index is taken before the game is forgotten, and the loop prepares a fresh
        // game from there.
        from = runner.takeRestart();
        session.forgetGame();
    }
    return passed;
}

GameHooks::GameHooks(Runner& runner)
{
    GameMainScene::setQuitHandler([&runner] { runner.onGameQuit(); });
    ve::platform::setMessageBoxObserver([&runner](const std::string& text, const std::string&) { runner.onAlert(text); });
}

GameHooks::~GameHooks()
{
    GameMainScene::setQuitHandler(nullptr);
    ve::platform::setMessageBoxObserver(nullptr);
}

} // namespace scriptrun
