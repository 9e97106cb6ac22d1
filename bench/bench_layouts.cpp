// Reading a 300-widget layout file into a widget tree, against a plain parse of the same file
// (read and parsed into a document, nothing built), the two in turns (counter per_parse; target
// at most 5). Every read is a first read: the reader's cache of parsed files is emptied before
// it. And a page of eight cells built from one cell layout, as a list or page view fills its
// page: the layout is read and parsed once a page (counter parses_per_page).
#include "bench/BenchGL.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeFileUtils.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Widget.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 30 panels, each a vertical column of 9 widgets of several kinds with layout parameters.
std::string screenOf300Widgets()
{
    std::string panels;
    for (int p = 0; p < 30; ++p) {
        std::string children;
        for (int i = 0; i < 9; ++i) {
            static const char* kinds[] = {"ImageView", "Button", "LoadingBar", "CheckBox", "Layout"};
            if (!children.empty()) children += ",";
            children += std::string("{\"classname\": \"") + kinds[i % 5] + "\", \"options\": {\"name\": \"w" +
                        std::to_string(p) + "_" + std::to_string(i) +
                        "\", \"tag\": " + std::to_string(p * 10 + i) +
                        ", \"x\": 10, \"y\": 20, \"width\": 30, \"height\": 20, \"ignoreSize\": false,"
                        " \"colorR\": 200, \"opacity\": 255, \"anchorPointX\": 0.5,"
                        " \"layoutParameter\": {\"type\": 1, \"gravity\": 2, \"marginTop\": 4}}}";
        }
        if (!panels.empty()) panels += ",";
        panels += "{\"classname\": \"Panel\", \"options\": {\"name\": \"p" + std::to_string(p) +
                  "\", \"x\": " + std::to_string(p * 30) +
                  ", \"width\": 30, \"height\": 600, \"layoutType\": 1, \"colorType\": 1, \"bgColorB\": 255,"
                  " \"bgColorOpacity\": 255}, \"children\": [" + children + "]}";
    }
    return "{\"version\": \"1.2.0.1\", \"designWidth\": 1024, \"designHeight\": 614, \"widgetTree\": "
           "{\"classname\": \"Layout\", \"options\": {\"name\": \"root\"}, \"children\": [" + panels + "]}}";
}

// A list cell: a panel with an icon, a name, a count and a button.
std::string cellLayout()
{
    auto widget = [](const char* kind, const char* name, int x, const char* extra) {
        return std::string("{\"classname\": \"") + kind + "\", \"options\": {\"name\": \"" + name +
               "\", \"x\": " + std::to_string(x) + ", \"y\": 20, \"width\": 60, \"height\": 30, \"ignoreSize\": false" +
               extra + "}}";
    };
    return "{\"version\": \"1.2.0.1\", \"designWidth\": 300, \"designHeight\": 60, \"widgetTree\": "
           "{\"classname\": \"Panel\", \"options\": {\"name\": \"cell\", \"width\": 300, \"height\": 60,"
           " \"colorType\": 1, \"bgColorB\": 128, \"bgColorOpacity\": 255}, \"children\": [" +
           widget("ImageView", "icon", 10, "") + "," + widget("LoadingBar", "count", 80, ", \"percent\": 40") + "," +
           widget("CheckBox", "pick", 150, "") + "," + widget("Button", "go", 220, "") + "," +
           widget("ImageView", "frame", 10, ", \"opacity\": 128") + "," + widget("Panel", "badge", 270, "") + "]}}";
}

std::string writeBenchFile(const char* stem, const std::string& text)
{
    const std::string p = "/tmp/velm_bench_" + std::string(stem) + "_" + std::to_string(getpid()) + ".json";
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

const std::string& layoutFile()
{
    static const std::string path = [] {
        const std::string p = writeBenchFile("layout", screenOf300Widgets());
        std::atexit([] { std::remove(layoutFile().c_str()); });
        return p;
    }();
    return path;
}

const std::string& cellFile()
{
    static const std::string path = [] {
        const std::string p = writeBenchFile("cell", cellLayout());
        std::atexit([] { std::remove(cellFile().c_str()); });
        return p;
    }();
    return path;
}

double plainParseOnce(const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    unsigned long size = 0;
    unsigned char* bytes = ve::VeFileUtils::sharedFileUtils()->getFileData(path.c_str(), "r", &size);
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(bytes), size);
    benchmark::DoNotOptimize(doc.IsObject());
    std::free(bytes);
    return secondsSince(start);
}

// The faster of two plain parses: the limit must not be flattered by a heap the allocator has
// just handed back to the system.
double plainParseSeconds(const std::string& path)
{
    const double first = plainParseOnce(path);
    return std::min(first, plainParseOnce(path));
}

void BM_ReadLayoutOf300Widgets(benchmark::State& state)
{
    ve::bench::benchSurface();
    const std::string& path = layoutFile();
    ve::extension::GUIReader* reader = ve::extension::GUIReader::instance();
    double readSeconds = 0, parseSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reader->purgeCachedLayouts();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ve::ui::Widget* root = reader->widgetFromJsonFile(path.c_str());
        benchmark::DoNotOptimize(root);
        readSeconds += secondsSince(start);
        state.PauseTiming();
        // Parsed while the widgets still live, so that neither side meets a heap the other
        // has just handed back to the system.
        parseSeconds += plainParseSeconds(path);
        ve::VePoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    if (parseSeconds > 0) state.counters["per_parse"] = readSeconds / parseSeconds;
}
BENCHMARK(BM_ReadLayoutOf300Widgets)->Unit(benchmark::kMicrosecond);

// A page of eight cells, each built from the cell layout, against eight plain parses of it.
void BM_LayoutPageOfEightCells(benchmark::State& state)
{
    ve::bench::benchSurface();
    const std::string& path = cellFile();
    ve::extension::GUIReader* reader = ve::extension::GUIReader::instance();
    double pageSeconds = 0, parseSeconds = 0;
    const unsigned long parsedBefore = reader->getParsedFileCount();
    for (auto _ : state) {
        state.PauseTiming();
        reader->purgeCachedLayouts();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int cell = 0; cell < 8; ++cell) benchmark::DoNotOptimize(reader->widgetFromJsonFile(path.c_str()));
        pageSeconds += secondsSince(start);
        state.PauseTiming();
        for (int cell = 0; cell < 8; ++cell) parseSeconds += plainParseSeconds(path);
        ve::VePoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    const double pages = static_cast<double>(state.iterations());
    state.counters["parses_per_page"] = static_cast<double>(reader->getParsedFileCount() - parsedBefore) / pages;
    if (parseSeconds > 0) state.counters["per_parse"] = pageSeconds / parseSeconds;
}
BENCHMARK(BM_LayoutPageOfEightCells)->Unit(benchmark::kMicrosecond);

} // namespace
