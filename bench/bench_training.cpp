// The skill training screen with five trainings running: opening it (its layout files read
// into widgets, the five panels with their heroes' figures built, and the first frame) against
// a plain JSON parse of the files it reads plus the quads it shows drawn as one raw batch; and
// one frame of the open screen, its five countdowns ticking, against those quads drawn raw.
// Each pair runs in turns and is compared by medians. Every opening is a first read (the
// reader's cache of parsed files is emptied first); images and figures stay cached, as when
// the screen opens again.
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "bench/ScreenRects.h"
#include "bench/SampleTables.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/training/HeroSkillTrain.h"
#include "cscommon/msg/dbsync.pb.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeFileUtils.h"
#include "engine/layers/VeLayer.h"
#include "engine/layers/VeScene.h"
#include "engine/render/VeSprite.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Layout.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ve;
using namespace ve::bench;

namespace {

// Base server clock for the sample data. Each slot's training ends (slot + 1) hours after it: slot
// 2 ends at 100000 + 3 * 3600 = 110800. The frame bench counts up from this value.
constexpr int kServerTime = 100000;

bool prepare()
{
    // Runs once per process through the static initializer, so a failure is cached and never
    // retried. It fills pack slots 0 to 4 with heroes 900001 to 900005 at levels 3 to 7. Each slot
    // also gets an opened training record that points at the servant in the same slot.
    static const bool ready = [] {
        VeFileUtils::sharedFileUtils()->addSearchPath(VELM_TABLE_ASSETS);
        if (!sampleTablesLoaded())
            return false;
        LogicPlayer& player = LogicPlayer::instance();
        for (int slot = 0; slot < 5; ++slot) {
            PBPlayerServantCore core;
            core.set_idtype(900001 + slot);
            core.set_level(3 + slot);
            for (int skill : {1001, 1002, 1003, 0, -1, -1})
                core.add_skillid(skill);
            PBPlayerServantCoreWraper servant;
            servant.init(core);
            player.setServantPack(slot, servant);
            PBTrainSlot pb;
            pb.set_isopened(1);
            pb.set_trainservantindex(slot);
            pb.set_endtime(kServerTime + 3600 * (slot + 1));
            PBTrainSlotWraper record;
            record.init(pb);
            player.setTrain(slot, record);
        }
        // Setting the clock to the base time starts every countdown at its full hour count.
        player.setSysTime(kServerTime);
        return true;
    }();
    return ready;
}

// The files the screen reads as it opens.
const std::vector<std::string>& screenFiles()
{
    // The panel file is listed once per slot, so the limit parses it five times, one for each of
    // the five panels.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> list = {HeroSkillTrain::LAYOUT_FILE, HeroSkillTrain::PURCHASE_WAIT};
        for (int slot = 0; slot < 5; ++slot)
            list.push_back(HeroSkillTrain::TRAINING_PANEL);
        return list;
    }();
    return files;
}

// Reads the whole file through the engine's file utilities, parses it with rapidjson and releases
// the buffer with std::free. DoNotOptimize on the result keeps the parse from being dropped.
void plainParse(const std::string& name)
{
    const std::string path = VeFileUtils::sharedFileUtils()->fullPathForFilename(name.c_str());
    unsigned long size = 0;
    unsigned char* bytes = VeFileUtils::sharedFileUtils()->getFileData(path.c_str(), "r", &size);
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(bytes), size);
    benchmark::DoNotOptimize(doc.IsObject());
    std::free(bytes);
}

// Builds a 2x2 white RGBA texture. The min filter is set to linear because the GLES2 default
// filter needs mipmaps, and without them the texture would be incomplete.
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

// Runs one main loop after attaching, so the first frame counts as part of the opening. If create
// returns null, the frame still runs and null is returned.
HeroSkillTrain* openScreen(VeScene* scene)
{
    HeroSkillTrain* screen = HeroSkillTrain::create();
    if (screen)
        scene->addChild(screen);
    VeDirector::sharedDirector()->mainLoop();
    return screen;
}

// Popping the autorelease pool frees what the opening autoreleased before the next round. A null
// screen is accepted.
void closeScreen(HeroSkillTrain* screen)
{
    if (screen)
        screen->removeFromParentAndCleanup(true);
    VePoolManager::sharedPoolManager()->pop();
}

// Opens the screen once to collect the rects it shows inside the bench area; these rects become
// the raw batch's quads. ok stays false on a failed prepare, a null screen, an empty rect list or
// more than 16384 rects. The destructor ends the director in every case, because the constructor
// always started it.
struct TrainingBench {
    VeScene* scene = nullptr;
    std::vector<VeRect> rects;
    bool ok = false;

    TrainingBench()
    {
        scene = startBenchDirector();
        if (!prepare())
            return;
        HeroSkillTrain* screen = openScreen(scene);
        if (screen) {
            collectRects(screen, VeRect(0, 0, kBenchWidth, kBenchHeight), rects);
            ok = !rects.empty() && rects.size() <= 16384;
        }
        closeScreen(screen);
    }
    ~TrainingBench() { endBenchDirector(); }
};

void BM_TrainingScreenOpen(benchmark::State& state)
{
    if (!benchSurface())
        return state.SkipWithError("no GL surface");
    TrainingBench bench;
    if (!bench.ok)
        return state.SkipWithError("the training screen could not be opened on the sample assets");
    const GLuint texture = someTexture();
    {
        RawQuadBatch raw(texture, bench.rects.size());
        extension::GUIReader* reader = extension::GUIReader::instance();
        CostSamples engine, limit;
        for (auto _ : state) {
            // Emptying the reader's cache makes each opening parse its layout files again.
            reader->purgeCachedLayouts();
            HeroSkillTrain* screen = nullptr;
            // Only the engine's wall time becomes the iteration time. The limit is timed after the
            // screen has been closed.
            const Cost cost = timeOnce([&] { screen = openScreen(bench.scene); });
            engine.add(cost);
            // Closing happens outside both timings, so neither side pays for the cleanup.
            closeScreen(screen);
            limit.add(timeOnce([&] {
                for (const std::string& file : screenFiles())
                    plainParse(file);
                fillQuads(raw, bench.rects);
                raw.frame(bench.rects.size());
            }));
            // Called after every raw frame, before the engine draws again.
            raw.handBackToEngine();
            state.SetIterationTime(cost.wall);
        }
        reportCost(state, engine.median(), limit.median(), "limit");
        state.counters["quads"] = static_cast<double>(bench.rects.size());
    }
    glDeleteTextures(1, &texture);
}
BENCHMARK(BM_TrainingScreenOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TrainingScreenFrame(benchmark::State& state)
{
    if (!benchSurface())
        return state.SkipWithError("no GL surface");
    TrainingBench bench;
    if (!bench.ok)
        return state.SkipWithError("the training screen could not be opened on the sample assets");
    const GLuint texture = someTexture();
    {
        RawQuadBatch raw(texture, bench.rects.size());
        // The screen is opened once and stays open across all iterations. Each round times one
        // engine frame against the same quads drawn raw.
        HeroSkillTrain* screen = openScreen(bench.scene);
        LogicPlayer& player = LogicPlayer::instance();
        CostSamples engine, limit;
        int now = kServerTime;
        for (auto _ : state) {
            // A second passes each frame, so all five countdowns change their text.
            player.setSysTime(++now);
            const Cost cost = timeOnce([&] { drawDirectorFrame(); });
            engine.add(cost);
            limit.add(timeOnce([&] {
                fillQuads(raw, bench.rects);
                raw.frame(bench.rects.size());
            }));
            raw.handBackToEngine();
            state.SetIterationTime(cost.wall);
        }
        reportCost(state, engine.median(), limit.median(), "limit");
        state.counters["quads"] = static_cast<double>(bench.rects.size());
        // Closed while the director is still running; the bench's destructor ends the director
        // only after this block.
        closeScreen(screen);
    }
    glDeleteTextures(1, &texture);
}
BENCHMARK(BM_TrainingScreenFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
