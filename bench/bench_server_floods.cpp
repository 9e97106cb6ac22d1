// What a server's floods cost the frame that takes them. A new chat message on the open chat
// panel that already keeps eight messages, each as long as one frame of the game connection
// holds, against what any panel must do for such a message: break its text into lines (the
// widths of its characters known) and make the labels of the rows the viewport shows. A system
// tip arriving on a full stack of tips, against making one tip and putting it on stage. Each
// pair runs in turns and is compared by medians; drawing the frame is left out of both sides
// (it costs the same for any picture of the panel or the tip).
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "bench/SampleTables.h"
#include "Classes/common/SysTipLayer.h"
#include "Classes/common/TipLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/TalkModule.h"
#include "Classes/social/ChatLayout.h"
#include "Classes/social/TalkLayer.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeFileUtils.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/layers/VeLayer.h"
#include "engine/layers/VeScene.h"
#include "tests/Classes/social/MaximalTalk.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

using namespace ve;
using namespace ve::bench;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int64_t kOwnId = 1001;

bool loadAssets()
{
    static const bool loaded = [] {
        VeFileUtils::sharedFileUtils()->addSearchPath(VELM_TABLE_ASSETS);
        return sampleTablesLoaded();
    }();
    return loaded;
}

// A world message whose body fills one frame of the game connection.
SCTalkWraper maximalTalk(int64_t from)
{
    SCTalkWraper msg;
    msg.init(chattest::maximalTalk(from, "Trader" + std::to_string(from),
                                   "Selling [Dragon Blade] \xE6\xBC\xA2\xE5\xAD\x97 cheap, ask me "));
    return msg;
}

// The least a panel does for a new message: its lines broken once and the labels of the rows in
// sight made (the message's last rows: it is longer than the viewport), the previous ones
// dropped.
class PlainChatLimit {
public:
    explicit PlainChatLimit(VeScene* scene) : m_pHolder(VeNode::create())
    {
        scene->addChild(m_pHolder);
        m_prefix = UITextTableUtil::instance()->getText("shi_jie_new");
        m_colon = UITextTableUtil::instance()->getText("mao_hao");
        m_box.units = ChatLayout::LINE_UNITS;
        m_box.width = TalkLayer::LINE_WIDTH;
        m_box.charWidth = [this](const std::string& ch) { return width(ch); };
    }

    void take(const SCTalkWraper& msg)
    {
        m_pHolder->removeAllChildren();
        const std::string name = msg.getNickName() + m_colon;
        const std::vector<ChatLayout::Line> lines = ChatLayout::splitLines(
            msg.getMsg(), ChatLayout::firstLineUsed(ChatLayout::CHANNEL_WORLD, m_prefix, msg.getNickName()),
            ChatLayout::Line{m_prefix, name}, m_box);
        float y = -TalkLayer::VIEW_HEIGHT / 2;
        for (size_t li = lines.size(), row = 0; li-- > 0 && row < TalkLayer::VISIBLE_ROWS; ++row) {
            float x = -178;
            for (const std::string& piece : lines[li]) {
                VeLabelTTF* label = VeLabelTTF::createWithFont(piece.c_str(), TalkLayer::FONT, TalkLayer::FONT_SIZE);
                label->setAnchorPoint(VePoint(0, 0));
                label->setPosition(VePoint(x, y));
                m_pHolder->addChild(label);
                x += label->getContentSize().width;
            }
            y += TalkLayer::ROW_HEIGHT;
        }
    }

private:
    // Widths measured once, before the timing, as the panel has them.
    float width(const std::string& ch)
    {
        auto it = m_widths.find(ch);
        if (it != m_widths.end())
            return it->second;
        VeLabelTTF* label = VeLabelTTF::createWithFont(ch.c_str(), TalkLayer::FONT, TalkLayer::FONT_SIZE);
        const float w = label->getContentSize().width;
        m_widths.emplace(ch, w);
        return w;
    }

    VeNode* m_pHolder;
    std::string m_prefix, m_colon;
    ChatLayout::LineBox m_box;
    std::map<std::string, float> m_widths;
};

void drainTalk()
{
    SCTalkWraper ignored;
    while (TalkModule::instance().popTalk(ignored)) {
    }
}

void BM_ChatNewMessageOnEightMaximal(benchmark::State& state)
{
    if (!benchSurface())
        return state.SkipWithError("no GL surface");
    if (!loadAssets())
        return state.SkipWithError("the sample tables did not load");
    VeScene* scene = startBenchDirector();
    LogicPlayer::instance().setBaseId(kOwnId);
    drainTalk();
    TalkLayer* chat = TalkLayer::create();
    PlainChatLimit limit(scene);
    if (!chat) {
        endBenchDirector();
        return state.SkipWithError("the chat panel could not be made");
    }
    scene->addChild(chat);
    chat->menuEventOpen(nullptr);
    int64_t from = 100;
    for (int i = 0; i < 8; ++i)
        TalkModule::instance().msgTalk(maximalTalk(from++));
    chat->updateTalk(0);
    limit.take(maximalTalk(from));   // every character's width measured
    drawDirectorFrame();

    CostSamples panel, plain;
    size_t labels = 0;
    for (auto _ : state) {
        const SCTalkWraper msg = maximalTalk(from++);
        const Cost cost = timeOnce([&] {
            TalkModule::instance().msgTalk(msg);
            chat->updateTalk(0);
        });
        panel.add(cost);
        plain.add(timeOnce([&] { limit.take(msg); }));
        labels = chat->getContent()->getChildrenCount();
        VePoolManager::sharedPoolManager()->pop();
        state.SetIterationTime(cost.wall);
    }
    if (chat->getKept().size() != 8)
        state.SkipWithError("the panel does not keep eight messages");
    reportCost(state, panel.median(), plain.median(), "limit");
    state.counters["frame_share"] = panel.median().wall / kFrameSeconds;
    state.counters["labels"] = static_cast<double>(labels);
    chat->removeFromParentAndCleanup(true);
    drainTalk();
    LogicPlayer::instance().setBaseId(-1);
    endBenchDirector();
}
BENCHMARK(BM_ChatNewMessageOnEightMaximal)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SysTipOnFullStack(benchmark::State& state)
{
    if (!benchSurface())
        return state.SkipWithError("no GL surface");
    if (!loadAssets())
        return state.SkipWithError("the sample tables did not load");
    VeScene* scene = startBenchDirector();
    SysTipLayer* tips = SysTipLayer::create();
    VeLayer* plainHost = VeLayer::create();
    if (!tips || !plainHost) {
        endBenchDirector();
        return state.SkipWithError("the tip layer could not be made");
    }
    scene->addChild(tips, 7);
    scene->addChild(plainHost, 8);
    SysTipLayer* host = SysTipLayer::current();
    for (size_t i = 0; i < SysTipLayer::MAX_TIPS; ++i)
        SysTipLayer::showTipById(1000 + static_cast<int>(i));
    drawDirectorFrame();

    CostSamples stacked, plain;
    int id = 2000;
    TipLayer* previous = nullptr;
    for (auto _ : state) {
        const int tipId = id++;
        const Cost cost = timeOnce([&] { SysTipLayer::showTipById(tipId); });
        stacked.add(cost);
        plain.add(timeOnce([&] {
            TipLayer* tip = TipLayer::createTip(TipLayer::BUTTON_CONFIRM, host->tipText(tipId),
                                                CallbackListener(host, &SysTipLayer::onTipClosed));
            tip->setTouchPriority(TipLayer::OVERLAY_TOUCH_PRIORITY);
            if (previous)
                previous->removeFromParentAndCleanup(true);
            plainHost->addChild(tip);
            previous = tip;
        }));
        VePoolManager::sharedPoolManager()->pop();
        state.SetIterationTime(cost.wall);
    }
    if (host->standingTips().size() != SysTipLayer::MAX_TIPS)
        state.SkipWithError("the stack is not full");
    reportCost(state, stacked.median(), plain.median(), "limit");
    state.counters["frame_share"] = stacked.median().wall / kFrameSeconds;
    state.counters["standing"] = static_cast<double>(host->standingTips().size());
    endBenchDirector();
}
BENCHMARK(BM_SysTipOnFullStack)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
