// The steady frame of the chat panel opened after its messages arrived while it was minimised
// (as the game starts it), against the same frame of a panel that was open when they arrived:
// the same rows, the same picture, so that frame is the least the opened panel's can cost. The
// two panels stand on one scene, one shown at a time, and their frames are drawn in turns; and
// each alone in a fresh process, the two processes run in turns, where what a frame does to the
// heap shows in its page faults.
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "bench/ChatBench.h"
#include "bench/SampleAssets.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/TalkModule.h"
#include "Classes/social/TalkLayer.h"
#include "engine/core/VeFileUtils.h"
#include "engine/layers/VeScene.h"
#include "tests/Classes/social/MaximalTalk.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

using namespace ve;
using namespace ve::bench;

namespace {

// Each turn draws a frame of each panel after the one that shows it: the frames a player sees
// while reading the panel. Target: at most 1.05x the panel open throughout, in CPU and wall time.
void BM_ChatFrameOfOpenedPanel(benchmark::State& state)
{
    if (!benchSurface())
        return state.SkipWithError("no GL surface");
    if (!sampleAssetsLoaded())
        return state.SkipWithError("the sample tables did not load");
    VeScene* scene = startBenchDirector();
    LogicPlayer::instance().setBaseId(kChatOwnId);
    drainTalk();
    // Both made before either is on stage: a chat layer made beside one on stage takes it over.
    TalkLayer* throughout = TalkLayer::create();
    TalkLayer* opened = TalkLayer::create();
    if (!throughout || !opened) {
        endBenchDirector();
        return state.SkipWithError("the chat panel could not be made");
    }
    showChatPanel(scene, throughout, false);
    showChatPanel(scene, opened, true);

    auto show = [&](TalkLayer* chat) {
        throughout->setVisible(chat == throughout);
        opened->setVisible(chat == opened);
        drawDirectorFrame();
    };
    show(throughout);
    const std::vector<std::uint8_t> limitPixels = framePixels();
    show(opened);
    if (framePixels() != limitPixels)
        state.SkipWithError("the opened panel shows another picture than the one open throughout");

    CostSamples panel, limit;
    for (auto _ : state) {
        show(opened);
        const Cost cost = timeOnce(drawDirectorFrame);
        panel.add(cost);
        show(throughout);
        limit.add(timeOnce(drawDirectorFrame));
        state.SetIterationTime(cost.wall);
    }
    reportCost(state, panel.median(), limit.median(), "open_throughout");
    throughout->removeFromParentAndCleanup(true);
    opened->removeFromParentAndCleanup(true);
    drainTalk();
    LogicPlayer::instance().setBaseId(-1);
    endBenchDirector();
}
BENCHMARK(BM_ChatFrameOfOpenedPanel)->UseManualTime()->Unit(benchmark::kMillisecond);

// A steady frame of one panel in a fresh process (velm_chat_frame_once): its minor page faults,
// CPU and wall milliseconds. Started without fork, which would mark this process's heap
// copy-on-write for the rows timed after it.
struct FreshFrames {
    double faults = 0;
    Cost cost;
};

bool runFresh(const char* panel, int frames, FreshFrames& out)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string helper = VELM_CHAT_FRAME_ONCE, panelArg = panel, framesArg = std::to_string(frames);
    char* argv[] = {helper.data(), panelArg.data(), framesArg.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while (started && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    double cpuMs = 0, wallMs = 0;
    if (std::sscanf(text.c_str(), "%lf %lf %lf", &out.faults, &cpuMs, &wallMs) != 3)
        return false;
    out.cost = {wallMs * 1e-3, cpuMs * 1e-3};
    return true;
}

// Each panel alone in a process of its own, the two started in turns, 30 steady frames each:
// the opened panel against the panel open throughout, and the page faults of a steady frame of
// each (`minflt`, `open_throughout_minflt`). Targets: no page fault in a steady frame of either,
// and the opened panel's frame at most 1.05x the other's.
void BM_ChatFrameInFreshProcess(benchmark::State& state)
{
    const int frames = runsOr(30);
    CostSamples opened, throughout;
    std::vector<double> openedFaults, throughoutFaults;
    for (auto _ : state) {
        FreshFrames limit, panel;
        if (!runFresh("throughout", frames, limit) || !runFresh("opened", frames, panel)) {
            state.SkipWithError("the chat frame helper failed");
            break;
        }
        throughout.add(limit.cost);
        throughoutFaults.push_back(limit.faults);
        opened.add(panel.cost);
        openedFaults.push_back(panel.faults);
        state.SetIterationTime(panel.cost.wall);
    }
    reportCost(state, opened.median(), throughout.median(), "open_throughout");
    state.counters["minflt"] = medianOf(openedFaults);
    state.counters["open_throughout_minflt"] = medianOf(throughoutFaults);
}
BENCHMARK(BM_ChatFrameInFreshProcess)->Iterations(runsOr(7))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
