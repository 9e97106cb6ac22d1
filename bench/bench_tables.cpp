// Table loading over the sample set (x1) and the set scaled x100, from .bin and from CSV, each
// beside its limit measured in the same run: reading the same .bin bytes and decoding their
// varints in one pass. Also timed in a fresh process (one helper run per iteration), as the
// program meets it at start-up. Then the lookups that screens and the battle set-up make.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "bench/BenchCost.h"
#include "bench/TableBenchSupport.h"
#include "cscommon/table/CheckpointTable.h"
#include "cscommon/table/FightTableUtil.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/SkillTableUtil.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "cscommon/table/UITextTable.h"
#include "cscommon/table/UITextTableUtil.h"

namespace {

using namespace ve::bench;

// The CSV and .bin directories of one scale. The .bin sets are encoded at build time
// (bench/CMakeLists.txt): rows that run side by side only read them.
struct TableSet {
    std::string csvDir;
    std::string binDir;
};

const TableSet& tableSet(int scale)
{
    static std::map<int, TableSet> sets;
    auto it = sets.find(scale);
    if (it != sets.end()) return it->second;
    TableSet set;
    set.csvDir = scale == 1 ? std::string(VELM_TABLE_ASSETS) + "/table"
                            : std::string(VELM_BENCH_TABLE_SETS) + "/x" + std::to_string(scale) + "/table";
    set.binDir = std::string(VELM_BENCH_TABLE_SETS) + "/x" + std::to_string(scale) + "/bin";
    tableEnv().searchRoot = VELM_TABLE_ASSETS;
    tableEnv().messageBox = [](const std::string& text, const std::string&) { std::fprintf(stderr, "bench: %s\n", text.c_str()); };
    tableEnv().log = [](const std::string&) {};
    return sets.emplace(scale, set).first->second;
}

// One helper run; its wall time, and its CPU time from the child's resource usage. The child
// is started without fork: a fork marks this process's whole heap copy-on-write, and the
// in-process loads timed after it would pay a page fault on every page they write.
bool runHelper(const char* mode, const std::string& dir, Cost& cost)
{
    const double wall0 = wallSeconds();
    std::string helper = VELM_TABLE_LOAD_ONCE, modeArg = mode, dirArg = dir;
    char* argv[] = {helper.data(), modeArg.data(), dirArg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    cost.wall = wallSeconds() - wall0;
    cost.cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_TableLimit(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const std::string dir = tableSet(scale).binDir;
    if (decodeTableFilesLimit(dir) == 0) state.SkipWithError("malformed .bin set");
    for (auto _ : state) benchmark::DoNotOptimize(decodeTableFilesLimit(dir));
}
BENCHMARK(BM_TableLimit)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// .bin against the limit (target at most 3x); CSV against .bin (target at most 2x). Every
// iteration times the limit, the .bin load and (for CSV) the CSV load in turn, and the ratios
// are taken between their medians. Emptying the tables between runs is left out (it frees the
// texts and has malloc merge them). Each load then replaces an emptied table and writes into the
// memory its row store kept; the program loads once, into fresh memory, as the fresh-process
// rows below do.
void loadTables(benchmark::State& state, bool csv)
{
    const int scale = static_cast<int>(state.range(0));
    const TableSet& set = tableSet(scale);
    CostSamples limit, bin, text;
    auto load = [&](const std::string& dir, bool asCsv) {
        clearTables();
        bool ok = true;
        const Cost cost = timeOnce([&] { ok = loadTableFiles(dir, asCsv); });
        if (!ok) state.SkipWithError("loading failed");
        return cost;
    };
    for (auto _ : state) {
        limit.add(timeOnce([&] { benchmark::DoNotOptimize(decodeTableFilesLimit(set.binDir)); }));
        const Cost binCost = load(set.binDir, false);
        bin.add(binCost);
        if (csv) {
            const Cost csvCost = load(set.csvDir, true);
            text.add(csvCost);
            state.SetIterationTime(csvCost.wall);
        } else {
            state.SetIterationTime(binCost.wall);
        }
    }
    clearTables();
    const Cost cost = (csv ? text : bin).median();
    reportCost(state, cost, limit.median(), "limit");
    if (csv) {
        const Cost binCost = bin.median();
        state.counters["wall_x_bin"] = cost.wall / binCost.wall;
        state.counters["cpu_x_bin"] = cost.cpu / binCost.cpu;
    }
    TableData::resetForTests();
}
void BM_TableLoadBin(benchmark::State& state) { loadTables(state, false); }
void BM_TableLoadCsv(benchmark::State& state) { loadTables(state, true); }
BENCHMARK(BM_TableLoadBin)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableLoadCsv)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same in a fresh process: the helper's wall time (its start included) and CPU time,
// against the limit run by the same helper in turn. Process start weighs on both sides, so the
// same load and limit are also timed in this process in each round and their ratio is printed
// beside (`in_process_cpu_x_limit`, `in_process_wall_x_limit`).
void loadFresh(benchmark::State& state, const char* mode)
{
    const int scale = static_cast<int>(state.range(0));
    const TableSet& set = tableSet(scale);
    const bool csv = std::string(mode) == "csv";
    const std::string& dir = csv ? set.csvDir : set.binDir;
    CostSamples limit, load, inLimit, inLoad;
    for (auto _ : state) {
        Cost one;
        if (!runHelper("limit", set.binDir, one)) state.SkipWithError("helper failed");
        limit.add(one);
        if (!runHelper(mode, dir, one)) state.SkipWithError("helper failed");
        load.add(one);
        state.SetIterationTime(one.wall);
        inLimit.add(timeOnce([&] { benchmark::DoNotOptimize(decodeTableFilesLimit(set.binDir)); }));
        clearTables();
        bool ok = true;
        inLoad.add(timeOnce([&] { ok = loadTableFiles(dir, csv); }));
        if (!ok) state.SkipWithError("loading failed");
    }
    clearTables();
    reportCost(state, load.median(), limit.median(), "fresh_limit");
    const Cost inProcess = inLoad.median(), inProcessLimit = inLimit.median();
    state.counters["in_process_cpu_x_limit"] = inProcess.cpu / inProcessLimit.cpu;
    state.counters["in_process_wall_x_limit"] = inProcess.wall / inProcessLimit.wall;
    TableData::resetForTests();
}
void BM_TableLoadBinFresh(benchmark::State& state) { loadFresh(state, "bin"); }
void BM_TableLoadCsvFresh(benchmark::State& state) { loadFresh(state, "csv"); }
// Target (x100, .bin): at most 2.5x the limit in CPU and wall time. A fixed number of runs:
// a process start is long and noisy, and the medians need enough of them.
BENCHMARK(BM_TableLoadBinFresh)->Arg(1)->Arg(100)->Iterations(ve::bench::runsOr(21))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableLoadCsvFresh)->Arg(1)->Arg(100)->Iterations(ve::bench::runsOr(21))->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole start-up sequence (tables, load checks, derived indices, map files) from .bin.
void BM_LoadTablesSequenceBin(benchmark::State& state)
{
    const std::string dir = tableSet(static_cast<int>(state.range(0))).binDir;
    for (auto _ : state) {
        TableData::resetForTests();
        if (!TableData::instance()->loadTables(dir)) state.SkipWithError("loading failed");
    }
    TableData::resetForTests();
}
BENCHMARK(BM_LoadTablesSequenceBin)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

bool loadOnce()
{
    static bool loaded = [] {
        TableData::resetForTests();
        return TableData::instance()->loadTables(tableSet(1).binDir);
    }();
    return loaded;
}

void BM_Lookups(benchmark::State& state)
{
    if (!loadOnce()) state.SkipWithError("loading failed");
    int id = 0;
    for (auto _ : state) {
        const int hero = 900001 + (id % 6);
        benchmark::DoNotOptimize(HeroTable::instance()->getHeroElement(hero));
        benchmark::DoNotOptimize(HeroTable::instance()->isHasHeroElement(hero + 7));
        benchmark::DoNotOptimize(CheckpointTable::instance()->getCheckpointElement(101 + id % 3));
        benchmark::DoNotOptimize(UITextTable::instance()->getUITextElement("zuan_shi_bu_zu"));
        benchmark::DoNotOptimize(UITextTableUtil::instance()->formatText("ji_kai_qi", id));
        benchmark::DoNotOptimize(SkillTableUtil::instance()->getSkillInfo(1001 + id % 50));
        ++id;
    }
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_Lookups);

void BM_FightPower(benchmark::State& state)
{
    if (!loadOnce()) state.SkipWithError("loading failed");
    FightPowerParam param;
    param.m_vecServants.resize(10);
    for (int i = 0; i < 6; ++i) {
        PBPlayerServantCoreWraper& servant = param.m_vecServants[static_cast<size_t>(i)];
        servant.setIdType(900001 + i);
        servant.setLife(500);
        servant.setAtk(100);
        servant.setSkillId(0, 1001 + i);
        servant.setSkillId(1, 1002 + i);
        servant.setCaptainSkill(1003);
    }
    param.m_vecRunes = {101, 201, 301, -1};
    param.m_nLevel = 20;
    for (auto _ : state) benchmark::DoNotOptimize(FightTableUtil::instance()->calcFightPower(param));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FightPower);

}  // namespace
