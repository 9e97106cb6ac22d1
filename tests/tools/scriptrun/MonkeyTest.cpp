// The random-press run's parts that decide what it plays and what it prints: the dice give the
// same draws for a seed, every text it types survives as one script word, every start is
// lines the script parser takes (the same for a seed), and a failure's replay keeps the start
// with the last steps.
#include "tools/scriptrun/Monkey.h"
#include "tools/scriptrun/MonkeyActions.h"
#include "tools/scriptrun/MonkeyStarts.h"
#include "tools/scriptrun/MonkeyWatch.h"
#include "tools/scriptrun/Script.h"

#include "tests/support/TempDir.h"
#include "tools/standin/StandinTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace scriptrun {
namespace {

std::string join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(MonkeyRandom, ASeedDrawsTheSameAndEveryDrawStaysInItsRange)
{
    MonkeyRandom a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);

    MonkeyRandom r(1);
    std::map<size_t, int> drawn;
    for (int i = 0; i < 2000; ++i) {
        const int n = r.between(-3, 3);
        EXPECT_GE(n, -3);
        EXPECT_LE(n, 3);
        const double d = r.between(2.0, 2.5);
        EXPECT_GE(d, 2.0);
        EXPECT_LT(d, 2.5);
        ++drawn[r.weighted({0, 5, 0, 1})];
    }
    // Weights of 0 are never drawn; the others about in proportion.
    EXPECT_EQ(drawn.count(0), 0u);
    EXPECT_EQ(drawn.count(2), 0u);
    EXPECT_GT(drawn[1], 3 * drawn[3]);
    EXPECT_GT(drawn[3], 0);
    EXPECT_EQ(r.below(0), 0u);
}

TEST(MonkeyActions, EveryTypedTextIsOneScriptWordThatReadsBackWhole)
{
    MonkeyRandom random(3);
    std::vector<std::string> texts = {"\"", "\\", "a \"b\" \\c", "# not a comment", "漢字 😀"};
    for (int i = 0; i < 2000; ++i)
        texts.push_back(randomText(random));
    for (const std::string& text : texts) {
        std::vector<std::string> errors;
        const std::vector<Step> steps = parseScript("t.run", "type " + quotedWord(text) + "   # typed", errors);
        ASSERT_TRUE(errors.empty()) << text << ": " << errors.front();
        ASSERT_EQ(steps.size(), 1u);
        ASSERT_EQ(steps[0].args.size(), 1u) << text;
        EXPECT_EQ(steps[0].args[0].text, text);
    }
}

// Once nothing acts, a quit question the back key raised covers every control beneath: the
// probe answers it with its Cancel, which gives the screen back to be judged, where it used to
// wait until the way-out check failed a screen that had a way out; its OK would end the game,
// and a restart the run took itself would stand for a way out of a screen that may have none.
TEST(MonkeyActions, AProbeCancelsAStandingQuitQuestion)
{
    const auto button = [](const char* kind, float x) {
        Control c;
        c.kind = kind;
        c.holder = "TipLayer";
        c.inTip = true;
        c.box = ve::VeRect(x, 200, 170, 50);
        c.centre = ve::VePoint(x + 85, 225);
        return c;
    };
    ControlGroup question;
    question.holder = "TipLayer";
    question.quitQuestion = true;
    // The dim, the OK on the left and the Cancel on the right (no caption text: no table read).
    question.controls = {button("VeMenuItemImage", 0), button("MenuItemBtn", 290), button("MenuItemBtn", 565)};
    question.controls[0].box = ve::VeRect(0, 0, 1024, 614);
    PlayerChoices choices;
    choices.screen = ve::VeSize(1024, 614);
    const MonkeyWatch watch;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        MonkeyRandom random(seed);
        EXPECT_EQ(probeAction(random, choices, watch), "idle 2.00") << "nothing on stage: a wait";
        choices.groups = {question};
        const std::string move = probeAction(random, choices, watch);
        float x = 0, y = 0;
        ASSERT_EQ(std::sscanf(move.c_str(), "tap @%f,%f", &x, &y), 2) << move;
        EXPECT_TRUE(question.controls[2].box.containsPoint(ve::VePoint(x, y))) << move;
        choices.groups.clear();
    }
}

TEST(MonkeyStarts, EveryStartIsAScriptAndASeedGivesTheSameOne)
{
    const std::string res = standin::StandinTables::defaultResDir();
    std::vector<std::string> wanted = {"any", "login", "story", "returning", "summons", "slot", "forget"};
    const std::vector<std::string> slots = monkeySlots();
    ASSERT_FALSE(slots.empty());
    EXPECT_NE(std::find(slots.begin(), slots.end(), "TeamSelLayer"), slots.end());
    EXPECT_EQ(std::find(slots.begin(), slots.end(), "QuitLayer"), slots.end());
    wanted.insert(wanted.end(), slots.begin(), slots.end());
    for (const std::string& name : wanted) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            MonkeyRandom r1(seed), r2(seed);
            MonkeyStart a, b;
            std::string error;
            ASSERT_TRUE(makeMonkeyStart(name, r1, res, a, error)) << name << ": " << error;
            ASSERT_TRUE(makeMonkeyStart(name, r2, res, b, error)) << name;
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.lines, b.lines);
            std::vector<std::string> errors;
            // A start may be empty (the login screen); the replay adds its checks after it.
            parseScript("start.run", join(a.lines) + "watch\n", errors);
            EXPECT_TRUE(errors.empty()) << name << ": " << errors.front();
        }
    }
}

TEST(MonkeyStarts, AScreenSlotComesWithATutorialProgressWithinTheTable)
{
    // The sample table: module 1 has two steps, modules 2 to 6 one each.
    const std::vector<int> lastSteps = {2, 1, 1, 1, 1, 1};
    std::set<std::string> progresses;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        MonkeyRandom random(seed);
        MonkeyStart start;
        std::string error;
        ASSERT_TRUE(makeMonkeyStart("TeamSelLayer", random, standin::StandinTables::defaultResDir(), start, error));
        EXPECT_EQ(start.name, "slot TeamSelLayer");
        EXPECT_EQ(start.lines.back(), "test-open TeamSelLayer");
        const auto guide = std::find_if(start.lines.begin(), start.lines.end(),
                                        [](const std::string& l) { return l.rfind("standin guide ", 0) == 0; });
        ASSERT_NE(guide, start.lines.end());
        std::istringstream steps(guide->substr(14));
        std::vector<int> values;
        for (std::string v; std::getline(steps, v, ',');)
            values.push_back(std::stoi(v));
        ASSERT_EQ(values.size(), lastSteps.size()) << *guide;
        for (size_t m = 0; m < values.size(); ++m) {
            EXPECT_GE(values[m], 0);
            EXPECT_LE(values[m], lastSteps[m]) << *guide;
        }
        progresses.insert(*guide);
    }
    // The finger of the formation screen (module 1 begun, module 4 not) is among them.
    EXPECT_GT(progresses.size(), 10u);

    MonkeyRandom random(1);
    MonkeyStart popup;
    std::string error;
    ASSERT_TRUE(makeMonkeyStart("BuyDiamondLayer", random, standin::StandinTables::defaultResDir(), popup, error));
    EXPECT_EQ(popup.lines.back(), "test-open BuyDiamondLayer popup");
    EXPECT_FALSE(makeMonkeyStart("Nowhere", random, standin::StandinTables::defaultResDir(), popup, error));
    EXPECT_NE(error.find("no start \"Nowhere\" (one of: any, login, story, returning, summons, slot, "), std::string::npos)
        << error;
}

TEST(MonkeyReplay, TheTailKeepsTheStartAndTheLastSteps)
{
    ve::test::TempDir dir;
    std::string replay = "# seed 5\nstandin player returning\ntest-login\nwatch\n# --- the run's steps\n";
    for (int i = 1; i <= 50; ++i)
        replay += "idle 0." + std::to_string(i % 10) + "   # step " + std::to_string(i) + "\n";
    const std::string path = dir.write("replay.run", replay);

    const std::string tail = monkeyReplayTail(path, 40);
    EXPECT_EQ(tail.rfind("# seed 5\nstandin player returning\ntest-login\nwatch\n# --- the run's steps\n", 0), 0u);
    EXPECT_NE(tail.find("(10 earlier steps left out"), std::string::npos);
    EXPECT_EQ(tail.find("# step 10\n"), std::string::npos);
    EXPECT_NE(tail.find("# step 11\n"), std::string::npos);
    EXPECT_NE(tail.find("# step 50\n"), std::string::npos);
    std::vector<std::string> errors;
    EXPECT_EQ(parseScript("tail.run", tail, errors).size(), 43u);
    EXPECT_TRUE(errors.empty());

    // A run cut short before its first step (a crash while starting) keeps the start whole.
    dir.write("replay.run", std::string("# seed 5\ntest-login\nwatch\n"));
    EXPECT_EQ(monkeyReplayTail(path, 40), "# seed 5\ntest-login\nwatch\n");
}

} // namespace
} // namespace scriptrun
