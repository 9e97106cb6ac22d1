// Opening a screen: its layout file read into widgets plus the first frame that shows them,
// against a plain JSON parse of the same file plus the same number of quads, at the widgets'
// own places and sizes, drawn as one raw batch (target at most 5x); and an idle frame of the
// open screen against those quads drawn raw (target at most 2x). Each pair runs in turns and is
// compared by medians. Every opening is a first read (the reader's cache of parsed files is
// emptied before it); images stay in the texture cache, as when a screen opens again.
//
// The layout is a representative screen written by this file (panels, buttons with captions,
// labels, image views, a list with rows: a few dozen widgets), unless VELM_BENCH_SCREEN names
// another layout file.
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "bench/ScreenRects.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeFileUtils.h"
#include "engine/layers/VeScene.h"
#include "engine/studio/GUIReader.h"
#include "engine/layers/VeLayer.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "platform/image/Image.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace ve;
using namespace ve::bench;

namespace {

void writeImage(const std::string& path, int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    std::string error;
    if (!platform::writePngFile(path, rgba.data(), width, height, error)) std::fprintf(stderr, "bench: %s\n", error.c_str());
}

std::string image(const char* key, const char* file)
{
    return std::string(", \"") + key + "\": {\"resourceType\": 0, \"path\": \"" + file + "\"}";
}

std::string widget(const char* kind, const std::string& name, float x, float y, float w, float h, const std::string& extra,
                   const std::string& children = "")
{
    std::string text = std::string("{\"classname\": \"") + kind + "\", \"options\": {\"name\": \"" + name +
                       "\", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
                       ", \"width\": " + std::to_string(w) + ", \"height\": " + std::to_string(h) +
                       ", \"ignoreSize\": false" + extra + "}";
    if (!children.empty()) text += ", \"children\": [" + children + "]";
    return text + "}";
}

// A heroes-like screen: background, title, close button, three info panels (icon, two labels,
// a bar), a list of six rows (frame, icon, name, button) and two buttons below.
std::string screenLayout()
{
    std::string panels;
    for (int p = 0; p < 3; ++p) {
        const std::string n = std::to_string(p);
        const std::string children =
            widget("ImageView", "icon" + n, 40, 60, 64, 64, image("fileNameData", "icon.png")) + "," +
            widget("Label", "name" + n, 150, 90, 120, 24, ", \"text\": \"Hero " + n + "\", \"fontSize\": 20") + "," +
            widget("Label", "level" + n, 150, 60, 120, 20, ", \"text\": \"Level 1" + n + "\", \"fontSize\": 16") + "," +
            widget("LoadingBar", "life" + n, 150, 25, 160, 16, image("textureData", "bar.png") + ", \"percent\": 60");
        if (!panels.empty()) panels += ",";
        panels += widget("Panel", "panel" + n, 20, 420 - p * 140.0f, 320, 130,
                         ", \"colorType\": 1, \"bgColorR\": 40, \"bgColorG\": 40, \"bgColorB\": 60, \"bgColorOpacity\": 255",
                         children);
    }
    std::string rows;
    for (int r = 0; r < 6; ++r) {
        const std::string n = std::to_string(r);
        const std::string children =
            widget("ImageView", "rowIcon" + n, 30, 30, 48, 48, image("fileNameData", "icon.png")) + "," +
            widget("Label", "rowName" + n, 140, 30, 140, 24, ", \"text\": \"Item " + n + "\", \"fontSize\": 18") + "," +
            widget("Button", "rowGo" + n, 330, 30, 96, 36,
                   image("normalData", "button.png") + ", \"text\": \"Go\", \"fontSize\": 16");
        if (!rows.empty()) rows += ",";
        rows += widget("Panel", "row" + n, 0, 0, 420, 60, image("backGroundImageData", "row.png"), children);
    }
    const std::string list = widget("ListView", "list", 380, 80, 440, 420,
                                    ", \"direction\": 1, \"itemMargin\": 4, \"clipAble\": true", rows);
    const std::string root =
        widget("Panel", "root", 0, 0, 1024, 614, image("backGroundImageData", "background.png"),
               widget("Label", "title", 512, 580, 200, 32, ", \"text\": \"Heroes\", \"fontSize\": 28") + "," +
                   widget("Button", "close", 980, 580, 64, 48, image("normalData", "button.png") + ", \"text\": \"Close\"") +
                   "," + panels + "," + list + "," +
                   widget("Button", "sort", 600, 40, 120, 48, image("normalData", "button.png") + ", \"text\": \"Sort\"") + "," +
                   widget("Button", "sell", 760, 40, 120, 48, image("normalData", "button.png") + ", \"text\": \"Sell\""));
    return "{\"version\": \"1.2.0.1\", \"designWidth\": 1024, \"designHeight\": 614, \"widgetTree\": " + root + "}";
}

// The folder of the generated screen, empty when VELM_BENCH_SCREEN names the layout.
const std::string& generatedFolder()
{
    static const std::string dir =
        std::getenv("VELM_BENCH_SCREEN")
            ? std::string()
            : (std::filesystem::temp_directory_path() / ("velm_bench_screen_" + std::to_string(getpid()))).string();
    return dir;
}

const std::string& screenFile()
{
    static const std::string path = [] {
        if (const char* given = std::getenv("VELM_BENCH_SCREEN")) return std::string(given);
        const std::string& dir = generatedFolder();
        std::filesystem::create_directories(dir);
        std::atexit([] { std::filesystem::remove_all(generatedFolder()); });
        writeImage(dir + "/background.png", 256, 160, 20, 30, 50);
        writeImage(dir + "/icon.png", 64, 64, 200, 160, 40);
        writeImage(dir + "/bar.png", 160, 16, 40, 200, 60);
        writeImage(dir + "/button.png", 96, 36, 60, 90, 200);
        writeImage(dir + "/row.png", 128, 32, 70, 70, 90);
        std::ofstream(dir + "/screen.json", std::ios::binary) << screenLayout();
        return dir + "/screen.json";
    }();
    return path;
}

double plainParse(const std::string& path)
{
    const double start = wallSeconds();
    unsigned long size = 0;
    unsigned char* bytes = VeFileUtils::sharedFileUtils()->getFileData(path.c_str(), "r", &size);
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(bytes), size);
    benchmark::DoNotOptimize(doc.IsObject());
    std::free(bytes);
    return wallSeconds() - start;
}

struct OpenScreen {
    ui::TouchGroup* group = nullptr;
    ui::Widget* root = nullptr;
};

OpenScreen openScreen(VeScene* scene, const std::string& path)
{
    OpenScreen open;
    open.root = extension::GUIReader::instance()->widgetFromJsonFile(path.c_str());
    open.group = ui::TouchGroup::create();
    scene->addChild(open.group);
    if (open.root) open.group->addWidget(open.root);
    VeDirector::sharedDirector()->mainLoop();
    return open;
}

void closeScreen(OpenScreen& open)
{
    open.group->removeFromParentAndCleanup(true);
    VePoolManager::sharedPoolManager()->pop();
    open = OpenScreen{};
}

// What the benchmarks share: the director, the screen's rectangles, a texture for the raw batch.
struct ScreenBench {
    VeScene* scene = nullptr;
    std::vector<VeRect> rects;
    bool ok = false;

    ScreenBench()
    {
        scene = startBenchDirector();
        // The generated layout names its pictures relative to its folder, which must be a
        // resource folder for them to be let through, as the game's own folders are. Ending
        // the director drops the search paths, so this is done for every director.
        if (!generatedFolder().empty()) VeFileUtils::sharedFileUtils()->addSearchPath(generatedFolder().c_str());
        OpenScreen open = openScreen(scene, screenFile());
        if (open.root) {
            collectRects(open.root, VeRect(0, 0, kBenchWidth, kBenchHeight), rects);
            ok = !rects.empty() && rects.size() <= 16384;
        }
        closeScreen(open);
    }
    ~ScreenBench() { endBenchDirector(); }
};

// A texture the raw batch samples (any texture does; the engine's white one is at hand).
GLuint someTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

void BM_ScreenOpen(benchmark::State& state)
{
    if (!benchSurface()) return state.SkipWithError("no GL surface");
    const std::string& path = screenFile();
    ScreenBench bench;
    if (!bench.ok) return state.SkipWithError("the screen layout gave no widgets");
    const GLuint texture = someTexture();
    {
        RawQuadBatch raw(texture, bench.rects.size());
        extension::GUIReader* reader = extension::GUIReader::instance();
        CostSamples engine, limit;
        for (auto _ : state) {
            reader->purgeCachedLayouts();
            OpenScreen open;
            const Cost cost = timeOnce([&] { open = openScreen(bench.scene, path); });
            engine.add(cost);
            closeScreen(open);
            limit.add(timeOnce([&] {
                plainParse(path);
                fillQuads(raw, bench.rects);
                raw.frame(bench.rects.size());
            }));
            raw.handBackToEngine();
            state.SetIterationTime(cost.wall);
        }
        reportCost(state, engine.median(), limit.median(), "limit");
        state.counters["quads"] = static_cast<double>(bench.rects.size());
    }
    glDeleteTextures(1, &texture);
}
BENCHMARK(BM_ScreenOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScreenIdleFrame(benchmark::State& state)
{
    if (!benchSurface()) return state.SkipWithError("no GL surface");
    ScreenBench bench;
    if (!bench.ok) return state.SkipWithError("the screen layout gave no widgets");
    const GLuint texture = someTexture();
    {
        RawQuadBatch raw(texture, bench.rects.size());
        OpenScreen open = openScreen(bench.scene, screenFile());
        CostSamples engine, limit;
        for (auto _ : state) {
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
        closeScreen(open);
    }
    glDeleteTextures(1, &texture);
}
BENCHMARK(BM_ScreenIdleFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
