// velm_chat_frame_once opened|throughout FRAMES: the chat panel with eight maximal world messages,
// alone in a fresh process, as the chat rows show it (`opened`: minimised while they came, then
// opened; `throughout`: open when they came), then FRAMES steady frames drawn. Prints the minor
// page faults, the CPU milliseconds and the wall milliseconds of a steady frame (means over the
// frames). A process of its own: what the C library does with the heap's top after each frame
// depends on everything the process allocated before, which other rows would change.
#include "Classes/core/LogicPlayer.h"
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "bench/ChatBench.h"
#include "bench/SampleAssets.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
} // namespace

int main(int argc, char** argv)
{
    using namespace ve::bench;
    const bool known = argc == 3 && (std::strcmp(argv[1], "opened") == 0 || std::strcmp(argv[1], "throughout") == 0);
    const int frames = known ? std::atoi(argv[2]) : 0;
    if (!known || frames < 1) {
        std::fprintf(stderr, "usage: velm_chat_frame_once opened|throughout FRAMES\n");
        return 2;
    }
    if (!benchSurface() || !sampleAssetsLoaded()) {
        std::fprintf(stderr, "velm_chat_frame_once: no GL surface or sample tables\n");
        return 1;
    }
    ve::VeScene* scene = startBenchDirector();
    LogicPlayer::instance().setBaseId(kChatOwnId);
    drainTalk();
    TalkLayer* chat = TalkLayer::create();
    if (!chat)
        return 1;
    showChatPanel(scene, chat, std::strcmp(argv[1], "opened") == 0);
    // Settled: the first frames after opening draw its rows' pictures.
    for (int i = 0; i < 3; ++i)
        drawDirectorFrame();
    const long faults0 = minorFaults();
    const double cpu0 = cpuSeconds(), wall0 = wallSeconds();
    for (int i = 0; i < frames; ++i)
        drawDirectorFrame();
    const double cpu = cpuSeconds() - cpu0, wall = wallSeconds() - wall0;
    const long faults = minorFaults() - faults0;
    std::printf("%.3f %.4f %.4f\n", static_cast<double>(faults) / frames, cpu * 1e3 / frames, wall * 1e3 / frames);
    chat->removeFromParentAndCleanup(true);
    drainTalk();
    LogicPlayer::instance().setBaseId(-1);
    endBenchDirector();
    return 0;
}
