// Start-up cost of the whole program: velm (headless, on the sample assets, fresh data
// directory) until its first frame is drawn, its resident memory then and its peak, against a
// bare EGL + GLES2 program that draws one frame, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/BenchCost.h"

namespace {

using ve::bench::medianOf;

struct ProcessRun {
    double firstFrameMs = 0;   // start until "frames drawn" is printed
    double totalMs = 0;        // start until the process has ended
    double residentMiB = 0;    // when the line arrived
    double peakMiB = 0;
    bool ok = false;
};

double residentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

ProcessRun runUntilFirstFrame(const std::vector<std::string>& args)
{
    ProcessRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        setenv("EGL_PLATFORM", "surfaceless", 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
        text.append(buf, static_cast<size_t>(n));
        if (text.find("frames drawn") != std::string::npos) {
            run.firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            run.residentMiB = residentMiB(child);
            break;
        }
    }
    while (read(out[0], buf, sizeof buf) > 0) {
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.totalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.firstFrameMs > 0;
    return run;
}

// velm and the bare program run in turn; figures are medians over the runs, so a burst of
// other load on the machine during one run does not tip the ratio.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    const std::string data = std::filesystem::temp_directory_path() / ("velm-bench-" + std::to_string(getpid()));
    std::vector<double> velmFirst, velmTotal, velmResident, bareTotal;
    double velmPeak = 0, barePeak = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        // Nothing listens on port 1: the server-list fetch fails at once, as with no network.
        const ProcessRun velm = runUntilFirstFrame({VELM_BINARY, "--frames", "1", "--res-dir", VELM_TABLE_ASSETS,
                                                    "--data-dir", data, "--update-server", "127.0.0.1:1"});
        const ProcessRun bare = runUntilFirstFrame({BARE_EGL_BINARY});
        if (!velm.ok || !bare.ok) {
            state.SkipWithError("a program did not draw its frame");
            break;
        }
        state.SetIterationTime(velm.firstFrameMs / 1000.0);
        velmFirst.push_back(velm.firstFrameMs);
        velmTotal.push_back(velm.totalMs);
        velmResident.push_back(velm.residentMiB);
        velmPeak = std::max(velmPeak, velm.peakMiB);
        bareTotal.push_back(bare.totalMs);
        barePeak = std::max(barePeak, bare.peakMiB);
    }
    std::filesystem::remove_all(data);
    if (velmTotal.empty()) return;
    state.counters["first_frame_ms"] = medianOf(velmFirst);
    state.counters["first_frame_limit_ms"] = 300;
    state.counters["resident_MiB"] = medianOf(velmResident);
    state.counters["resident_limit_MiB"] = 100;
    state.counters["velm_process_ms"] = medianOf(velmTotal);
    state.counters["bare_process_ms"] = medianOf(bareTotal);
    state.counters["process_ratio"] = medianOf(velmTotal) / medianOf(bareTotal);
    state.counters["process_ratio_limit"] = 1.5;
    state.counters["velm_peak_MiB"] = velmPeak;
    state.counters["bare_peak_MiB"] = barePeak;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace
