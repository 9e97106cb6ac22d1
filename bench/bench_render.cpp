// Rendering costs on the headless GL context: loading a PNG into a texture.
#include "bench/BenchGL.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "platform/image/Image.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ve;
using ve::bench::benchSurface;

namespace {

std::string writeBenchPng(int side)
{
    std::vector<std::uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    std::vector<std::uint8_t> png;
    std::string error;
    platform::encodePng(rgba.data(), side, side, png, error);
    const std::string path = "/tmp/velm_bench_" + std::to_string(getpid()) + "_" + std::to_string(side) + ".png";
    FILE* f = std::fopen(path.c_str(), "wb");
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
BENCHMARK(BM_PngTextureLoad)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
