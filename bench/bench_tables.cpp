// Table loading from CSV and from .bin over the sample set scaled up tenfold, and the
// lookups that screens and the battle set-up make.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "cscommon/table/CheckpointTable.h"
#include "cscommon/table/FightTableUtil.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/SkillTableUtil.h"
#include "cscommon/table/StringOpt.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "cscommon/table/TableRegistry.h"
#include "cscommon/table/UITextTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "tools/tablecodec/TableCodec.h"

namespace {

constexpr int kScale = 10;

// Every row repeated kScale times under shifted keys; tables whose keys are bit numbers,
// list positions or a run of levels keep their rows.
std::string scaleCsv(const TableLayout& layout, const std::string& csv) {
    for (const char* kept : {"jfshop", "jtshop", "master", "legion"})
        if (layout.fileBase == kept) return csv;
    const std::vector<std::string> lines = splitByDelims(csv, "\r\n");
    std::string out;
    for (size_t i = 0; i < lines.size() && i < 3; ++i) out += lines[i] + "\n";
    for (int copy = 0; copy < kScale; ++copy) {
        for (size_t i = 3; i < lines.size(); ++i) {
            const size_t comma = lines[i].find(',');
            const std::string key = lines[i].substr(0, comma);
            const std::string shifted = layout.columns[0].isString
                                            ? (copy ? key + "_" + std::to_string(copy) : key)
                                            : std::to_string(std::stoll(key) + copy * 10000000LL);
            out += shifted + lines[i].substr(comma) + "\n";
        }
    }
    return out;
}

struct ScaledSet {
    std::string root;
    std::string csvDir;
    std::string binDir;

    ScaledSet() {
        root = "/tmp/velm_bench_tables_" + std::to_string(::getpid());
        csvDir = root + "/csv";
        binDir = root + "/bin";
        std::filesystem::create_directories(csvDir);
        std::filesystem::create_directories(binDir);
        for (const TableEntry& entry : tableEntries()) {
            std::string csv;
            readWholeFile(std::string(VELM_TABLE_ASSETS) + "/table/" + entry.fileBase + ".csv", csv);
            writeWholeFile(csvDir + "/" + entry.fileBase + ".csv", scaleCsv(entry.layout(), csv));
        }
        std::string error;
        if (!encodeTableDir(csvDir, binDir, error)) std::fprintf(stderr, "bench: %s\n", error.c_str());
        tableEnv().searchRoot = VELM_TABLE_ASSETS;
        tableEnv().messageBox = [](const std::string& text, const std::string&) {
            std::fprintf(stderr, "bench: %s\n", text.c_str());
        };
        tableEnv().log = [](const std::string&) {};
    }
    ~ScaledSet() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

ScaledSet& scaledSet() {
    static ScaledSet set;
    return set;
}

void loadFrom(benchmark::State& state, const std::string& dir) {
    for (auto _ : state) {
        TableData::resetForTests();
        if (!TableData::instance()->loadTables(dir)) state.SkipWithError("loading failed");
    }
    std::uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(dir)) bytes += file.file_size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_LoadTablesCsv(benchmark::State& state) { loadFrom(state, scaledSet().csvDir); }
void BM_LoadTablesBin(benchmark::State& state) { loadFrom(state, scaledSet().binDir); }
BENCHMARK(BM_LoadTablesCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTablesBin)->Unit(benchmark::kMillisecond);

bool loadOnce() {
    static bool loaded = [] {
        TableData::resetForTests();
        return TableData::instance()->loadTables(scaledSet().binDir);
    }();
    return loaded;
}

void BM_Lookups(benchmark::State& state) {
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

void BM_FightPower(benchmark::State& state) {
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
