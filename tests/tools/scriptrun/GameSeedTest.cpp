// Under a fixed seed the game's dice start alike at every game start, so that a scripted run
// and its replay (or a restart within a run) draw the same: every random source of the game
// draws from them unless a test replaces it.
#include "tools/scriptrun/Session.h"

#include "app/AppDelegate.h"
#include "tests/support/TempDir.h"
#include "tools/standin/StandinTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace scriptrun {
namespace {

TEST(GameSeed, EveryGameStartDrawsTheSameUnderAFixedSeed)
{
    struct Unfix {
        ~Unfix() { AppDelegate::setRandomSeed(std::nullopt); }
    } unfix;
    AppDelegate::setRandomSeed(7u);
    const std::string res = standin::StandinTables::defaultResDir();
    ve::test::TempDir out;
    Session session;
    std::string error;
    ASSERT_TRUE(session.startStandins(res, error)) << error;
    SessionOptions options;
    options.resDir = res;
    options.outDir = out.path();
    std::vector<std::vector<int>> draws;
    for (int game = 0; game < 2; ++game) {
        ASSERT_TRUE(session.prepareGame(options, error)) << error;
        std::vector<int> drawn;
        const bool launched = session.runGame([&drawn] {
            for (int i = 0; i < 8; ++i)
                drawn.push_back(std::rand());
        });
        session.endGame();
        session.forgetGame();
        ASSERT_TRUE(launched);
        // Something drawn between the games must not carry over.
        std::rand();
        draws.push_back(drawn);
    }
    EXPECT_EQ(draws[0], draws[1]);
}

} // namespace
} // namespace scriptrun
