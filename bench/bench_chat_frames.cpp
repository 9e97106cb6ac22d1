// The steady frame of the chat panel opened after its messages arrived while it was minimised
// (as the game starts it), against the same frame of a panel that was open when they arrived:
// the same rows, the same picture, so that frame is the least the opened panel's can cost. The
// two panels stand on one scene, one shown at a time, and their frames are drawn in turns.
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

#include <cstdint>
#include <string>
#include <vector>

using namespace ve;
using namespace ve::bench;

namespace {

// Eight world messages, each filling a frame of the game connection.
void receiveEight(TalkLayer* chat)
{
    for (int64_t from = 100; from < 108; ++from) {
        SCTalkWraper msg;
        msg.init(chattest::maximalTalk(from, "Trader" + std::to_string(from),
                                       "Selling [Dragon Blade] \xE6\xBC\xA2\xE5\xAD\x97 cheap, ask me "));
        TalkModule::instance().msgTalk(msg);
    }
    chat->updateTalk(0);
}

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
    scene->addChild(throughout);
    throughout->menuEventOpen(nullptr);
    receiveEight(throughout);
    scene->addChild(opened);
    receiveEight(opened);
    drawDirectorFrame();
    opened->menuEventOpen(nullptr);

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

} // namespace
