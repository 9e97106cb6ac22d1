// Rendering costs on the headless GL context: loading a PNG into a texture, and submitting many
// sprites in one frame.
#include "bench/BenchSurface.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeConfiguration.h"
#include "engine/core/VeNode.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeGLExtensions.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "platform/gl/HeadlessSurface.h"
#include "platform/image/Image.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ve;

namespace {

using bench::benchSurface;

std::string writeBenchPng(int side)
{
    std::vector<std::uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    // Each byte is filled from its index, so the image is not one flat colour.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    std::vector<std::uint8_t> png;
    std::string error;
    platform::encodePng(rgba.data(), side, side, png, error);
    // The process id and side in the name keep files from parallel runs and from each size apart.
    const std::string path = "/tmp/velm_bench_" + std::to_string(getpid()) + "_" + std::to_string(side) + ".png";
    FILE* f = std::fopen(path.c_str(), "wb");
    // If the file cannot be opened, nothing is written; addImage then fails, and the benchmark
    // skips.
    if (f) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    return path;
}

void BM_PngTextureLoad(benchmark::State& state)
{
    if (!benchSurface()) {
        state.SkipWithError("no GL surface");
        return;
    }
    const std::string path = writeBenchPng(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Removing the texture by its key after each load keeps the next addImage from being
        // served by the cache, so every iteration decodes and uploads anew.
        VeTexture2D* texture = VeTextureCache::instance()->addImage(path.c_str());
        if (!texture) {
            state.SkipWithError("PNG did not load");
            break;
        }
        VeTextureCache::instance()->removeTextureForKey(path.c_str());
    }
    glFinish();
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations());
}
// Each argument is the image's side in pixels.
BENCHMARK(BM_PngTextureLoad)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_DrawSprites10k(benchmark::State& state)
{
    platform::HeadlessSurface* surface = benchSurface();
    if (!surface) {
        state.SkipWithError("no GL surface");
        return;
    }
    // Sprites from createEmpty go into the pool pushed here, which is popped after the run. The
    // root comes from new and is released explicitly.
    VePoolManager::sharedPoolManager()->push();
    bench::setFlatProjection();

    auto* root = new VeNode();
    for (int i = 0; i < 10000; ++i) {
        VeSprite* sprite = VeSprite::createEmpty();
        sprite->setTextureRect(VeRect(0, 0, 8, 8));
        // Sprites sit 128 to a row, 8 pixels apart: sprite 200 lands at (576, 8).
        sprite->setPosition(VePoint(static_cast<float>(i % 128) * 8, static_cast<float>(i / 128) * 8));
        sprite->setColor(VeColor3B{static_cast<unsigned char>(i), 128, 255});
        // Z orders cycling through 0 to 6 give the children differing local orders to sort.
        root->addChild(sprite, i % 7);
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        root->visit();
        // glFinish inside the loop makes each iteration wait for the drawing to complete, so the
        // measured time includes it.
        glFinish();
    }
    root->release();
    VePoolManager::sharedPoolManager()->pop();
    // Each frame counts 10000 items, one per sprite.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DrawSprites10k)->Unit(benchmark::kMillisecond);

}  // namespace
