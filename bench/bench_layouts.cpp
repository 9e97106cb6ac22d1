// Reading a 300-widget layout file into a widget tree, against a plain parse of the same file
// (read and parsed into a document, nothing built), the two in turns (per_parse, wall_x_limit,
// cpu_x_limit; target at most 5). Every read is a first read: the reader's cache of parsed files is emptied before
// it. And a page of eight cells built from one cell layout, as a list or page view fills its
// page: the layout is read and parsed once a page (parses_per_read, per page).
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeFileUtils.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Widget.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using ve::bench::Cost;
using ve::bench::CostSamples;
using ve::bench::reportCost;
using ve::bench::timeOnce;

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

void plainParseOnce(const std::string& path)
{
    unsigned long size = 0;
    unsigned char* bytes = ve::VeFileUtils::sharedFileUtils()->getFileData(path.c_str(), "r", &size);
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(bytes), size);
    benchmark::DoNotOptimize(doc.IsObject());
    std::free(bytes);
}

// The faster of two plain parses.
Cost plainParse(const std::string& path, int times)
{
    auto run = [&] {
        for (int i = 0; i < times; ++i) plainParseOnce(path);
    };
    const Cost first = timeOnce(run), second = timeOnce(run);
    return {std::min(first.wall, second.wall), std::min(first.cpu, second.cpu)};
}

// Builds `widgets` widgets from the file, each a first read of it (`perRead`) or all of them
// after one (as cells do), in turns with `widgets` plain parses; reports the medians' ratios
// (per_parse is the wall time's).
void readAgainstParse(benchmark::State& state, const std::string& path, int widgets, bool purgeEach)
{
    ve::bench::benchSurface();
    ve::extension::GUIReader* reader = ve::extension::GUIReader::instance();
    const unsigned long parsedBefore = reader->getParsedFileCount();
    // Freed memory stays with the process while this runs: otherwise whichever side comes
    // after a large free meets a heap trimmed back and pays for faulting it in again, and the
    // figures say more about the allocator than about reading.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    CostSamples read, parse;
    for (auto _ : state) {
        reader->purgeCachedLayouts();
        const Cost cost = timeOnce([&] {
            for (int i = 0; i < widgets; ++i) {
                if (purgeEach) reader->purgeCachedLayouts();
                benchmark::DoNotOptimize(reader->widgetFromJsonFile(path.c_str()));
            }
        });
        read.add(cost);
        // Parsed while the widgets still live, so that neither side meets a heap the other has
        // just handed back to the system.
        parse.add(plainParse(path, widgets));
        ve::VePoolManager::sharedPoolManager()->pop();
        state.SetIterationTime(cost.wall);
    }
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
    reportCost(state, read.median(), parse.median(), "limit");
    state.counters["per_parse"] = state.counters["wall_x_limit"];
    state.counters["parses_per_read"] =
        static_cast<double>(reader->getParsedFileCount() - parsedBefore) / static_cast<double>(state.iterations());
}

void BM_ReadLayoutOf300Widgets(benchmark::State& state) { readAgainstParse(state, layoutFile(), 1, true); }
BENCHMARK(BM_ReadLayoutOf300Widgets)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A page of eight cells, each built from the cell layout, against eight plain parses of it.
void BM_LayoutPageOfEightCells(benchmark::State& state) { readAgainstParse(state, cellFile(), 8, false); }
BENCHMARK(BM_LayoutPageOfEightCells)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
