// Reading a 300-widget layout file into a widget tree, against a plain parse of the same file
// (read and parsed into a document, nothing built), timed in the same run (counter per_parse).
#include "bench/BenchGL.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeFileUtils.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Widget.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <unistd.h>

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

const std::string& layoutFile()
{
    static const std::string path = [] {
        const std::string p = "/tmp/velm_bench_layout_" + std::to_string(getpid()) + ".json";
        std::ofstream(p, std::ios::binary) << screenOf300Widgets();
        std::atexit([] { std::remove(layoutFile().c_str()); });
        return p;
    }();
    return path;
}

double plainParseSeconds(const std::string& path)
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

void BM_ReadLayoutOf300Widgets(benchmark::State& state)
{
    ve::bench::benchSurface();
    const std::string& path = layoutFile();
    double readSeconds = 0, parseSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ve::ui::Widget* root = ve::extension::GUIReader::instance()->widgetFromJsonFile(path.c_str());
        benchmark::DoNotOptimize(root);
        readSeconds += secondsSince(start);
        state.PauseTiming();
        ve::VePoolManager::sharedPoolManager()->pop();
        parseSeconds += plainParseSeconds(path);
        state.ResumeTiming();
    }
    if (parseSeconds > 0) state.counters["per_parse"] = readSeconds / parseSeconds;
}
BENCHMARK(BM_ReadLayoutOf300Widgets)->Unit(benchmark::kMicrosecond);

} // namespace
