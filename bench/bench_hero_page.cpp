// One page of the starter picker's hero list: eight hero cells built from their layout, filled
// and laid out two to a row, as the picker does when it opens or the list is pulled past its
// end. Cold: texture cache and parsed layouts emptied before each page; warm: both kept. The
// limit is one plain parse of the cell layout file (read and parsed into a document, nothing
// built), timed in turns with the page (per_parse). The page must fit in one frame at 60 Hz
// (frame_share: the page's median wall time over 16.7 ms, target at most 1).
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "bench/SampleAssets.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/heroes/HeroBagElement.h"
#include "Classes/heroes/StarterSelLayer.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeFileUtils.h"
#include "engine/layers/VeScene.h"
#include "engine/render/VeTextureCache.h"
#include "engine/studio/GUIReader.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <string>

using namespace ve;
using namespace ve::bench;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Sixteen heroes of the six sample ids, at spread levels: two full pages.
void fillHeroes()
{
    LogicPlayer& player = LogicPlayer::instance();
    player.setBaseLevel(20);
    for (int i = 0; i < 16; ++i) {
        PBPlayerServantCoreWraper servant;
        servant.setIdType(900001 + i % 6);
        servant.setLevel(1 + (i * 7) % 19);
        servant.setStone(1 + i % 4);
        for (int k = 0; k < 6; ++k)
            servant.setSkillId(k, 1000 + (i % 6) * 5 + k);
        player.setServantPack(i, servant);
    }
}

void emptyHeroes()
{
    LogicPlayer& player = LogicPlayer::instance();
    for (int i = 0; i < 16; ++i)
        player.setServantPack(i, PBPlayerServantCoreWraper());
}

Cost plainParseOnce(const std::string& file)
{
    const std::string path = VeFileUtils::sharedFileUtils()->fullPathForFilename(file.c_str());
    return timeOnce([&] {
        unsigned long size = 0;
        unsigned char* bytes = VeFileUtils::sharedFileUtils()->getFileData(path.c_str(), "r", &size);
        rapidjson::Document doc;
        doc.Parse(reinterpret_cast<const char*>(bytes), size);
        benchmark::DoNotOptimize(doc.IsObject());
        std::free(bytes);
    });
}

void pageAgainstParse(benchmark::State& state, bool cold)
{
    if (!benchSurface()) return state.SkipWithError("no GL surface");
    if (!sampleAssetsLoaded()) return state.SkipWithError("the sample tables did not load");
    VeScene* scene = startBenchDirector();
    fillHeroes();
    extension::GUIReader* reader = extension::GUIReader::instance();
    CostSamples page, parse;
    double parses = 0;
    for (auto _ : state) {
        StarterSelLayer* picker = StarterSelLayer::create();
        if (!picker) {
            state.SkipWithError("the starter picker did not open");
            break;
        }
        scene->addChild(picker);
        picker->setArrayIndex(0);
        if (cold) {
            VeTextureCache::instance()->removeAllTextures();
            reader->purgeCachedLayouts();
        }
        const unsigned long parsedBefore = reader->getParsedFileCount();
        const Cost cost = timeOnce([&] { picker->loadFirstPage(0); });
        parses += static_cast<double>(reader->getParsedFileCount() - parsedBefore);
        page.add(cost);
        parse.add(plainParseOnce(HeroBagElement::LAYOUT_FILE));
        if (picker->getCells().size() != 8)
            state.SkipWithError("the first page does not hold eight cells");
        picker->removeFromParentAndCleanup(true);
        VePoolManager::sharedPoolManager()->pop();
        state.SetIterationTime(cost.wall);
    }
    reportCost(state, page.median(), parse.median(), "parse");
    state.counters["per_parse"] = state.counters["wall_x_parse"];
    state.counters["frame_share"] = page.median().wall / kFrameSeconds;
    state.counters["parses_per_page"] = state.iterations() ? parses / static_cast<double>(state.iterations()) : 0;
    emptyHeroes();
    endBenchDirector();
}

void BM_HeroPickerPageCold(benchmark::State& state) { pageAgainstParse(state, true); }
BENCHMARK(BM_HeroPickerPageCold)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HeroPickerPageWarm(benchmark::State& state) { pageAgainstParse(state, false); }
BENCHMARK(BM_HeroPickerPageWarm)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
