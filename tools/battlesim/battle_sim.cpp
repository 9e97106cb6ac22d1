// battle_sim [--res-root DIR] [--guide-count N] STATE_FILE
// Loads the tables from DIR/table (default: assets), runs the battle of STATE_FILE with a
// recording listener and prints the event log, one event per line, then the result.
// Exit status 0 after a battle, 1 when the tables, the file or the state are refused,
// 2 for a bad command line.
//
// The state file (BattleStateFile.h has every detail) holds one record per line:
//   seed N | checkpoint CHAPTER SECTION STAR | rune SLOT RUNE_ID
//   fighter POS ID STONE LIFE ATK S0..S4 [S5] [captain SKILL] [iscaptain N] [captainskill N]
//           [level N] [gettime N] [exp N]
//   backup SLOT (the same as fighter)
//   cast ROUND GESTURE SLOT | cast none   (the left side casts as scripted, not by the AI)
//
// The log: "skill SOURCE [TARGETS] #SKILL" when a skill starts (source -1 for a rune), then
// its events, each ending in the id of its skill: "damage SOURCE TARGET AMOUNT #SKILL",
// "heal ...", "state SOURCE TARGET #SKILL", "die SOURCE TARGET #SKILL", "stone FROM TO COUNT
// TYPE #SKILL"; also "state-end POS", "reserve-enters POS", "rune SIGN" (the left side's cast,
// after its skill's events), "cast-skipped ROUND GESTURE SLOT" (a scripted cast the side could
// not afford) and "round-end N".
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cscommon/battle/BattleLogic.h"
#include "cscommon/battle/SkillEffect.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "tools/battlesim/BattleEventLog.h"
#include "tools/battlesim/BattleStateFile.h"
#include "tools/battlesim/ScriptedGestureGenerator.h"

namespace {
int usage(const char* why) {
    std::fprintf(stderr, "battle_sim: %s\nusage: battle_sim [--res-root DIR] [--guide-count N] STATE_FILE\n", why);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string resRoot = "assets";
    std::string stateFile;
    bool guideGiven = false;
    int guideCount = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--res-root" || arg == "--guide-count") {
            if (i + 1 >= argc) return usage((arg + " needs a value").c_str());
            const std::string value = argv[++i];
            if (arg == "--res-root") {
                resRoot = value;
            } else {
                char* end = nullptr;
                const long parsed = std::strtol(value.c_str(), &end, 10);
                if (value.empty() || *end != '\0' || parsed < -1000000 || parsed > 1000000)
                    return usage(("--guide-count takes an integer, not '" + value + "'").c_str());
                guideCount = static_cast<int>(parsed);
                guideGiven = true;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else if (stateFile.empty()) {
            stateFile = arg;
        } else {
            return usage("only one state file");
        }
    }
    if (stateFile.empty()) return usage("no state file given");
    const std::string tableDir = resRoot + "/table";
    if (!std::filesystem::is_directory(tableDir)) return usage(("no table directory " + tableDir).c_str());
    if (!std::filesystem::is_regular_file(stateFile)) return usage(("no state file " + stateFile).c_str());

    tableEnv().searchRoot = resRoot;  // table paths are resolved below the resource root
    if (!TableData::instance()->loadTables("table")) {
        std::fprintf(stderr, "battle_sim: loading the tables of %s failed\n", tableDir.c_str());
        return 1;
    }
    BattleSetup setup;
    std::string error;
    if (!loadBattleStateFile(stateFile, setup, error)) {
        std::fprintf(stderr, "battle_sim: %s\n", error.c_str());
        return 1;
    }
    if (guideGiven) setGuideCountReader([guideCount] { return guideCount; });

    BattleLogic logic;
    BattleEventLog log;
    if (!logic.init(setup.state, &log)) {
        std::fprintf(stderr, "battle_sim: the battle state was refused (see the log line above)\n");
        return 1;
    }
    ScriptedGestureGenerator script(setup.leftCasts, &log.lines);
    if (setup.scriptedLeft) logic.setLeftGestureGenerator(&script);
    driveBattle(logic, &log);
    for (const std::string& line : log.lines) std::printf("%s\n", line.c_str());
    std::printf("result: %s\n", describeResult(logic).c_str());
    return 0;
}
