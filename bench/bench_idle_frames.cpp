// Idle screens: the main map, the arena and a chapter's checkpoint list, each reached by a
// scripted run (velm_script --real-time, the game against its in-process stand-ins) and then
// left alone for IDLE_SECONDS at 60 frames per second of real time. Printed: the share of the
// frame loop's frames drawn while idle, and the CPU per idle second against bare_egl_idle, a
// bare EGL program that draws one picture and then wakes 60 times a second with nothing to draw,
// run in turns with velm_script in the same run. Both sides count only their idle loop: the CPU
// time of the thread that runs it over its ticks, each program measuring its own (the stand-ins'
// threads, the set-up and the exit are left out, and so is the time velm_script's loop thread
// spends before each frame letting its in-process stand-ins settle: a player's game has no
// stand-in to wait for). That is the loop's whole cost only while llvmpipe draws on the calling
// thread (LP_NUM_THREADS=0, as bench.sh runs it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/BenchCost.h"

extern char** environ;

namespace {

using ve::bench::medianOf;

// Half a second in a smoke pass, which only shows that the row runs.
double idleSeconds() { return ve::bench::smokeRun() ? 0.5 : 3.0; }

struct Output {
    std::string text;  // what the program printed
    bool ok = false;
};

// Runs a program to its end, reading what it prints.
Output run(const std::vector<std::string>& args)
{
    Output out;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return out;
    }
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.text.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return out;
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

// The bare program's CPU per idle second: its ticks alone, as it reports them.
double bareCpuMsPerIdleSecond()
{
    const Output bare = run({BARE_IDLE_BINARY, std::to_string(idleSeconds())});
    const size_t at = bare.text.find("bare_egl_idle: ");
    long ticks = 0;
    double cpuMs = 0;
    if (!bare.ok || at == std::string::npos ||
        std::sscanf(bare.text.c_str() + at, "bare_egl_idle: %ld ticks, %lf ms of CPU", &ticks, &cpuMs) != 2 ||
        ticks <= 0)
        return -1;
    return cpuMs / (ticks / 60.0);
}

// The script with IDLE_SECONDS of idling after its own steps, in a fresh output directory.
std::string idleScript(const std::string& name, const std::string& dir)
{
    const std::string path = dir + "/" + name + ".run";
    std::FILE* in = std::fopen((std::string(BENCH_IDLE_DIR) + "/" + name + ".run").c_str(), "rb");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!in || !out) {
        if (in) std::fclose(in);
        if (out) std::fclose(out);
        return {};
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, got, out);
    std::fprintf(out, "\nidle %g\n", idleSeconds());
    std::fclose(in);
    std::fclose(out);
    return path;
}

struct IdleRun {
    long long drawn = 0, looped = 0;
    double cpuMs = 0;     // of the last idle step (the one appended), the frame loop's thread's CPU time
    double settleMs = 0;  // that thread's CPU in letting the stand-ins settle, left out of cpuMs
    bool ok = false;
};

IdleRun runIdle(const std::string& script, const std::string& outDir)
{
    IdleRun r;
    const Output out = run({VELM_SCRIPT_BINARY, "--real-time", "--out", outDir, script});
    const size_t at = out.text.find("last idle step: ");
    if (!out.ok || at == std::string::npos) return r;
    r.ok = std::sscanf(out.text.c_str() + at,
                       "last idle step: %lld of %lld frames drawn, %lf ms of CPU, %lf more letting the stand-ins settle",
                       &r.drawn, &r.looped, &r.cpuMs, &r.settleMs) == 4;
    return r;
}

void BM_IdleScreen(benchmark::State& state, const char* name)
{
    // Only with llvmpipe drawing on the frame loop's thread is that thread's time the loop's cost.
    const char* rasterisers = std::getenv("LP_NUM_THREADS");
    if (!rasterisers || std::string(rasterisers) != "0") {
        state.SkipWithError("the idle rows count the frame loop's thread: run them with LP_NUM_THREADS=0 (bench.sh does)");
        return;
    }
    const std::string dir = std::filesystem::temp_directory_path() / ("velm_bench_idle_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string script = idleScript(name, dir);
    if (script.empty()) {
        state.SkipWithError("cannot copy the idle script");
        return;
    }
    std::vector<double> shares, velmCpu, settleCpu, bareCpu;
    for (auto _ : state) {
        const IdleRun idle = runIdle(script, dir + "/out");
        const double bare = bareCpuMsPerIdleSecond();
        if (!idle.ok || bare <= 0 || idle.looped <= 0) {
            state.SkipWithError("velm_script or bare_egl_idle failed");
            break;
        }
        const double seconds = idle.looped / 60.0;
        shares.push_back(static_cast<double>(idle.drawn) / static_cast<double>(idle.looped));
        velmCpu.push_back(idle.cpuMs / seconds);
        settleCpu.push_back(idle.settleMs / seconds);
        bareCpu.push_back(bare);
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(dir);
    if (shares.empty()) return;
    state.counters["drawn_share"] = medianOf(shares);
    state.counters["cpu_ms_per_idle_s"] = medianOf(velmCpu);
    state.counters["settle_ms_per_idle_s"] = medianOf(settleCpu);
    state.counters["bare_cpu_ms_per_idle_s"] = medianOf(bareCpu);
    state.counters["cpu_x_bare_idle"] = medianOf(velmCpu) / medianOf(bareCpu);
}

BENCHMARK_CAPTURE(BM_IdleScreen, main_map, "main_map")->UseManualTime()->Iterations(ve::bench::runsOr(3))->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleScreen, arena, "arena")->UseManualTime()->Iterations(ve::bench::runsOr(3))->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleScreen, checkpoints, "checkpoints")->UseManualTime()->Iterations(ve::bench::runsOr(3))->Unit(benchmark::kSecond);

} // namespace
