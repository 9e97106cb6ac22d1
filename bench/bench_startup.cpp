// Start-up cost of the whole program: velm (headless, on the sample assets, fresh data
// directory) until its first frame is drawn, and its resident memory then (now and peak, read
// from /proc while it runs), against a bare EGL + GLES2 program that draws one frame, measured
// the same way in the same run, the two in turns.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/BenchCost.h"

namespace {

using ve::bench::medianOf;

struct ProcessRun {
    double firstFrameMs = 0;   // start until the "frames drawn" line arrives
    double totalMs = 0;        // start until the process has ended
    double residentMiB = 0;    // when the line arrived
    double peakMiB = 0;        // the most it had resident until then
    bool ok = false;
};

// VmRSS and VmHWM in MiB; false when the process is gone.
bool readMemory(pid_t pid, double& resident, double& peak)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    resident = peak = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) resident = std::atof(line.c_str() + 6) / 1024.0;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::atof(line.c_str() + 6) / 1024.0;
    }
    return resident > 0 && peak > 0;
}

// Runs the program until it ends. Its memory is read the moment its line arrives. A program
// started with a held standard input (`hold`) may wait for it to end before it tears down; it
// ends once the memory has been read.
ProcessRun runUntilFirstFrame(const std::vector<std::string>& args, bool hold)
{
    ProcessRun run;
    int out[2], in[2];
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    if (pipe2(in, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        if (hold) dup2(in[0], 0);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 2);
        if (!hold) dup2(devnull, 0);
        setenv("EGL_PLATFORM", "surfaceless", 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(in[0]);
    std::string text;
    char buf[256];
    ssize_t n;
    bool memoryRead = false;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
        text.append(buf, static_cast<size_t>(n));
        if (text.find("frames drawn") != std::string::npos) {
            run.firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            memoryRead = readMemory(child, run.residentMiB, run.peakMiB);
            break;
        }
    }
    close(in[1]);
    while (read(out[0], buf, sizeof buf) > 0) {
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.totalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.firstFrameMs > 0 && memoryRead;
    return run;
}

struct Samples {
    std::vector<double> firstFrame, total, resident, peak;
    void add(const ProcessRun& run)
    {
        firstFrame.push_back(run.firstFrameMs);
        total.push_back(run.totalMs);
        resident.push_back(run.residentMiB);
        peak.push_back(run.peakMiB);
    }
};

// Targets: first frame at most 1.3x the bare program's, peak resident memory at most 1.10x.
// Figures are medians over the runs, so a burst of other load during one run does not tip them.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    const std::string data = std::filesystem::temp_directory_path() / ("velm-bench-" + std::to_string(getpid()));
    Samples velm, bare;
    int missed = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        // Nothing listens on port 1: the server-list fetch fails at once, as with no network.
        const ProcessRun v = runUntilFirstFrame({VELM_BINARY, "--frames", "1", "--res-dir", VELM_TABLE_ASSETS,
                                                 "--data-dir", data, "--update-server", "127.0.0.1:1"},
                                                false);
        const ProcessRun b = runUntilFirstFrame({BARE_EGL_BINARY, "--hold"}, true);
        if (v.firstFrameMs <= 0 || !b.ok) {
            state.SkipWithError("a program did not draw its frame");
            break;
        }
        // velm cannot be held: when it ended before its memory was read, the run is not counted.
        if (!v.ok) {
            ++missed;
            continue;
        }
        state.SetIterationTime(v.firstFrameMs / 1000.0);
        velm.add(v);
        bare.add(b);
    }
    std::filesystem::remove_all(data);
    if (velm.total.empty()) return;
    const double velmFirst = medianOf(velm.firstFrame), bareFirst = medianOf(bare.firstFrame);
    const double velmPeak = medianOf(velm.peak), barePeak = medianOf(bare.peak);
    state.counters["first_frame_ms"] = velmFirst;
    state.counters["bare_first_frame_ms"] = bareFirst;
    state.counters["first_frame_x_bare"] = velmFirst / bareFirst;
    state.counters["resident_MiB"] = medianOf(velm.resident);
    state.counters["bare_resident_MiB"] = medianOf(bare.resident);
    state.counters["peak_MiB"] = velmPeak;
    state.counters["bare_peak_MiB"] = barePeak;
    state.counters["peak_x_bare"] = velmPeak / barePeak;
    state.counters["process_ms"] = medianOf(velm.total);
    state.counters["bare_process_ms"] = medianOf(bare.total);
    state.counters["runs_missed"] = missed;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace
