// Per-frame cost of particles and tile maps on the headless GL context, each beside a minimal
// batch of the same number of quads (one atlas, one program, one draw) timed in the same run:
// the counter per_raw_batch is how many times the engine's frame costs that floor.
#include "bench/BenchGL.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeNode.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteBatchNode.h"
#include "engine/tilemap/VeTMXTiledMap.h"
#include "platform/image/Image.h"
#include "tests/support/EncodedBytes.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ve;

namespace {

// Builds an 8x8 RGBA image of all 255 (256 bytes) and registers it in the texture cache under
// "bench_white8"; the image is released once the cache has made the texture.
VeTexture2D* whiteTexture()
{
    std::vector<unsigned char> white(8 * 8 * 4, 255);
    auto* image = new VeImage();
    image->initWithImageData(white.data(), static_cast<int>(white.size()), VeImage::kFmtRawData, 8, 8);
    VeTexture2D* texture = VeTextureCache::instance()->addImageWithKey(image, "bench_white8");
    image->release();
    return texture;
}

// Seconds for `frames` frames of the floor: the same quads in one atlas, sent again each
// frame when `upload` is set, drawn with one program and one call.
double rawBatchSeconds(VeTexture2D* texture, const std::vector<_veV3F_C4B_T2F_Quad>& quads, bool upload, long frames)
{
    const auto count = static_cast<unsigned int>(quads.size());
    // The atlas holds exactly count quads and is retained here, balanced by the release before
    // returning.
    auto* atlas = VeTextureAtlas::create(texture, count);
    atlas->retain();
    std::copy(quads.begin(), quads.end(), atlas->getQuads());
    // The quads are copied straight into the atlas storage, so the total is raised by count to
    // make drawQuads cover them.
    atlas->increaseTotalQuadsWith(count);
    VeGLProgram* program = VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor);
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        // Calling getQuads() each frame when upload is set matches the particle side, whose quads
        // change every frame; the tile map passes false.
        if (upload) atlas->getQuads();
        program->use();
        program->setBuiltinUniforms();
        veGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        atlas->drawQuads();
        // glFinish keeps each frame's GPU work inside the timed span, as on the engine side.
        glFinish();
    }
    // Total seconds over all frames, set against the engine's total over the same number of
    // frames.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    atlas->release();
    return seconds;
}

void BM_ParticleEmitters5x500(benchmark::State& state)
{
    if (!bench::benchSurface()) {
        state.SkipWithError("no GL surface");
        return;
    }
    VePoolManager::sharedPoolManager()->push();
    bench::pixelProjection();
    VeTexture2D* texture = whiteTexture();
    std::uint32_t seed = 7;
    // A linear congruential source seeded with 7 makes every run emit the same particles; the
    // first value is 1282168116. The lambda holds seed by reference, so the source is cleared
    // before this function returns.
    VeParticleSystem::setRandomSource([&seed] { return (seed = seed * 1103515245u + 12345u) & 0x7FFFFFFFu; });
    auto* root = new VeNode();
    // Five emitters at x = 150, 330, 510, 690 and 870, all at y = 300.
    for (int e = 0; e < 5; ++e) {
        auto* s = new VeParticleSystemQuad();
        s->initWithParticleCount(500);
        s->autorelease();
        s->setTexture(texture);
        s->setPosition(VePoint(150.0f + 180 * e, 300));
        s->setDuration(kVeParticleDurationInfinity);
        s->setLifespan(100);
        // A very high emission rate, a 100-second lifespan and the update(0.1f) below are set up
        // so that each system starts the timed loop with particles already live.
        s->setEmissionRate(100000);
        s->setAngleVariance(180);
        s->setSpeed(40);
        s->setSpeedVariance(20);
        s->setStartSize(6);
        s->setEndSize(kVeParticleStartSizeEqualToEndSize);
        s->setStartSpinVariance(90);
        s->setStartColor({1, 0.5f, 0.2f, 1});
        s->setEndColor({0.2f, 0.5f, 1, 0.5f});
        root->addChild(s);
        s->update(0.1f);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        VeObject* system = nullptr;
        // Each iteration steps every system by 1/60 s, then clears the screen, draws the whole
        // tree and waits for it to finish.
        VEARRAY_FOREACH(root->getChildren(), system) static_cast<VeParticleSystem*>(system)->update(1.0f / 60);
        glClear(GL_COLOR_BUFFER_BIT);
        root->visit();
        glFinish();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<_veV3F_C4B_T2F_Quad> quads;
    VeObject* child = nullptr;
    VEARRAY_FOREACH(root->getChildren(), child)
    {
        auto* system = static_cast<VeParticleSystemQuad*>(child);
        const _veV3F_C4B_T2F_Quad* q = system->getOwnAtlas()->getQuads();
        // Only the first getParticleIndex() quads of each system's atlas are taken, so the floor
        // draws the particles the last frame held.
        quads.insert(quads.end(), q, q + system->getParticleIndex());
    }
    const double floor = rawBatchSeconds(texture, quads, true, state.iterations());
    // The floor > 0 check guards the division. For example, 1.2 s for the engine against 0.4 s for
    // the floor reports 3.
    if (floor > 0) state.counters["per_raw_batch"] = seconds / floor;
    // 2,500 = 5 emitters x 500 particles.
    state.SetItemsProcessed(state.iterations() * 2500);
    root->release();
    VeParticleSystem::setRandomSource(nullptr);
    VePoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ParticleEmitters5x500)->Unit(benchmark::kMillisecond);

// A 100 x 100 map of 8-pixel tiles in a temporary directory.
std::string writeBenchMap()
{
    // The process id in the directory name keeps runs that overlap apart.
    const std::string dir = "/tmp/velm_bench_map_" + std::to_string(getpid());
    std::remove((dir + "/t.png").c_str());
    // Files left by an earlier run with the same id are removed first; mkdir's result is not
    // checked, so a directory that already exists is reused.
    std::remove((dir + "/m.tmx").c_str());
    ::mkdir(dir.c_str(), 0700);
    // A 16x16 image of 8-pixel tiles holds four tiles, which the gids 1 to 4 below use.
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 200), png;
    std::string error;
    platform::encodePng(rgba.data(), 16, 16, png, error);
    if (FILE* f = std::fopen((dir + "/t.png").c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    std::vector<std::uint8_t> bytes;
    // Each tile is a 4-byte little-endian gid that cycles 1, 2, 3, 4 (i = 5 gives bytes {2, 0, 0,
    // 0}), for 40,000 bytes in all.
    for (int i = 0; i < 10000; ++i) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i % 4 + 1), 0, 0, 0});
    const std::string b64 = test::base64Encode(bytes);
    const std::string tmx = "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"orthogonal\" width=\"100\" "
                            "height=\"100\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" name=\"t\" "
                            "tilewidth=\"8\" tileheight=\"8\"><image source=\"t.png\"/></tileset><layer name=\"l\" "
                            "width=\"100\" height=\"100\"><data encoding=\"base64\">" +
                            b64 + "</data></layer></map>";
    if (FILE* f = std::fopen((dir + "/m.tmx").c_str(), "wb")) {
        std::fwrite(tmx.data(), 1, tmx.size(), f);
        std::fclose(f);
    }
    return dir;
}

void BM_TileLayer100x100(benchmark::State& state)
{
    if (!bench::benchSurface()) {
        state.SkipWithError("no GL surface");
        return;
    }
    VePoolManager::sharedPoolManager()->push();
    bench::pixelProjection();
    const std::string dir = writeBenchMap();
    VeTMXTiledMap* map = VeTMXTiledMap::create((dir + "/m.tmx").c_str());
    // The map must load with exactly one child, its one layer; otherwise the pool pushed above is
    // popped before returning.
    if (!map || map->getChildrenCount() != 1) {
        state.SkipWithError("the map did not load");
        VePoolManager::sharedPoolManager()->pop();
        return;
    }
    map->retain();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        map->visit();
        glFinish();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The layer child is treated as a VeSpriteBatchNode, and its atlas supplies both the quads and
    // the texture for the floor.
    VeTextureAtlas* atlas = static_cast<VeSpriteBatchNode*>(map->getChildren()->objectAtIndex(0))->getTextureAtlas();
    const std::vector<_veV3F_C4B_T2F_Quad> quads(atlas->getQuads(), atlas->getQuads() + atlas->getTotalQuads());
    // upload is false because tile quads do not change between frames.
    const double floor = rawBatchSeconds(atlas->getTexture(), quads, false, state.iterations());
    if (floor > 0) state.counters["per_raw_batch"] = seconds / floor;
    // 10,000 = the 100 x 100 tiles drawn per frame.
    state.SetItemsProcessed(state.iterations() * 10000);
    map->release();
    std::remove((dir + "/t.png").c_str());
    // Both files are removed before rmdir, which only removes an empty directory.
    std::remove((dir + "/m.tmx").c_str());
    ::rmdir(dir.c_str());
    VePoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_TileLayer100x100)->Unit(benchmark::kMillisecond);

}  // namespace
