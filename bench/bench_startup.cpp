// Start-up cost of the whole program: velm (headless, on the sample assets, fresh data
// directory, no update server answering) until its first frame, and until the first screen a
// player can use, the login form, is drawn; its resident memory then (now and peak, read from
// /proc while it runs) and its minor page faults so far. The first frame's limit is
// bare_egl_logo, a bare EGL + GLES2 program that decodes the logo and draws it as that frame
// does; the login form's is bare_egl_shader_readback, which compiles a shader and draws one
// frame. Each is measured the same way in the same run, the programs in turns;
// bare_egl_clear_swap, which compiles no shader, is reported beside them. The page faults of
// every program are printed beside the ratios: a host that faults more slows every program, a
// program that touches more memory faults more on any host.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Classes/login/LoginLayer.h"
#include "bench/BenchCost.h"

namespace {

using ve::bench::medianOf;

struct ProcessRun {
    std::string line;          // the line waited for
    double lineMs = 0;         // start until that line arrived
    double totalMs = 0;        // start until the process has ended
    double residentMiB = 0;    // when the line arrived
    double peakMiB = 0;        // the most it had resident until then
    double cpuMs = 0;          // CPU time of all its threads (ended ones too) until then
    double minorFaults = 0;    // minor page faults until then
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

// The process's minor page faults so far (minflt, the tenth field of /proc/PID/stat); -1 when
// it is gone.
double readMinorFaults(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return -1;
    // The name in parentheses may hold blanks: the fields are counted from its closing one.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 10 && fields >> field; ++i) {
        if (i == 10) return std::atof(field.c_str());
    }
    return -1;
}

// The process's CPU time so far, all threads, in ms (its CPU-time clock); 0 when it is gone.
double readCpuMs(pid_t pid)
{
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return 0;
    return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

enum class AfterLine {
    Wait,       // the program ends by itself (velm --frames 1 prints its line at the end)
    CloseInput, // a bare program held open by its standard input
    Terminate,  // velm running on: ended as Ctrl-C ends it
};

// Runs the program until it ends. Its memory is read the moment a line holding `marker` arrives.
ProcessRun runUntilLine(const std::vector<std::string>& args, const std::string& marker, AfterLine after)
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
        if (after == AfterLine::CloseInput) dup2(in[0], 0);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 2);
        if (after != AfterLine::CloseInput) dup2(devnull, 0);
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
        const size_t at = text.find(marker);
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
            run.lineMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            run.cpuMs = readCpuMs(child);
            run.minorFaults = readMinorFaults(child);
            memoryRead = readMemory(child, run.residentMiB, run.peakMiB) && run.cpuMs > 0 && run.minorFaults >= 0;
            const size_t begin = text.rfind('\n', at);
            run.line = text.substr(begin == std::string::npos ? 0 : begin + 1);
            run.line.resize(run.line.find('\n'));
            break;
        }
    }
    close(in[1]);
    if (after == AfterLine::Terminate) kill(child, SIGTERM);
    while (read(out[0], buf, sizeof buf) > 0) {
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.totalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.lineMs > 0 && memoryRead;
    return run;
}

ProcessRun runBare(const char* binary) { return runUntilLine({binary, "--hold"}, "frames drawn", AfterLine::CloseInput); }

std::vector<std::string> velmArgs(const std::string& data)
{
    // Nothing listens on port 1: the server list and the update check fail at once, as with no
    // network.
    return {VELM_BINARY, "--res-dir", VELM_TABLE_ASSETS, "--data-dir", data, "--update-server", "127.0.0.1:1"};
}

struct Samples {
    std::vector<double> time, total, resident, peak, cpu, minorFaults;
    void add(const ProcessRun& run, double timeMs)
    {
        time.push_back(timeMs);
        cpu.push_back(run.cpuMs);
        minorFaults.push_back(run.minorFaults);
        total.push_back(run.totalMs);
        resident.push_back(run.residentMiB);
        peak.push_back(run.peakMiB);
    }
};

// The bare programs' figures beside velm's: time, memory and velm's ratios to the limit.
void reportAgainstBare(benchmark::State& state, const char* name, const Samples& velm, const Samples& readback,
                       const Samples& clearSwap)
{
    const double time = medianOf(velm.time), peak = medianOf(velm.peak);
    state.counters[std::string(name) + "_ms"] = time;
    state.counters["resident_MiB"] = medianOf(velm.resident);
    state.counters["peak_MiB"] = peak;
    state.counters["process_ms"] = medianOf(velm.total);
    state.counters["shader_readback_ms"] = medianOf(readback.time);
    state.counters["shader_readback_peak_MiB"] = medianOf(readback.peak);
    state.counters["clear_swap_ms"] = medianOf(clearSwap.time);
    state.counters["clear_swap_peak_MiB"] = medianOf(clearSwap.peak);
    state.counters[std::string(name) + "_x_bare"] = time / medianOf(readback.time);
    state.counters["peak_x_bare"] = peak / medianOf(readback.peak);
    state.counters["peak_x_clear_swap"] = peak / medianOf(clearSwap.peak);
    // CPU until the line, against the bare program's until its frame was read back.
    state.counters["cpu_ms"] = medianOf(velm.cpu);
    state.counters["shader_readback_cpu_ms"] = medianOf(readback.cpu);
    state.counters["cpu_x_bare"] = medianOf(velm.cpu) / medianOf(readback.cpu);
    // Page faults until the line, each program's own.
    state.counters["minflt"] = medianOf(velm.minorFaults);
    state.counters["shader_readback_minflt"] = medianOf(readback.minorFaults);
    state.counters["clear_swap_minflt"] = medianOf(clearSwap.minorFaults);
}

// The first frame shows the logo over the whole screen: the limit is bare_egl_logo, which decodes
// it and draws it so and nothing else. Targets: first frame at most 1.2x bare_egl_logo's time
// (first_frame_x_logo; first_frame_x_bare, against bare_egl_shader_readback, is kept beside it),
// peak resident memory at most 1.10x bare_egl_shader_readback's. Figures are medians over the
// runs, so a burst of other load during one run does not tip them.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    const std::string data = std::filesystem::temp_directory_path() / ("velm-bench-" + std::to_string(getpid()));
    Samples velm, logo, readback, clearSwap;
    int missed = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        std::vector<std::string> args = velmArgs(data);
        args.insert(args.begin() + 1, {"--frames", "1"});
        const ProcessRun v = runUntilLine(args, "frames drawn", AfterLine::Wait);
        const ProcessRun l = runBare(BARE_LOGO_BINARY);
        const ProcessRun b = runBare(BARE_SHADER_READBACK_BINARY);
        const ProcessRun c = runBare(BARE_CLEAR_SWAP_BINARY);
        if (v.lineMs <= 0 || !l.ok || !b.ok || !c.ok) {
            state.SkipWithError("a program did not draw its frame");
            break;
        }
        // velm --frames 1 cannot be held: when it ended before its memory was read, the run is
        // not counted.
        if (!v.ok) {
            ++missed;
            continue;
        }
        state.SetIterationTime(v.lineMs / 1000.0);
        velm.add(v, v.lineMs);
        logo.add(l, l.lineMs);
        readback.add(b, b.lineMs);
        clearSwap.add(c, c.lineMs);
    }
    std::filesystem::remove_all(data);
    if (velm.total.empty()) return;
    reportAgainstBare(state, "first_frame", velm, readback, clearSwap);
    state.counters["bare_logo_ms"] = medianOf(logo.time);
    state.counters["bare_logo_peak_MiB"] = medianOf(logo.peak);
    state.counters["bare_logo_cpu_ms"] = medianOf(logo.cpu);
    state.counters["bare_logo_minflt"] = medianOf(logo.minorFaults);
    state.counters["first_frame_x_logo"] = medianOf(velm.time) / medianOf(logo.time);
    state.counters["cpu_x_logo"] = medianOf(velm.cpu) / medianOf(logo.cpu);
    state.counters["peak_x_logo"] = medianOf(velm.peak) / medianOf(logo.peak);
    state.counters["runs_missed"] = missed;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(ve::bench::runsOr(11))->Unit(benchmark::kMillisecond);

// "velm: login form drawn at frame N; frames until then: median X ms, longest Y ms (frame K)"
bool parseFrames(const std::string& line, double& medianMs, double& longestMs)
{
    const size_t at = line.find("median ");
    return at != std::string::npos &&
           std::sscanf(line.c_str() + at, "median %lf ms, longest %lf ms", &medianMs, &longestMs) == 2 && medianMs > 0;
}

// The first screen a player can use. The login screen holds its logo for a fixed
// LoginLayer::LOGO_SECONDS before the form, a wait of the game's own: the time compared with
// the limit is the time to the login form less that wait (login_form_ms, logo_ms and their
// difference are all reported). Targets: at most 1.5x bare_egl_shader_readback's time, peak
// resident memory at most 1.25x, no frame until the form longer than 3x the median frame, and
// at most 2x its CPU time (the logo's two seconds included: a logo that stands still costs
// next to nothing).
void BM_StartupToLoginForm(benchmark::State& state)
{
    const std::string data = std::filesystem::temp_directory_path() / ("velm-bench-" + std::to_string(getpid()));
    const double logoMs = LoginLayer::LOGO_SECONDS * 1000.0;
    Samples velm, readback, clearSwap;
    std::vector<double> rawMs, longestFrame, medianFrame, longestPerMedian;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const ProcessRun v = runUntilLine(velmArgs(data), "login form drawn", AfterLine::Terminate);
        const ProcessRun b = runBare(BARE_SHADER_READBACK_BINARY);
        const ProcessRun c = runBare(BARE_CLEAR_SWAP_BINARY);
        double median = 0, longest = 0;
        if (!v.ok || !b.ok || !c.ok || !parseFrames(v.line, median, longest)) {
            state.SkipWithError(("a program did not draw its screen: " + v.line).c_str());
            break;
        }
        state.SetIterationTime(v.lineMs / 1000.0);
        rawMs.push_back(v.lineMs);
        velm.add(v, v.lineMs - logoMs);
        readback.add(b, b.lineMs);
        clearSwap.add(c, c.lineMs);
        medianFrame.push_back(median);
        longestFrame.push_back(longest);
        longestPerMedian.push_back(longest / median);
    }
    std::filesystem::remove_all(data);
    if (velm.total.empty()) return;
    reportAgainstBare(state, "login_form_less_logo", velm, readback, clearSwap);
    state.counters["login_form_ms"] = medianOf(rawMs);
    state.counters["logo_ms"] = logoMs;
    state.counters["median_frame_ms"] = medianOf(medianFrame);
    state.counters["longest_frame_ms"] = medianOf(longestFrame);
    state.counters["longest_frame_x_median"] = medianOf(longestPerMedian);
}
BENCHMARK(BM_StartupToLoginForm)->UseManualTime()->Iterations(ve::bench::runsOr(9))->Unit(benchmark::kMillisecond);

} // namespace
