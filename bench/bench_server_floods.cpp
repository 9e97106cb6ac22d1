// What a server's floods cost the frame that takes them. A new chat message on the open chat
// panel that already keeps eight messages, each as long as one frame of the game connection
// holds, against what any panel must do for such a message: break its text into lines (the
// widths of its characters known) and make the labels of the rows the viewport shows; the same
// for messages of characters never met before, and such messages taken by the minimised panel,
// against making the small bar's label. A system tip arriving on a full stack of tips, against
// making one tip and putting it on stage. Each pair runs in turns and is compared by medians;
// drawing the frame is left out of both sides (it costs the same for any picture of the panel
// or the tip).
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "bench/ChatBench.h"
#include "bench/SampleAssets.h"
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
#include "engine/label/VeSystemFont.h"
#include "engine/layers/VeLayer.h"
#include "engine/layers/VeScene.h"
#include "platform/font/TextRasterizer.h"
#include "platform/font/Utf8Decode.h"
#include "tests/Classes/social/MaximalTalk.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <iconv.h>

#include <string>
#include <vector>

using namespace ve;
using namespace ve::bench;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A world message whose body fills one frame of the game connection.
SCTalkWraper maximalTalk(int64_t from)
{
    SCTalkWraper msg;
    msg.init(chattest::maximalTalk(from, "Trader" + std::to_string(from),
                                   "Selling [Dragon Blade] \xE6\xBC\xA2\xE5\xAD\x97 cheap, ask me "));
    return msg;
}

// The least a panel does for a new message: a flat walk over the widths of its characters,
// known before the timing, breaking where the units or the line's width run out as the panel's
// lines do (bracket groups aside), and a label made for each row in sight (the message's last
// rows: it is longer than the viewport), the previous ones dropped.
class PlainChatLimit {
public:
    explicit PlainChatLimit(VeScene* scene)
        : m_pHolder(VeNode::create()), m_metrics(TalkLayer::FONT, TalkLayer::FONT_SIZE)
    {
        scene->addChild(m_pHolder);
        m_prefix = UITextTableUtil::instance()->getText("shi_jie_new");
        m_colon = UITextTableUtil::instance()->getText("mao_hao");
    }

    // The widths of the message's characters, worked out before the timing.
    void prepare(const SCTalkWraper& msg)
    {
        const std::string& text = msg.getMsg();
        m_cells.clear();
        for (size_t i = 0; i < text.size();) {
            const ChatLayout::Char ch = ChatLayout::charAt(text, i);
            const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
            m_cells.push_back({static_cast<unsigned char>(ch.bytes), static_cast<unsigned char>(ch.units),
                               m_metrics.charWidth(platform::decodeUtf8Char(p, ch.bytes).cp)});
            i += ch.bytes;
        }
        m_headWidth = m_metrics.textWidth(m_prefix + msg.getNickName() + m_colon);
    }

    void take(const SCTalkWraper& msg)
    {
        m_pHolder->removeAllChildren();
        const std::string& text = msg.getMsg();
        m_starts.assign(1, 0);
        int units = ChatLayout::firstLineUsed(ChatLayout::CHANNEL_WORLD, m_prefix, msg.getNickName());
        float width = m_headWidth;
        size_t at = 0;
        for (const Cell& cell : m_cells) {
            if (width > 0 && width + cell.width > TalkLayer::LINE_WIDTH) {
                m_starts.push_back(at);
                units = 0;
                width = 0;
            }
            units += cell.units;
            width += cell.width;
            at += cell.bytes;
            if (units >= ChatLayout::LINE_UNITS && at < text.size()) {
                m_starts.push_back(at);
                units = 0;
                width = 0;
            }
        }
        m_starts.push_back(text.size());
        float y = -TalkLayer::VIEW_HEIGHT / 2;
        for (size_t li = m_starts.size() - 1, row = 0; li-- > 0 && row < TalkLayer::VISIBLE_ROWS; ++row) {
            float x = -178;
            std::vector<std::string> pieces;
            if (li == 0)
                pieces = {m_prefix, msg.getNickName() + m_colon};
            pieces.push_back(text.substr(m_starts[li], m_starts[li + 1] - m_starts[li]));
            for (const std::string& piece : pieces) {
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
    struct Cell {
        unsigned char bytes;
        unsigned char units;
        float width;
    };
    VeNode* m_pHolder;
    VeFontMetrics m_metrics;
    std::string m_prefix, m_colon;
    std::vector<Cell> m_cells;
    float m_headWidth = 0;
    std::vector<size_t> m_starts;
};

// The panel open on `scene`, keeping eight messages of `next`.
void openWithEight(VeScene* scene, TalkLayer* chat, const std::function<SCTalkWraper()>& next)
{
    scene->addChild(chat);
    chat->menuEventOpen(nullptr);
    for (int i = 0; i < 8; ++i)
        TalkModule::instance().msgTalk(next());
    chat->updateTalk(0);
}

// What every chat row reports: the panel against its limit, its share of a frame, its labels.
void reportChatRow(benchmark::State& state, TalkLayer* chat, const CostSamples& panel, const CostSamples& plain,
                   size_t labels)
{
    if (chat->getKept().size() != 8)
        state.SkipWithError("the panel does not keep eight messages");
    reportCost(state, panel.median(), plain.median(), "limit");
    state.counters["frame_share"] = panel.median().wall / kFrameSeconds;
    state.counters["labels"] = static_cast<double>(labels);
}

// The open panel keeping eight messages of `next`, each turn taking one more, against the plain
// limit taking the same message. With `unseen`, every glyph and advance kept is dropped before
// each side takes its message (the fonts stay open), so each timing meets all the message's
// characters anew; the limit's widths are always worked out before its timing.
void chatRow(benchmark::State& state, const std::function<SCTalkWraper()>& next, bool unseen)
{
    VeScene* scene = startBenchDirector();
    LogicPlayer::instance().setBaseId(kChatOwnId);
    drainTalk();
    TalkLayer* chat = TalkLayer::create();
    PlainChatLimit limit(scene);
    if (!chat) {
        endBenchDirector();
        return state.SkipWithError("the chat panel could not be made");
    }
    openWithEight(scene, chat, next);
    if (!unseen) {
        const SCTalkWraper warm = next();
        limit.prepare(warm);
        limit.take(warm);
    }
    drawDirectorFrame();

    CostSamples panel, plain;
    size_t labels = 0;
    for (auto _ : state) {
        const SCTalkWraper msg = next();
        if (unseen)
            platform::forgetKeptGlyphs();
        const Cost cost = timeOnce([&] {
            TalkModule::instance().msgTalk(msg);
            chat->updateTalk(0);
        });
        panel.add(cost);
        limit.prepare(msg);
        if (unseen)
            platform::forgetKeptGlyphs();
        plain.add(timeOnce([&] { limit.take(msg); }));
        labels = chat->getContent()->getChildrenCount();
        VePoolManager::sharedPoolManager()->pop();
        state.SetIterationTime(cost.wall);
    }
    reportChatRow(state, chat, panel, plain, labels);
    chat->removeFromParentAndCleanup(true);
    drainTalk();
    LogicPlayer::instance().setBaseId(-1);
    endBenchDirector();
}

void BM_ChatNewMessageOnEightMaximal(benchmark::State& state)
{
    if (!benchSurface())
        return state.SkipWithError("no GL surface");
    if (!sampleAssetsLoaded())
        return state.SkipWithError("the sample tables did not load");
    int64_t from = 100;
    chatRow(state, [&] { return maximalTalk(from++); }, false);
}
BENCHMARK(BM_ChatNewMessageOnEightMaximal)->UseManualTime()->Unit(benchmark::kMicrosecond);

enum class Script { Cjk, Hangul, Emoji };

// The characters of the pictograph blocks that the colour emoji font draws: a text of one of
// them has a colour glyph. Found without decoding any.
std::vector<char32_t> colourEmoji()
{
    platform::TextStyle style;
    style.fontName = "stxihei";
    style.fontFile = veFontFileBytes(TalkLayer::FONT);
    style.pixelSize = static_cast<int>(TalkLayer::FONT_SIZE);
    style.colourDecoding = platform::ColourGlyphDecoding::None;
    std::vector<char32_t> pool;
    const std::pair<char32_t, char32_t> blocks[] = {
        {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}};
    for (const auto& [first, last] : blocks) {
        for (char32_t cp = first; cp <= last; ++cp) {
            const char text[] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                                 static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F)), 0};
            platform::TextBitmap bitmap;
            std::string error;
            if (platform::rasterizeText(text, style, bitmap, error) && bitmap.colourGlyphs)
                pool.push_back(cp);
        }
    }
    platform::forgetKeptGlyphs();
    return pool;
}

// Characters the sample font has not (the fallback font draws them), none of them measured or
// drawn before: the syllables of Hangul, or the ideographs outside GB2312, of which the sample
// font holds the GB2312 set; or colour emoji.
std::vector<char32_t> unseenCharacters(Script script)
{
    if (script == Script::Emoji)
        return colourEmoji();
    std::vector<char32_t> pool;
    if (script == Script::Hangul) {
        for (char32_t cp = 0xAC00; cp <= 0xD7A3; ++cp)
            pool.push_back(cp);
        return pool;
    }
    iconv_t gb = iconv_open("GB2312", "UTF-32LE");
    for (char32_t cp = 0x4E00; cp <= 0x9FA5; ++cp) {
        char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF), 0, 0};
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = sizeof in, outLeft = sizeof out;
        if (gb == reinterpret_cast<iconv_t>(-1) || iconv(gb, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            pool.push_back(cp);
        if (gb != reinterpret_cast<iconv_t>(-1))
            iconv(gb, nullptr, nullptr, nullptr, nullptr);
    }
    if (gb != reinterpret_cast<iconv_t>(-1))
        iconv_close(gb);
    return pool;
}

// A world message that fills its frame with characters of the pool from `first` on.
SCTalkWraper unseenTalk(int64_t from, const std::vector<char32_t>& pool, size_t first)
{
    std::string text;
    for (size_t i = 0;; ++i) {
        const char32_t cp = pool[(first + i) % pool.size()];
        const size_t bytes = cp < 0x10000 ? 3 : 4;
        if (text.size() + bytes > chattest::kMaxTalkBody - 64)
            break;
        if (bytes == 4)
            text += static_cast<char>(0xF0 | (cp >> 18));
        else
            text += static_cast<char>(0xE0 | (cp >> 12));
        if (bytes == 4)
            text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    }
    SCTalkWraper msg;
    msg.init(chattest::maximalTalk(from, "Trader" + std::to_string(from), text));
    return msg;
}

// Whether a label shown under the node still has colour glyphs to draw.
bool colourGlyphsLeft(VeNode* node)
{
    if (!node->isVisible())
        return false;
    if (auto* label = dynamic_cast<VeLabelTTF*>(node); label && label->hasColourGlyphsLeft())
        return true;
    VeArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (colourGlyphsLeft(static_cast<VeNode*>(children->objectAtIndex(i))))
            return true;
    }
    return false;
}

// The panel and limit of chatRow for messages of colour emoji never drawn before. A label does
// not decode a colour glyph's picture when it is made (a row dropped before it is drawn costs
// nothing): it decodes them when drawn, while the frame's time for them lasts
// (platform::kColourGlyphDecodeTimePerFrame), and asks for the next frame while some are left.
// So both sides time what chatRow times, and beside them the row reports the frames drawn after
// the panel took the message until every emoji in sight is drawn (`catch_up_frames`), the
// longest of them in CPU, drawing included (`catch_up_worst_ms`), a frame with nothing left to
// decode (`drawn_frame_ms`), and the pictures decoded per message (`decoded`). The limit's
// labels stand on a scene that is not drawn, so the frames decode the panel's emoji only.
void emojiRow(benchmark::State& state, const std::function<SCTalkWraper()>& next)
{
    VeScene* scene = startBenchDirector();
    LogicPlayer::instance().setBaseId(kChatOwnId);
    drainTalk();
    TalkLayer* chat = TalkLayer::create();
    VeScene* offstage = VeScene::create();
    offstage->retain();
    PlainChatLimit limit(offstage);
    if (!chat) {
        offstage->release();
        endBenchDirector();
        return state.SkipWithError("the chat panel could not be made");
    }
    openWithEight(scene, chat, next);
    for (int i = 0; i < 1000 && colourGlyphsLeft(chat); ++i)
        drawDirectorFrame();

    CostSamples panel, plain;
    std::vector<double> catchUpFrames, catchUpWorst, drawnFrame, decoded;
    size_t labels = 0;
    for (auto _ : state) {
        const SCTalkWraper msg = next();
        platform::forgetKeptGlyphs();
        const std::uint64_t decodedBefore = platform::keptGlyphs().colourDecoded;
        const Cost cost = timeOnce([&] {
            TalkModule::instance().msgTalk(msg);
            chat->updateTalk(0);
        });
        panel.add(cost);
        int frames = 0;
        double worst = 0;
        while (colourGlyphsLeft(chat) && frames < 1000) {
            worst = std::max(worst, timeOnce([] { drawDirectorFrame(); }).cpu);
            ++frames;
        }
        catchUpFrames.push_back(frames);
        catchUpWorst.push_back(worst);
        drawnFrame.push_back(timeOnce([] { drawDirectorFrame(); }).cpu);
        decoded.push_back(static_cast<double>(platform::keptGlyphs().colourDecoded - decodedBefore));
        limit.prepare(msg);
        platform::forgetKeptGlyphs();
        plain.add(timeOnce([&] { limit.take(msg); }));
        labels = chat->getContent()->getChildrenCount();
        VePoolManager::sharedPoolManager()->pop();
        state.SetIterationTime(cost.wall);
    }
    reportChatRow(state, chat, panel, plain, labels);
    state.counters["catch_up_frames"] = medianOf(catchUpFrames);
    state.counters["catch_up_worst_ms"] = medianOf(catchUpWorst) * 1e3;
    state.counters["drawn_frame_ms"] = medianOf(drawnFrame) * 1e3;
    state.counters["decoded"] = medianOf(decoded);
    chat->removeFromParentAndCleanup(true);
    drainTalk();
    LogicPlayer::instance().setBaseId(-1);
    offstage->release();
    endBenchDirector();
}

// The same panel and limit as above, for a maximal message of characters that neither has met,
// as a client meets them when a sender cycles through rare characters.
void BM_ChatNewMessageOfUnseenCharacters(benchmark::State& state, Script script)
{
    if (!benchSurface())
        return state.SkipWithError("no GL surface");
    if (!sampleAssetsLoaded())
        return state.SkipWithError("the sample tables did not load");
    const std::vector<char32_t> pool = unseenCharacters(script);
    if (pool.size() < 1000)
        return state.SkipWithError("too few characters outside the sample font");
    int64_t from = 100;
    size_t first = 0;
    constexpr size_t kStep = 997;   // each message starts elsewhere in the pool
    const auto next = [&] {
        const SCTalkWraper msg = unseenTalk(from++, pool, first);
        first += kStep;
        return msg;
    };
    if (script == Script::Emoji)
        emojiRow(state, next);
    else
        chatRow(state, next, true);
}
BENCHMARK_CAPTURE(BM_ChatNewMessageOfUnseenCharacters, cjk, Script::Cjk)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ChatNewMessageOfUnseenCharacters, hangul, Script::Hangul)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ChatNewMessageOfUnseenCharacters, emoji, Script::Emoji)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The panel keeping eight messages of `next`, minimised, each turn taking one more, against the
// least a closed panel must do for it: the small bar's label made for the text the bar shows
// (read from the panel's bar, so known before the limit's timing), the previous one dropped.
// With `unseen`, every glyph and advance kept is dropped before each side.
void closedRow(benchmark::State& state, const std::function<SCTalkWraper()>& next, bool unseen)
{
    VeScene* scene = startBenchDirector();
    LogicPlayer::instance().setBaseId(kChatOwnId);
    drainTalk();
    TalkLayer* chat = TalkLayer::create();
    VeNode* holder = VeNode::create();
    if (!chat || !holder) {
        endBenchDirector();
        return state.SkipWithError("the chat panel could not be made");
    }
    scene->addChild(holder);
    openWithEight(scene, chat, next);
    chat->menuEventClose(nullptr);
    drawDirectorFrame();

    CostSamples panel, plain;
    for (auto _ : state) {
        const SCTalkWraper msg = next();
        if (unseen)
            platform::forgetKeptGlyphs();
        const Cost cost = timeOnce([&] {
            TalkModule::instance().msgTalk(msg);
            chat->updateTalk(0);
        });
        panel.add(cost);
        if (!chat->getSmallBarLabel()->isVisible()) {
            state.SkipWithError("the small bar did not show");
            break;
        }
        const std::string barText = chat->getSmallBarLabel()->getString();
        if (unseen)
            platform::forgetKeptGlyphs();
        plain.add(timeOnce([&] {
            holder->removeAllChildren();
            VeLabelTTF* label = VeLabelTTF::createWithFont(barText.c_str(), TalkLayer::FONT, TalkLayer::FONT_SIZE);
            label->setAnchorPoint(VePoint(0, 0));
            holder->addChild(label);
        }));
        VePoolManager::sharedPoolManager()->pop();
        state.SetIterationTime(cost.wall);
    }
    if (chat->getKept().size() != 8)
        state.SkipWithError("the panel does not keep eight messages");
    reportCost(state, panel.median(), plain.median(), "limit");
    state.counters["frame_share"] = panel.median().wall / kFrameSeconds;
    chat->removeFromParentAndCleanup(true);
    drainTalk();
    LogicPlayer::instance().setBaseId(-1);
    endBenchDirector();
}

// New messages while the panel is minimised (as the game starts): maximal messages as in
// BM_ChatNewMessageOnEightMaximal, and maximal messages of ideographs never met before.
void BM_ChatNewMessageOnClosedPanel(benchmark::State& state, Script script, bool unseen)
{
    if (!benchSurface())
        return state.SkipWithError("no GL surface");
    if (!sampleAssetsLoaded())
        return state.SkipWithError("the sample tables did not load");
    int64_t from = 100;
    if (!unseen)
        return closedRow(state, [&] { return maximalTalk(from++); }, false);
    const std::vector<char32_t> pool = unseenCharacters(script);
    if (pool.size() < 1000)
        return state.SkipWithError("too few characters outside the sample font");
    size_t first = 0;
    constexpr size_t kStep = 997;
    closedRow(state, [&] {
        const SCTalkWraper msg = unseenTalk(from++, pool, first);
        first += kStep;
        return msg;
    }, true);
}
BENCHMARK_CAPTURE(BM_ChatNewMessageOnClosedPanel, maximal, Script::Cjk, false)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ChatNewMessageOnClosedPanel, cjk, Script::Cjk, true)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SysTipOnFullStack(benchmark::State& state)
{
    if (!benchSurface())
        return state.SkipWithError("no GL surface");
    if (!sampleAssetsLoaded())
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
    if (host->standingTips().size() != SysTipLayer::MAX_TIPS) {
        // A tip's layout did not load (run from outside the source tree): nothing to time.
        endBenchDirector();
        return state.SkipWithError("the tips could not be made");
    }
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
