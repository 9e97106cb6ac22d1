// The formation screen's automatic formation with full packs (400 heroes, 200 runes, ids
// repeating), pressed on the real screen: the candidates read from the player model, sorted and
// placed, the slots' portraits and rune pictures shown and the array sent (unconnected, so
// nothing leaves). The limit is the work the press cannot do without, done the cheapest way:
// the same records read once from the same model, the rune rows looked up in place, placed by
// the same rules, no servant views and no widgets. Both run in turns and are compared by
// medians (target at most 2x); "textures" counts the textures the first press loads.
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/LogicServant.h"
#include "Classes/heroes/AutoFormation.h"
#include "Classes/heroes/TeamSelLayer.h"
#include "cscommon/msg/dbsync.pb.h"
#include "bench/SampleTables.h"
#include "cscommon/table/RuneTable.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "engine/core/VeFileUtils.h"
#include "engine/layers/VeScene.h"
#include "engine/render/VeTextureCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

using namespace ve;
using namespace ve::bench;

namespace {

bool loadSampleTables()
{
    static const bool loaded = [] {
        VeFileUtils::sharedFileUtils()->addSearchPath(VELM_TABLE_ASSETS);
        tableEnv().searchRoot = VELM_TABLE_ASSETS;
        tableEnv().messageBox = [](const std::string& text, const std::string&) {
            std::fprintf(stderr, "bench: %s\n", text.c_str());
        };
        tableEnv().log = [](const std::string&) {};
        return sampleTablesLoaded();
    }();
    return loaded;
}

// Every servant and rune slot filled: six hero ids and ten rune ids in turn, levels, attacks
// and rune levels spread so that every sort has work to do.
void fillPacks()
{
    LogicPlayer& player = LogicPlayer::instance();
    player.setBaseLevel(20);
    for (int i = 0; i < LogicPlayer::getMaxServantNum(); ++i) {
        PBPlayerServantCoreWraper servant;
        servant.setIdType(900001 + i % 6);
        servant.setLevel(1 + (i * 37) % 60);
        servant.setAtk(10 + (i * 53) % 400);
        player.setServantPack(i, servant);
    }
    static const int runes[] = {101, 102, 103, 104, 105, 201, 202, 301, 302, 401};
    for (int j = 0; j < LogicPlayer::getMaxRuneNum(); ++j) {
        PBRuneData data;
        data.set_id(runes[(j * 7) % 10]);
        PBRuneDataWraper rune;
        rune.init(data);
        player.setRunePack(j, rune);
    }
}

void emptyPacks()
{
    LogicPlayer& player = LogicPlayer::instance();
    for (int i = 0; i < LogicPlayer::getMaxServantNum(); ++i)
        player.setServantPack(i, PBPlayerServantCoreWraper());
    for (int j = 0; j < LogicPlayer::getMaxRuneNum(); ++j)
        player.setRunePack(j, PBRuneDataWraper());
}

// The limit: what the automatic formation cannot do without, done the cheapest way the player
// model allows. Each servant record is read once in place (the fields the rules sort by; a
// record holds no state word, so that key is 0, as on the screen), each rune slot's table row is
// looked up in place, and the same rules place them. No servant view is built (the screen builds
// one per hero placed), no widget is touched, nothing is sent.
void placeFromRecords()
{
    LogicPlayer& player = LogicPlayer::instance();
    std::vector<autoformation::HeroCandidate> heroes;
    heroes.reserve(LogicPlayer::getMaxServantNum());
    for (int i = 0; i < LogicPlayer::getMaxServantNum(); ++i) {
        const PBPlayerServantCoreWraper& record = player.getServantPack(i);
        if (record.getIdType() != 0 && record.getIdType() != -1)
            heroes.push_back({i, 0, record.getAtk(), record.getLevel(), false});
    }
    std::vector<autoformation::RuneCandidate> runes;
    std::vector<int> seen;
    for (int j = 0; j < LogicPlayer::getMaxRuneNum(); ++j) {
        const RuneElement* row = RuneTable::instance()->findElement(player.getRunePack(j).getId());
        if (!row || row->SIGN == 0 || row->SIGN == -1 || row->ID == -1)
            continue;
        if (std::find(seen.begin(), seen.end(), row->ID) != seen.end())
            continue;
        seen.push_back(row->ID);
        runes.push_back({j, row->ID, row->Level});
    }
    benchmark::DoNotOptimize(autoformation::placeHeroes(std::move(heroes), 6, 4));
    benchmark::DoNotOptimize(autoformation::placeRunes(std::move(runes), 6));
}

void BM_AutoFormation(benchmark::State& state)
{
    if (!benchSurface()) return state.SkipWithError("no GL surface");
    if (!loadSampleTables()) return state.SkipWithError("the sample tables did not load");
    VeScene* scene = startBenchDirector();
    fillPacks();
    VeTextureCache::instance()->removeAllTextures();
    TeamSelLayer* screen = TeamSelLayer::create();
    if (!screen) {
        endBenchDirector();
        return state.SkipWithError("the formation screen did not open");
    }
    scene->addChild(screen);
    const unsigned texturesBefore = VeTextureCache::instance()->count();
    screen->menuAutoEvent(nullptr, ui::TOUCH_EVENT_ENDED);
    const unsigned texturesLoaded = VeTextureCache::instance()->count() - texturesBefore;
    CostSamples engine, limit;
    for (auto _ : state) {
        const Cost cost = timeOnce([&] { screen->menuAutoEvent(nullptr, ui::TOUCH_EVENT_ENDED); });
        engine.add(cost);
        limit.add(timeOnce(placeFromRecords));
        state.SetIterationTime(cost.wall);
    }
    reportCost(state, engine.median(), limit.median(), "records");
    state.counters["textures"] = texturesLoaded;
    state.counters["heroes"] = LogicPlayer::getMaxServantNum();
    state.counters["runes"] = LogicPlayer::getMaxRuneNum();
    screen->removeFromParentAndCleanup(true);
    emptyPacks();
    endBenchDirector();
}
BENCHMARK(BM_AutoFormation)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
