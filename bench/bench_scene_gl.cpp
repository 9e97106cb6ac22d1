// What the game draws: 10,000 textured sprites in one batch node, every one moved every frame,
// drawn headless at 1024x614 through the director's frame, against its limit: a hand-written
// minimal GLES2 batch of the same quads (one VBO written with the moved quads each frame, one
// draw call, the same texture and blend). The two run in turns, frame by frame, and are compared
// by their medians. At 1-pixel quads both sides fill the same few pixels, so the ratio shows the
// engine's own work; at 32 pixels it shows what that work weighs in a frame that fills.
// Also the fixed cost of a frame that draws one sprite.
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/layers/VeScene.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTypes.h"
#include "engine/sprites/VeSpriteBatchNode.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace ve;
using namespace ve::bench;

namespace {

constexpr int kWidth = kBenchWidth;
constexpr int kHeight = kBenchHeight;
constexpr int kSprites = 10000;

// A side x side texture with soft edges (when there is room for them), so blending does real work.
VeTexture2D* spriteTexture(int side)
{
    std::vector<std::uint8_t> rgba(static_cast<size_t>(side * side * 4));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &rgba[static_cast<size_t>((y * side + x) * 4)];
            const int edge = std::min(std::min(x, side - 1 - x), std::min(y, side - 1 - y));
            const std::uint8_t a = static_cast<std::uint8_t>(side < 8 || edge >= 4 ? 255 : edge * 60);
            p[0] = static_cast<std::uint8_t>(x * 8 * a / 255);
            p[1] = static_cast<std::uint8_t>(y * 8 * a / 255);
            p[2] = static_cast<std::uint8_t>(128 * a / 255);
            p[3] = a;
        }
    auto* texture = new VeTexture2D();
    texture->initWithData(rgba.data(), kVeTexture2DPixelFormat_RGBA8888, static_cast<unsigned>(side),
                          static_cast<unsigned>(side), VeSize(static_cast<float>(side), static_cast<float>(side)));
    return texture;
}

// Where sprite i is in frame f: a slow drift over the screen.
void spritePosition(int i, int frame, int side, float& x, float& y)
{
    x = static_cast<float>((i * 37 + frame * 3) % (kWidth - side)) + side / 2.0f;
    y = static_cast<float>((i * 53 + frame * 2) % (kHeight - side)) + side / 2.0f;
}

// Targets: at most 1.10x the minimal batch at 1-pixel quads and 1.05x at 32-pixel quads, in
// wall and CPU time.
void BM_SceneSprites10k(benchmark::State& state)
{
    if (!benchSurface()) return state.SkipWithError("no GL surface");
    const int side = static_cast<int>(state.range(0));
    VeTexture2D* texture = spriteTexture(side);
    VeScene* scene = startBenchDirector();
    VeSpriteBatchNode* batch = VeSpriteBatchNode::createWithTexture(texture, kSprites);
    // The texture holds premultiplied colours (a texture made from raw data cannot say so), so
    // the batch blends them as the limit does, as a batch of a loaded image does.
    batch->setBlendFunc(kVeBlendFuncPremultiplied);
    scene->addChild(batch);
    std::vector<VeSprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        VeSprite* sprite = VeSprite::createWithTexture(texture);
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    VeDirector* director = VeDirector::sharedDirector();
    int n = 0;
    auto engineFrame = [&] {
        for (int i = 0; i < kSprites; ++i) {
            float x = 0, y = 0;
            spritePosition(i, n, side, x, y);
            sprites[static_cast<size_t>(i)]->setPosition(VePoint(x, y));
        }
        director->mainLoop();
    };
    RawQuadBatch minimal(texture->getName(), kSprites);
    if (!minimal.ok()) state.SkipWithError("minimal batch program did not link");
    // The limit writes the moved quads itself, as the engine's frame moves its sprites.
    auto limitFrame = [&] {
        const float s = static_cast<float>(side);
        for (int i = 0; i < kSprites; ++i) {
            float x = 0, y = 0;
            spritePosition(i, n, side, x, y);
            RawQuadBatch::setQuad(minimal.quads()[static_cast<size_t>(i)], x - s / 2, y - s / 2, s, s);
        }
        minimal.frame(kSprites);
    };

    g_uNumberOfDraws = 0;
    engineFrame();
    if (g_uNumberOfDraws != 1) state.SkipWithError("the batch node did not draw in one call");
    const std::vector<std::uint8_t> enginePixels = framePixels();
    limitFrame();
    // The limit is a bound only for the same picture: same places, texture and blend.
    if (framePixels() != enginePixels) state.SkipWithError("the limit draws other pixels than the frame");
    minimal.handBackToEngine();
    CostSamples engine, limit;
    for (auto _ : state) {
        ++n;
        const Cost cost = timeOnce(engineFrame);
        engine.add(cost);
        limit.add(timeOnce(limitFrame));
        minimal.handBackToEngine();
        state.SetIterationTime(cost.wall);
    }
    reportCost(state, engine.median(), limit.median(), "limit");
    endBenchDirector();
    texture->release();
}
BENCHMARK(BM_SceneSprites10k)->ArgName("px")->Arg(1)->Arg(32)->MinTime(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The fixed cost of a frame: one sprite, drawn through the director.
void BM_SceneOneSpriteFrame(benchmark::State& state)
{
    if (!benchSurface()) return state.SkipWithError("no GL surface");
    VeTexture2D* texture = spriteTexture(32);
    VeScene* scene = startBenchDirector();
    VeSprite* sprite = VeSprite::createWithTexture(texture);
    sprite->setPosition(VePoint(100, 100));
    scene->addChild(sprite);
    VeDirector* director = VeDirector::sharedDirector();
    director->mainLoop();
    const LoopTimer timer;
    for (auto _ : state) drawDirectorFrame();
    const Cost cost = timer.stop(state);
    state.counters["ms"] = cost.wall * 1e3;
    state.counters["cpu_ms"] = cost.cpu * 1e3;
    endBenchDirector();
    texture->release();
}
BENCHMARK(BM_SceneOneSpriteFrame)->Unit(benchmark::kMillisecond);

}  // namespace
