// The ten summon screen, headless at 1024x614: its ten cards each carry a different hero, so
// the tick that takes the summon result reads ten armature exports and their textures. Every
// frame from the opening animation to the last card's landing is timed (fixed 1/60 s steps);
// the worst one is compared with its limit measured in the same run: the same number of
// quads drawn by a minimal GLES2 batch. The exports and textures are dropped before each run,
// as on a first summon.
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "bench/SampleTables.h"

#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/EggModule.h"
#include "Classes/summons/YingLingDianTenLayer.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterTable.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "engine/layers/VeScene.h"
#include "engine/render/VeTextureCache.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace ve;
using namespace ve::bench;

namespace {

// Six heroes and four monsters: ten models, ten exports.
const int kSummoned[YingLingDianTenLayer::CARD_NUM] = {900001, 900002, 900003, 900004, 900005,
                                                        900006, 100001, 100002, 100003, 100004};

std::string exportOf(int id)
{
    const HeroElement hero = HeroTable::instance()->getHeroElement(id);
    const int model = hero.isValidate() ? hero.MODEL : MonsterTable::instance()->getMonsterElement(id).MODEL;
    return "char/" + ModelTable::instance()->getModelElement(model).MODEL + ".ExportJson";
}

GLuint someTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// Target: the worst frame of a ten summon at most a few times the raw batch of its quads.
void BM_TenSummonWorstFrame(benchmark::State& state)
{
    if (!benchSurface()) return state.SkipWithError("no GL surface");
    VeFileUtilsLinux::setResourceDirectory(VELM_TABLE_ASSETS);
    if (!sampleTablesLoaded()) return state.SkipWithError("the sample tables did not load");
    LogicPlayer& player = LogicPlayer::instance();
    for (int i = 0; i < YingLingDianTenLayer::CARD_NUM; ++i) {
        PBPlayerServantCoreWraper servant;
        servant.setIdType(kSummoned[i]);
        servant.setAtk(10 + i);
        servant.setLife(100 + i);
        player.setServantPack(i, servant);
    }
    VeScene* scene = startBenchDirector();
    VeDirector* director = VeDirector::sharedDirector();
    VeTimeval clock{1000, 0};
    director->setTimeSource([&clock] { return clock; });
    auto step = [&] {
        clock.tv_usec += 16667;
        if (clock.tv_usec >= 1000000) {
            clock.tv_usec -= 1000000;
            ++clock.tv_sec;
        }
        director->mainLoop();
    };
    const GLuint texture = someTexture();
    CostSamples worstFrames, limits;
    size_t worstQuads = 0;
    int frames = 0;
    {
        RawQuadBatch raw(texture, 16384);
        for (auto _ : state) {
            for (int id : kSummoned)
                extension::VeArmatureDataManager::instance()->removeArmatureFile(exportOf(id).c_str());
            VeTextureCache::instance()->removeUnusedTextures();
            YingLingDianTenLayer* layer = YingLingDianTenLayer::create(1);
            if (!layer) return state.SkipWithError("the ten summon screen did not open");
            scene->addChild(layer);
            SCPickServant pb;
            for (int i = 0; i < YingLingDianTenLayer::CARD_NUM; ++i)
                pb.add_servanttypeid(i);
            SCPickServantWraper result;
            result.init(pb);
            EggModule::instance().msgPickServant(result);
            Cost worst;
            size_t quads = 0;
            frames = 0;
            while (!layer->getFinishButton()->isEnabled() && frames < 60 * 10) {
                const Cost cost = timeOnce(step);
                if (cost.wall > worst.wall) {
                    worst = cost;
                    quads = quadsShown(scene);
                }
                ++frames;
            }
            if (!layer->getFinishButton()->isEnabled()) return state.SkipWithError("the cards never landed");
            worstFrames.add(worst);
            quads = std::min<size_t>(quads, 16384);
            worstQuads = std::max(worstQuads, quads);
            for (size_t i = 0; i < quads; ++i)
                RawQuadBatch::setQuad(raw.quads()[i], static_cast<float>((i * 97) % (kBenchWidth - 64)),
                                      static_cast<float>((i * 61) % (kBenchHeight - 64)), 64, 64);
            limits.add(timeOnce([&] { raw.frame(quads); }));
            raw.handBackToEngine();
            layer->removeFromParentAndCleanup(true);
            VePoolManager::sharedPoolManager()->pop();
        }
        reportCost(state, worstFrames.median(), limits.median(), "raw_batch");
        state.counters["quads"] = static_cast<double>(worstQuads);
        state.counters["frames"] = frames;
    }
    glDeleteTextures(1, &texture);
    endBenchDirector();
    std::vector<unsigned int> left;
    while (EggModule::instance().popPickServant(left)) {}
}
BENCHMARK(BM_TenSummonWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(ve::bench::runsOr(5));

} // namespace
