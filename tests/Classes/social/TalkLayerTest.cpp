// The chat panel on the real GL surface: one chat layer however often it is made, the window of
// the newest eight messages laid out newest at the bottom for the selected channel (by a closed
// panel when it opens, as an open one shows them), the rows as a player reads them, the input
// line that scrolls to its tail, and the sends it refuses while keeping the text.
#include "tests/Classes/common/ScreenTestSupport.h"
#include "tests/Classes/social/ChatTestFixture.h"
#include "tests/Classes/social/ChatText.h"
#include "tests/Classes/social/MaximalTalk.h"

#include "Classes/common/SysTipLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/TalkModule.h"
#include "Classes/social/TalkLayer.h"
#include "cscommon/table/UITextTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/input/VeIMEDelegate.h"
#include "engine/effects/VeDrawNode.h"
#include "engine/input/VeIMEDispatcher.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/render/VeProtocols.h"
#include "engine/label/VeSystemFont.h"
#include "engine/render/VeKeptPicture.h"
#include "platform/font/TextRasterizer.h"
#include "platform/font/Utf8Decode.h"

#include <algorithm>
#include <functional>
#include <tuple>

using namespace screentest;

namespace {

using chattest::drainTalk;
using chattest::kChatTexts;

SCTalkWraper talk(int64_t from, int64_t to, const std::string& name, const std::string& text)
{
    SCTalk pb;
    pb.set_fromplayer(from);
    pb.set_toplayer(to);
    pb.set_nickname(name);
    pb.set_msg(text);
    SCTalkWraper msg;
    msg.init(pb);
    return msg;
}

// The longest talk a server can send: a body that fills one whole frame of the game connection.
SCTalkWraper maximalTalk(int64_t from, const std::string& name, const std::string& pattern)
{
    const SCTalk pb = chattest::maximalTalk(from, name, pattern);
    EXPECT_EQ(pb.ByteSizeLong(), chattest::kMaxTalkBody);
    SCTalkWraper msg;
    msg.init(pb);
    return msg;
}

// Every label text under a node, with its position in the node's space.
void collectLabels(ve::VeNode* node, std::vector<std::pair<std::string, ve::VePoint>>& out)
{
    ve::VeArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        auto* child = static_cast<ve::VeNode*>(children->objectAtIndex(i));
        if (auto* label = dynamic_cast<ve::VeLabelProtocol*>(child))
            out.emplace_back(label->getString(), child->getPosition());
        collectLabels(child, out);
    }
}

// The UTF-8 bytes of a character.
std::string utf8(char32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool showsText(ve::VeNode* root, const std::string& text)
{
    std::vector<std::pair<std::string, ve::VePoint>> labels;
    collectLabels(root, labels);
    for (const auto& [shown, at] : labels) {
        if (shown.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// The labels under a node read row by row, top row first and each row left to right, with the
// right end of the widest row.
std::string readRows(ve::VeNode* node, float& right)
{
    std::vector<std::pair<std::pair<float, float>, std::string>> pieces;
    ve::VeArray* children = node->getChildren();
    right = -1e9f;
    for (unsigned i = 0; children && i < children->count(); ++i) {
        auto* child = static_cast<ve::VeNode*>(children->objectAtIndex(i));
        if (auto* label = dynamic_cast<ve::VeLabelProtocol*>(child)) {
            pieces.push_back({{-child->getPositionY(), child->getPositionX()}, label->getString()});
            right = std::max(right, child->getPositionX() + child->getContentSize().width);
        }
    }
    std::sort(pieces.begin(), pieces.end());
    std::string all;
    for (const auto& piece : pieces)
        all += piece.second;
    return all;
}

// The rows of labels under a node, top row first, each its labels' texts left to right.
std::vector<std::string> rowsOf(ve::VeNode* node)
{
    std::vector<std::tuple<float, float, std::string>> labels;
    ve::VeArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        auto* child = static_cast<ve::VeNode*>(children->objectAtIndex(i));
        if (auto* label = dynamic_cast<ve::VeLabelProtocol*>(child))
            labels.emplace_back(-child->getPositionY(), child->getPositionX(), label->getString());
    }
    std::sort(labels.begin(), labels.end());
    std::vector<std::string> rows;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i == 0 || std::get<0>(labels[i]) != std::get<0>(labels[i - 1]))
            rows.emplace_back();
        rows.back() += std::get<2>(labels[i]);
    }
    return rows;
}

// The rows of the newest message the panel shows (the bottom ones).
std::vector<std::string> newestRows(TalkLayer* chat)
{
    const std::vector<std::string> rows = rowsOf(chat->getContent());
    const size_t count = chat->getMessageLines().empty() ? 0 : chat->getMessageLines().front()->last.size();
    return std::vector<std::string>(rows.end() - static_cast<std::ptrdiff_t>(std::min(count, rows.size())), rows.end());
}

// The head of a message's first row as the panel shows it: the world prefix, the name, the colon.
std::string head(const std::string& name)
{
    return UITextTableUtil::instance()->getText("shi_jie_new") + name + UITextTableUtil::instance()->getText("mao_hao");
}

class TalkLayerTest : public chattest::ChatTest {
protected:
    void type(const std::string& text)
    {
        ve::VeIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
    }
};

TEST_F(TalkLayerTest, OneChatLayerTakesOverTheKeptMessages)
{
    ASSERT_NE(addChat(), nullptr);
    TalkModule::instance().msgTalk(talk(7, 1, "Ann", "first"));
    tick();
    TalkLayer* second = addChat();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(childrenOf<TalkLayer>(scene).size(), 1u);
    EXPECT_EQ(TalkLayer::current(), second);
    ASSERT_EQ(second->getKept().size(), 1u);

    // Every later message reaches the one layer.
    TalkModule::instance().msgTalk(talk(8, 1, "Ben", "second"));
    tick();
    EXPECT_EQ(second->getKept().size(), 2u);
    second->menuEventOpen(nullptr);
    EXPECT_TRUE(showsText(second->getContent(), "second"));
    EXPECT_TRUE(showsText(second->getContent(), "first"));
}

TEST_F(TalkLayerTest, TheNewestEightOfTheChannelAreShownNewestAtTheBottom)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    for (int i = 1; i <= 9; ++i)
        TalkModule::instance().msgTalk(talk(10 + i, i == 5 ? 2 : 1, "P" + std::to_string(i), "m" + std::to_string(i)));
    TalkModule::instance().msgTalk(talk(30, 4242, "Other", "not for us"));
    tick();
    EXPECT_EQ(chat->getKept().size(), 8u);
    // The small bar shows the newest world message while the panel is closed.
    EXPECT_TRUE(chat->getSmallBarLabel()->isVisible());
    EXPECT_NE(std::string(chat->getSmallBarLabel()->getString()).find("m9"), std::string::npos);
    runFor(TalkLayer::SMALL_BAR_TIME + 0.1f);
    EXPECT_FALSE(chat->getSmallBarLabel()->isVisible());

    chat->menuEventOpen(nullptr);
    EXPECT_EQ(chat->getMessageLines().size(), 6u);   // world: m3, m4, m6 .. m9 (m5 is corps)
    std::vector<std::pair<std::string, ve::VePoint>> labels;
    collectLabels(chat->getContent(), labels);
    float newest = 1e9f, oldest = -1e9f;
    for (const auto& [text, at] : labels) {
        if (text == "m9")
            newest = at.y;
        if (text == "m3")
            oldest = at.y;
        EXPECT_NE(text, "m1");
        EXPECT_NE(text, "m5");
        EXPECT_NE(text, "not for us");
    }
    EXPECT_FLOAT_EQ(newest, -117.0f);
    EXPECT_GT(oldest, newest);

    chat->menuEventCorps(nullptr);
    tick();
    ASSERT_EQ(chat->getMessageLines().size(), 1u);
    EXPECT_TRUE(showsText(chat->getContent(), "m5"));
    EXPECT_FALSE(showsText(chat->getContent(), "m9"));
}

TEST_F(TalkLayerTest, TheInputScrollsToItsTailAndDeletingRevealsIt)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    chat->menuEventOpenInput(nullptr);
    ASSERT_NE(ve::VeIMEDispatcher::sharedDispatcher()->getCurrentDelegate(), nullptr);
    std::string typed;
    for (int i = 0; i < 12; ++i) {
        const std::string piece = "word" + std::to_string(i) + " ";
        type(piece);
        typed += piece;
    }
    EXPECT_EQ(chat->getInput(), typed);
    const std::string shown = chat->getShownInput();
    EXPECT_LT(shown.size(), typed.size());
    EXPECT_EQ(typed.compare(typed.size() - shown.size(), shown.size(), shown), 0) << "the tail is shown";
    EXPECT_LE(chat->getTextField()->getContentSize().width, TalkLayer::INPUT_WIDTH);
    EXPECT_TRUE(chat->getCursor()->isVisible());
    EXPECT_FLOAT_EQ(chat->getCursor()->getPositionX(), 147 + chat->getTextField()->getContentSize().width);

    for (int i = 0; i < 60; ++i)
        ve::VeIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_EQ(chat->getInput(), typed.substr(0, typed.size() - 60));
    EXPECT_EQ(chat->getShownInput(), chat->getInput());

    // One commit of several characters, then deleting them one by one: nothing is left over.
    type("\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C");
    for (int i = 0; i < 4; ++i)
        ve::VeIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_EQ(chat->getInput(), typed.substr(0, typed.size() - 60));

    // The return key sends, as the send button does, and adds nothing to the text. With no
    // connection the send is refused: the text stays and the field keeps the keyboard.
    type("\n");
    EXPECT_EQ(chat->getInput(), typed.substr(0, typed.size() - 60));
    EXPECT_NE(ve::VeIMEDispatcher::sharedDispatcher()->getCurrentDelegate(), nullptr);
    // Minimised, the panel lets the keyboard go.
    chat->menuEventClose(nullptr);
    EXPECT_EQ(ve::VeIMEDispatcher::sharedDispatcher()->getCurrentDelegate(), nullptr);
    EXPECT_FALSE(chat->getCursor()->isVisible());
}

TEST_F(TalkLayerTest, LinesOfWideLettersStayInsideThePanel)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    std::string han;
    for (int i = 0; i < 40; ++i)
        han += "\xE6\xBC\xA2";
    TalkModule::instance().msgTalk(talk(7, 1, "WWWWWWW", std::string(60, 'W')));
    TalkModule::instance().msgTalk(talk(8, 1, "MMMM", "[" + std::string(50, 'M') + "] and [WWWW] " + han));
    tick();
    // The closed panel's small bar keeps its text on the bar.
    ve::VeLabelTTF* bar = chat->getSmallBarLabel();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_LE(bar->getPositionX() + bar->getContentSize().width, 275.0f + 420 / 2);
    chat->menuEventOpen(nullptr);
    ASSERT_EQ(chat->getMessageLines().size(), 2u);

    // The viewport spans x -188 to 188 in the content's space.
    ve::VeArray* labels = chat->getContent()->getChildren();
    ASSERT_NE(labels, nullptr);
    for (unsigned i = 0; i < labels->count(); ++i) {
        auto* label = static_cast<ve::VeNode*>(labels->objectAtIndex(i));
        EXPECT_LE(label->getPositionX() + label->getContentSize().width, 188.0f + 0.01f)
            << dynamic_cast<ve::VeLabelProtocol*>(label)->getString();
    }
}

// A "[" never closed, or followed by another "[", breaks as any text: every character of the
// message (but the spaces where a row wraps) is on a label inside the panel.
TEST_F(TalkLayerTest, OpenBracketGroupsAreShownWholeInsideThePanel)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    const std::string texts[] = {
        "hello everyone [Selling my old sword",
        "[" + std::string(40, 'W') + " [WWWW] end",
        "abc [x [yy] zz [" + std::string(30, 'M') + "] [",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        TalkModule::instance().msgTalk(talk(9, 1, "Ann", text));
        tick();
        ASSERT_FALSE(chat->getMessageLines().empty());
        ASSERT_LT(chat->getMessageLines().front()->count, static_cast<size_t>(TalkLayer::VISIBLE_ROWS));
        // Rows of the newest message are the bottom ones.
        float right = 0;
        readRows(chat->getContent(), right);
        EXPECT_LE(right, TalkLayer::VIEW_WIDTH / 2 + 0.01f);
        EXPECT_TRUE(chattest::holdsText(newestRows(chat), head("Ann") + text));
    }
}

// What a received text holds reaches the rows whole: a NUL is skipped and the rest of its row
// kept, in the text, the name and the small bar.
TEST_F(TalkLayerTest, ANulHidesNothingAfterIt)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    const std::string text("abc\0def [grp] ghi", 17);
    TalkModule::instance().msgTalk(talk(9, 1, std::string("An\0n", 4), text));
    tick();
    const std::string bar = chat->getSmallBarLabel()->getString();
    EXPECT_NE(bar.find("abcdef"), std::string::npos) << bar;
    chat->menuEventOpen(nullptr);
    tick();
    float right = 0;
    EXPECT_EQ(readRows(chat->getContent(), right), head("Ann") + "abcdef [grp] ghi");
}

// A head piece that shows nothing (an empty name with no colon text, or no channel prefix)
// leaves the rest of its row: the message and the other head piece are shown.
TEST_F(TalkLayerTest, AnEmptyHeadPieceLeavesTheRestOfItsRow)
{
    const struct {
        const char* what;
        const char* missing;   // the text table row left out
        const char* name;
    } cases[] = {
        {"an empty name, no colon text", "mao_hao,", ""},
        {"no channel prefix", "shi_jie_new,", "Ann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string texts = kChatTexts;
        const size_t at = texts.find(c.missing);
        ASSERT_NE(at, std::string::npos);
        texts.erase(at, texts.find('\n', at) + 1 - at);
        UITextTable::instance()->clearForTests();
        ASSERT_TRUE(UITextTable::instance()->loadDataCsv(fixtureText("uitext.csv") + texts));
        TalkLayer* chat = addChat();
        ASSERT_NE(chat, nullptr);
        chat->menuEventOpen(nullptr);
        TalkModule::instance().msgTalk(talk(9, 1, c.name, "hello there"));
        tick();
        float right = 0;
        const std::string rows = readRows(chat->getContent(), right);
        const std::string wanted = head(c.name) + "hello there";
        ASSERT_GE(wanted.size(), 11u + 3);
        ASSERT_GE(rows.size(), wanted.size());
        EXPECT_EQ(rows.substr(rows.size() - wanted.size()), wanted);
    }
}

// A sender's name of characters that draw nothing (joiners, variation selectors) is shown as a
// name would be without them: the colon stands after the prefix and the message follows on the
// same row.
TEST_F(TalkLayerTest, ANameOfInvisibleCharactersIsShownAsNoName)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    std::string name;
    for (int i = 0; i < 35; ++i)
        name += "\xE2\x80\x8D\xEF\xB8\x8F";   // U+200D ZERO WIDTH JOINER, U+FE0F VARIATION SELECTOR-16
    TalkModule::instance().msgTalk(talk(9, 1, name, "hello world"));
    tick();
    float right = 0;
    EXPECT_EQ(readRows(chat->getContent(), right), head("") + "hello world");
    std::vector<std::pair<std::string, ve::VePoint>> labels;
    collectLabels(chat->getContent(), labels);
    for (const auto& [shown, at] : labels)
        EXPECT_EQ(at.y, -TalkLayer::VIEW_HEIGHT / 2) << shown << ": one row";
    // The colon still stands for the sender.
    for (const auto& [shown, at] : labels) {
        if (shown != UITextTableUtil::instance()->getText("mao_hao"))
            continue;
        tap(ve::VePoint(chat->getContent()->convertToWorldSpace(ve::VePoint(at.x + 3, at.y + 10))));
        ASSERT_TRUE(chat->hasPopup());
        chat->menuEventPrivateTalk(nullptr);
        EXPECT_EQ(chat->getPrivateTarget(), 9);
    }
}

// The rows a maximal message shows are the last rows of its whole split in the chat's font,
// for characters that share a lead byte and differ in width (box drawings 12 points wide, then
// long arrows, per-mille signs and stars of 23 to 35 points), and no row runs past the panel.
TEST_F(TalkLayerTest, RowsInSightOfUnevenCharactersAreTheWholeSplits)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    std::string pattern;
    for (char32_t cp = 0x2500; cp < 0x2528; ++cp)
        pattern += utf8(cp);
    for (char32_t cp : {0x27F5, 0x2031, 0x27F6, 0x2A0C, 0x27F7, 0x2B1B, 0x27F8, 0x2B50, 0x27FA, 0x2030, 0x27FC})
        pattern += utf8(cp) + (cp % 3 == 0 ? " ab " : "");
    const SCTalkWraper msg = maximalTalk(77, "Kim", pattern);
    TalkModule::instance().msgTalk(msg);
    tick();

    const ve::VeFontMetrics metrics(TalkLayer::FONT, TalkLayer::FONT_SIZE);
    ChatLayout::LineBox box;
    box.width = TalkLayer::LINE_WIDTH;
    box.charWidth = [&metrics](const std::string& ch) {
        const auto* p = reinterpret_cast<const unsigned char*>(ch.data());
        return metrics.charWidth(ve::platform::decodeUtf8Char(p, ch.size()).cp);
    };
    const ChatLayout::Line head = {"[World] ", "Kim: "};
    const std::vector<ChatLayout::Line> whole = ChatLayout::splitLines(
        msg.getMsg(), ChatLayout::firstLineUsed(ChatLayout::CHANNEL_WORLD, head[0], "Kim"), head, box);
    ASSERT_GT(whole.size(), static_cast<size_t>(TalkLayer::VISIBLE_ROWS));
    std::string expected;
    for (size_t li = whole.size() - TalkLayer::VISIBLE_ROWS; li < whole.size(); ++li)
        for (const std::string& piece : whole[li])
            expected += piece;
    float right = 0;
    EXPECT_EQ(readRows(chat->getContent(), right), expected);
    EXPECT_LE(right, TalkLayer::VIEW_WIDTH / 2 + 0.01f);
}

// One label per row draws the row as a label per piece did: the same characters at the same
// pixels.
TEST_F(TalkLayerTest, ARowLabelDrawsAsItsPiecesDid)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    TalkModule::instance().msgTalk(
        talk(9, 1, "Ann", "Selling [Dragon Blade] \xE6\xBC\xA2\xE5\xAD\x97 cheap [jig] [Wyj] ask [q]p, WMW [x]"));
    tick();
    frame();
    const ve::test::Frame rows = readBack();

    ASSERT_EQ(chat->getMessageLines().size(), 1u);
    const ChatLayout::Rows& split = *chat->getMessageLines().front();
    ASSERT_EQ(split.count, split.last.size());
    const std::vector<ChatLayout::Line>& lines = split.last;
    ASSERT_GT(lines.size(), 1u);
    size_t pieces = 0;
    chat->getContent()->removeAllChildren();
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = -178;
        const float y = -TalkLayer::VIEW_HEIGHT / 2 + TalkLayer::ROW_HEIGHT * static_cast<float>(lines.size() - 1 - li);
        for (const std::string& piece : lines[li]) {
            ve::VeLabelTTF* label = ve::VeLabelTTF::createWithFont(piece.c_str(), TalkLayer::FONT, TalkLayer::FONT_SIZE);
            ASSERT_NE(label, nullptr);
            label->setAnchorPoint(ve::VePoint(0, 0));
            label->setPosition(ve::VePoint(x, y));
            chat->getContent()->addChild(label);
            x += label->getContentSize().width;
            ++pieces;
        }
    }
    EXPECT_GT(pieces, lines.size() + 2) << "rows of several pieces";
    frame();
    const ve::test::Frame perPiece = readBack();
    ASSERT_EQ(rows.rgba.size(), perPiece.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < rows.rgba.size(); ++i)
        differ += rows.rgba[i] != perPiece.rgba[i];
    EXPECT_EQ(differ, 0u);
}

// A sender's name of characters never drawn, as long as a frame holds: only what the panel and
// the small bar show of it is measured and drawn.
TEST_F(TalkLayerTest, AHugeNameOfNewCharactersCostsWhatIsShown)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    std::string name;
    for (char32_t cp = 0xB000; name.size() < 7800; ++cp)
        name += utf8(cp);
    ve::platform::forgetKeptGlyphs();
    const ve::platform::KeptGlyphs before = ve::platform::keptGlyphs();
    TalkModule::instance().msgTalk(talk(4103, 1, name, "hi"));
    tick();
    const ve::platform::KeptGlyphs after = ve::platform::keptGlyphs();
    const std::uint64_t work = (after.measured - before.measured) + (after.rendered - before.rendered);
    EXPECT_LT(work, 200u) << "of " << name.size() / 3 << " characters";
    ve::VeLabelTTF* bar = chat->getSmallBarLabel();
    ASSERT_TRUE(bar->isVisible());
    const std::string barText = bar->getString();
    EXPECT_LE(bar->getPositionX() + bar->getContentSize().width, 275.0f + 420 / 2);
    EXPECT_GT(barText.size(), 0u);
    EXPECT_EQ(name.compare(0, barText.size(), barText), 0) << "the name's start, whole characters";

    // The panel shows the name's start and takes the tap on it for the whole name.
    chat->menuEventOpen(nullptr);
    tick();
    std::vector<std::pair<std::string, ve::VePoint>> labels;
    collectLabels(chat->getContent(), labels);
    bool shown = false;
    for (const auto& [text, at] : labels) {
        if (text.compare(0, 6, name, 0, 6) != 0)
            continue;
        shown = true;
        EXPECT_LT(text.size(), 200u);
        EXPECT_EQ(name.compare(0, text.size(), text), 0);
    }
    EXPECT_TRUE(shown);
}

TEST_F(TalkLayerTest, SendWorksAsSoonAsThePanelOpens)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->isSendEnabled());
    chat->menuEventOpen(nullptr);
    EXPECT_TRUE(chat->isSendEnabled()) << "the world channel needs no tab tap first";
    chat->menuEventClose(nullptr);
    EXPECT_FALSE(chat->isSendEnabled());
}

TEST_F(TalkLayerTest, RefusedSendsKeepTheText)
{
    SysTipLayer* tips = SysTipLayer::create();
    ASSERT_NE(tips, nullptr);
    scene->addChild(tips, 7);
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    chat->menuEventOpenInput(nullptr);

    const std::string tooLong(TalkModule::MAX_TALK_BYTES + 1, 'x');
    type(tooLong);
    chat->menuEventSend(nullptr);
    frame();
    EXPECT_EQ(chat->getInput(), tooLong);
    EXPECT_TRUE(showsText(scene, "Message_too_long_to_send."));
    // Typed in one piece, it shows only the tail that fits the input line.
    EXPECT_LE(chat->getTextField()->getContentSize().width, TalkLayer::INPUT_WIDTH);
    EXPECT_FALSE(chat->getShownInput().empty());

    // Private talk before a partner was picked: the send button is off and pressing it keeps
    // the text.
    chat->menuEventPrivate(nullptr);
    EXPECT_FALSE(chat->isSendEnabled());
    chat->menuEventSend(nullptr);
    EXPECT_EQ(chat->getInput(), tooLong);
    chat->menuEventWorld(nullptr);
    EXPECT_TRUE(chat->isSendEnabled());
}

// A flood of the longest messages a server can send: each new one is broken into lines once,
// older ones only when some of their rows come into sight, and the labels made are those of one
// viewport, whatever the eight kept messages hold.
TEST_F(TalkLayerTest, AFloodOfMaximalMessagesCostsOneViewportEach)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    tick();
    const size_t nodesBefore = nodesUnder(chat);
    // Eight short messages first: what the heap holds with eight messages kept.
    for (int i = 0; i < 8; ++i)
        TalkModule::instance().msgTalk(talk(50 + i, 1, "Ann", "short " + std::to_string(i)));
    tick();
    size_t heapShort = 0;
    heapBytesInUse(heapShort);
    const std::string pattern = "Selling [Dragon Blade] \xE6\xBC\xA2\xE5\xAD\x97 cheap, ask me ";
    constexpr size_t kMaxLabels = TalkLayer::VISIBLE_ROWS * 8;
    TalkLayer::MessageLines newest;
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE("message " + std::to_string(i));
        const SCTalkWraper msg = maximalTalk(100 + i, "P" + std::to_string(i), pattern);
        TalkModule::instance().msgTalk(msg);
        tick();
        // The newest message fills the viewport: no other is broken into lines.
        const std::vector<TalkLayer::MessageLines>& lines = chat->getMessageLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_GT(lines.front()->count, 200u) << "a maximal message holds hundreds of lines";
        EXPECT_NE(lines.front().get(), newest.get());
        newest = lines.front();

        std::vector<std::pair<std::string, ve::VePoint>> labels;
        collectLabels(chat->getContent(), labels);
        EXPECT_GE(labels.size(), static_cast<size_t>(TalkLayer::VISIBLE_ROWS));
        EXPECT_LE(labels.size(), kMaxLabels);
        EXPECT_EQ(labels.size(), static_cast<size_t>(TalkLayer::VISIBLE_ROWS)) << "a label a row";
        std::vector<std::pair<float, std::string>> bottomRow;
        for (const auto& [text, at] : labels) {
            EXPECT_LT(at.y, TalkLayer::VIEW_HEIGHT / 2) << text << ": above the viewport";
            EXPECT_LT(at.x, TalkLayer::VIEW_WIDTH / 2) << text << ": right of the viewport";
            if (at.y == -TalkLayer::VIEW_HEIGHT / 2)
                bottomRow.emplace_back(at.x, text);
        }
        // The bottom row reads the end of the newest message.
        std::sort(bottomRow.begin(), bottomRow.end());
        std::string tail;
        for (const auto& piece : bottomRow)
            tail += piece.second;
        const std::string& text = msg.getMsg();
        ASSERT_FALSE(tail.empty());
        EXPECT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0) << tail;
    }
    EXPECT_EQ(chat->getKept().size(), 8u);
    EXPECT_LE(nodesUnder(chat), nodesBefore + kMaxLabels);
    // Eight maximal messages kept hold little more than eight short ones: their texts and
    // lines, not a label per line (the bound leaves room for the GL driver's own swings).
    size_t heapAfter = 0;
    if (heapBytesInUse(heapAfter)) {
        EXPECT_LT(heapAfter, heapShort + (size_t{8} << 20)) << (heapAfter - heapShort) / 1024 << " KB more";
    }

    // A short message below it: the long one keeps the lines it was broken into.
    TalkModule::instance().msgTalk(talk(7, 1, "Ann", "last word"));
    tick();
    const std::vector<TalkLayer::MessageLines>& lines = chat->getMessageLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].get(), newest.get());
    EXPECT_TRUE(showsText(chat->getContent(), "last word"));
}

// A sender's name as long as a frame holds is shown by its start; the name's label still stands
// for the whole name, so two such names that begin alike lead to their own senders.
TEST_F(TalkLayerTest, NamesLongerThanTheLineShowTheirStartAndKeepTheirSender)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    const std::string start(6000, 'N');
    TalkModule::instance().msgTalk(maximalTalk(4101, start + "first", "hi "));
    tick();
    // Only the first of these two fills its frame; the second is short of it.
    TalkModule::instance().msgTalk(talk(4102, 1, start + "second", "hello"));
    tick();
    std::vector<TalkLayer::MessageLines> lines = chat->getMessageLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->last.front().at(1),
              std::string(ChatLayout::MAX_SHOWN_NAME_CHARS, 'N') + UITextTableUtil::instance()->getText("mao_hao"))
        << "the first line holds what is shown of the name";

    std::vector<ve::VeNode*> names;
    ve::VeArray* children = chat->getContent()->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        auto* label = static_cast<ve::VeNode*>(children->objectAtIndex(i));
        const std::string shown = dynamic_cast<ve::VeLabelProtocol*>(label)->getString();
        if (shown.compare(0, 3, "NNN") != 0)
            continue;
        EXPECT_LT(shown.size(), 200u) << "the label shows what the viewport can";
        EXPECT_LE(label->getPositionX(), TalkLayer::VIEW_WIDTH / 2);
        names.push_back(label);
    }
    ASSERT_EQ(names.size(), 1u) << "the older message's first line is above the viewport";

    // The newest sender's name, tapped, picks that sender whole.
    tap(ve::VePoint(names[0]->convertToWorldSpace(ve::VePoint(20, 10))));
    ASSERT_TRUE(chat->hasPopup());
    chat->menuEventPrivateTalk(nullptr);
    EXPECT_EQ(chat->getPrivateTarget(), 4102);
}


// The chat breaks and fits lines with widths taken from the font's advances, character by
// character: a text of any characters, measured so, is exactly as wide as its label draws it.
TEST_F(TalkLayerTest, TheChatMeasuresWhatItsLabelsDraw)
{
    const ve::VeFontMetrics metrics(TalkLayer::FONT, TalkLayer::FONT_SIZE);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"ascii", "[World] Trader7: Selling [Dragon Blade] cheap!"},
        {"accented", "\xC3\x87" "a d\xC3\xA9" "j\xC3\xA0 vu"},
        {"CJK of the kit's font", "\xE6\xBC\xA2\xE5\xAD\x97\xEF\xBC\x9A\xE4\xB8\xAD\xE6\x96\x87"},
        {"CJK beyond it", "\xE4\xB9\x82\xE4\xB9\x9C\xE9\xBE\x98"},
        {"Hangul", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
        {"emoji, one in no font", "\xF0\x9F\x98\x80\xF0\x9F\xA6\x84!"},
        {"invalid bytes", "\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE6\xBC"},
        {"wide letters", "WWWWMMMM@@@@"},
    };
    for (const auto& c : cases) {
        ve::VeLabelTTF* label = ve::VeLabelTTF::createWithFont(c.text.c_str(), TalkLayer::FONT, TalkLayer::FONT_SIZE);
        ASSERT_NE(label, nullptr) << c.name;
        const float drawn = label->getContentSize().width;
        EXPECT_GT(drawn, 0) << c.name;
        EXPECT_EQ(metrics.textWidth(c.text), drawn) << c.name;
        float sum = 0;
        for (size_t i = 0; i < c.text.size();) {
            const size_t bytes = ChatLayout::charAt(c.text, i).bytes;
            const auto* p = reinterpret_cast<const unsigned char*>(c.text.data()) + i;
            sum += metrics.charWidth(ve::platform::decodeUtf8Char(p, bytes).cp);
            i += bytes;
        }
        EXPECT_EQ(sum, drawn) << c.name << ": character by character, as the chat walks it";
    }
}

// A message of characters never drawn before: each is measured once, for the rows in sight are
// the last rows of the whole split whatever the characters, and only what the rows in sight
// show is drawn, not the thousands of characters above them; the rows in sight read its end.
// The same characters again cost no measuring.
TEST_F(TalkLayerTest, ANewMessageOfUnseenCharactersMeasuresEachOnceAndDrawsOnlyTheRowsInSight)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    tick();
    std::string pattern;
    constexpr char32_t kDistinct = 2000;
    for (char32_t cp = 0xB000; cp < 0xB000 + kDistinct; ++cp)
        pattern += utf8(cp);
    const SCTalkWraper msg = maximalTalk(77, "Kim", pattern);
    ve::platform::forgetKeptGlyphs();
    const ve::platform::KeptGlyphs before = ve::platform::keptGlyphs();
    TalkModule::instance().msgTalk(msg);
    tick();
    const ve::platform::KeptGlyphs after = ve::platform::keptGlyphs();
    ASSERT_EQ(chat->getMessageLines().size(), 1u);
    EXPECT_GT(chat->getMessageLines().front()->count, 150u);
    // Each character once, with the ASCII of the panel's texts; nine rows of at most 17 such
    // characters drawn, and the name.
    EXPECT_LE(after.measured - before.measured, kDistinct + 100) << "measured";
    EXPECT_LT(after.rendered - before.rendered, 200u) << "drawn";
    TalkModule::instance().msgTalk(maximalTalk(78, "Kim", pattern));
    tick();
    const ve::platform::KeptGlyphs again = ve::platform::keptGlyphs();
    EXPECT_LT(again.measured - after.measured, 20u) << "measured again";

    std::vector<std::pair<std::string, ve::VePoint>> labels;
    collectLabels(chat->getContent(), labels);
    std::string bottom;
    std::vector<std::pair<float, std::string>> bottomRow;
    for (const auto& [text, at] : labels) {
        if (at.y == -TalkLayer::VIEW_HEIGHT / 2)
            bottomRow.emplace_back(at.x, text);
    }
    std::sort(bottomRow.begin(), bottomRow.end());
    for (const auto& piece : bottomRow)
        bottom += piece.second;
    const std::string& text = msg.getMsg();
    ASSERT_FALSE(bottom.empty());
    EXPECT_EQ(text.compare(text.size() - bottom.size(), bottom.size(), bottom), 0) << bottom;
}

// A closed group longer than a row starts a row of its own, ended at the panel's edge, and the
// rest of the message follows it. A row wrapped at a space, after a group or anywhere, does not
// start with that space: messages of wide capitals (their rows end at the panel's edge before
// their units run out) whose groups end ever nearer the edge.
TEST_F(TalkLayerTest, RowsBreakBeforeLongGroupsAndNeverStartWithTheSpaceTheyWrapAt)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    const std::string sword = "Buying [Legendary Sword of the Northern Kingdoms of Old] now";
    TalkModule::instance().msgTalk(talk(9, 1, "Edric", sword));
    chat->updateTalk(0);
    std::vector<std::string> rows = newestRows(chat);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], head("Edric") + "Buying ");
    EXPECT_EQ(rows[1].rfind("[Legendary Sword", 0), 0u) << rows[1];
    EXPECT_TRUE(chattest::holdsText(rows, head("Edric") + sword));

    size_t wrappedAfterGroup = 0;
    for (int narrow = 0; narrow < 3; ++narrow) {
        for (int wide = 0; wide < 12; ++wide) {
            const std::string text = std::string(static_cast<size_t>(wide), 'M') +
                                     std::string(static_cast<size_t>(narrow), 'i') + " [WMW] MW [MWM] WM [WW] OK";
            SCOPED_TRACE(text);
            TalkModule::instance().msgTalk(talk(9, 1, "Ann", text));
            chat->updateTalk(0);
            rows = newestRows(chat);
            EXPECT_TRUE(chattest::holdsText(rows, head("Ann") + text));
            for (size_t k = 0; k + 1 < rows.size(); ++k)
                wrappedAfterGroup += !rows[k].empty() && rows[k].back() == ']';
        }
    }
    EXPECT_GT(wrappedAfterGroup, 0u) << "some row wrapped right after a group";
}

// A message of NULs alone (left out) is its head's row, as an empty message; one of spaces or
// line feeds alone is one row, the wrap leaving out the rest.
TEST_F(TalkLayerTest, AMessageOfNothingToDrawIsOneRow)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    const struct {
        const char* what;
        char fill;
    } cases[] = {{"NULs", '\0'}, {"spaces", ' '}, {"line feeds", '\n'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TalkModule::instance().msgTalk(maximalTalk(9, "Nul", std::string(1, c.fill)));
        chat->updateTalk(0);
        ASSERT_FALSE(chat->getMessageLines().empty());
        EXPECT_EQ(chat->getMessageLines().front()->count, 1u);
        const std::vector<std::string> rows = newestRows(chat);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].rfind(head("Nul"), 0), 0u) << rows[0];
        if (c.fill == '\0')
            EXPECT_EQ(rows[0], head("Nul"));
        else
            EXPECT_EQ(rows[0].find_first_not_of(' ', head("Nul").size()), std::string::npos);
    }
    // The small bar likewise shows the sender and nothing after the colon.
    chat->menuEventClose(nullptr);
    TalkModule::instance().msgTalk(maximalTalk(9, "Nul", std::string(1, '\0')));
    chat->updateTalk(0);
    EXPECT_EQ(std::string(chat->getSmallBarLabel()->getString()), "Nul\xEF\xBC\x9A");
}

// What the panel shows: each label's row, place and text, and the frame's pixels; and what its
// steady frames cost: the frames drawn over a second in which nothing changes (a node left
// changed, a label drawn anew, a picture redrawn each frame would draw every one), and the draw
// calls of its picture drawn anew.
struct PanelPicture {
    std::vector<std::tuple<float, float, std::string>> labels;
    ve::test::Frame pixels;
    unsigned steadyFramesDrawn = 0;
    unsigned drawCalls = 0;
};

// Messages that arrive while the panel is closed are laid out when it opens, and it shows what
// a panel open throughout shows, label for label and pixel for pixel, at the same cost per
// steady frame: opened after the first messages, and again after more arrived while it was
// minimised.
TEST_F(TalkLayerTest, AClosedPanelOpensOnWhatAnOpenOneShows)
{
    std::string han;
    for (int i = 0; i < 30; ++i)
        han += "\xE6\xBC\xA2";
    const std::vector<std::vector<SCTalkWraper>> batches = {
        {talk(11, 1, "Ann", "hello"), talk(12, 2, "Cato", "corps only"),
         talk(13, 1, "Edric", "Buying [Legendary Sword of the Northern Kingdoms of Old] now")},
        {talk(14, kOwnId, "Dara", "psst"), talk(15, 3, "Herald", "Server restarts at noon"), talk(16, 1, "Lin", han)},
        {maximalTalk(17, "Kim", "Selling [Dragon Blade] \xE6\xBC\xA2\xE5\xAD\x97 cheap, ask me "),
         talk(18, 1, "Mei", "[" + std::string(50, 'M') + "] and [WWWW] " + han)},
    };
    auto picture = [this](TalkLayer* chat) {
        PanelPicture shown;
        ve::VeArray* children = chat->getContent()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* child = static_cast<ve::VeNode*>(children->objectAtIndex(i));
            if (auto* label = dynamic_cast<ve::VeLabelProtocol*>(child))
                shown.labels.emplace_back(child->getPositionY(), child->getPositionX(), label->getString());
        }
        std::sort(shown.labels.begin(), shown.labels.end());
        frame();
        shown.pixels = readBack();
        const unsigned drawn = director->getDrawnFrames();
        runFor(1);
        shown.steadyFramesDrawn = director->getDrawnFrames() - drawn;
        const unsigned draws = ve::g_uNumberOfDraws;
        director->drawPictureUnpresented();
        shown.drawCalls = ve::g_uNumberOfDraws - draws;
        return shown;
    };
    auto receive = [this](const std::vector<SCTalkWraper>& batch) {
        for (const SCTalkWraper& msg : batch)
            TalkModule::instance().msgTalk(msg);
        tick();
    };

    std::vector<PanelPicture> open;
    TalkLayer* always = addChat();
    ASSERT_NE(always, nullptr);
    always->menuEventOpen(nullptr);
    for (const auto& batch : batches) {
        receive(batch);
        open.push_back(picture(always));
        EXPECT_EQ(open.back().steadyFramesDrawn, 0u) << "open throughout";
        EXPECT_GT(open.back().drawCalls, 0u);
    }
    always->removeFromParentAndCleanup(true);

    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(chat->isClosed());
    receive(batches[0]);
    EXPECT_TRUE(chat->getMessageLines().empty()) << "no message broken into lines while closed";
    EXPECT_EQ(chat->getContent()->getChildrenCount(), 0u);
    EXPECT_TRUE(chat->getSmallBarLabel()->isVisible());
    EXPECT_NE(std::string(chat->getSmallBarLabel()->getString()).find("Buying"), std::string::npos);
    const auto compare = [](const PanelPicture& shown, const PanelPicture& expected) {
        EXPECT_EQ(shown.labels, expected.labels);
        ASSERT_EQ(shown.pixels.rgba.size(), expected.pixels.rgba.size());
        size_t differ = 0;
        for (size_t i = 0; i < shown.pixels.rgba.size(); ++i)
            differ += shown.pixels.rgba[i] != expected.pixels.rgba[i];
        EXPECT_EQ(differ, 0u);
        EXPECT_EQ(shown.steadyFramesDrawn, expected.steadyFramesDrawn) << "frames drawn while nothing changed";
        EXPECT_EQ(shown.drawCalls, expected.drawCalls) << "draw calls of the same picture";
    };
    chat->menuEventOpen(nullptr);
    {
        SCOPED_TRACE("opened after the first messages");
        compare(picture(chat), open[0]);
    }
    chat->menuEventClose(nullptr);
    const std::vector<TalkLayer::MessageLines> before = chat->getMessageLines();
    receive(batches[1]);
    receive(batches[2]);
    EXPECT_EQ(chat->getMessageLines(), before) << "no message broken into lines while closed";
    chat->menuEventOpen(nullptr);
    {
        SCOPED_TRACE("opened again after more arrived");
        compare(picture(chat), open[2]);
    }
}

// The closed panel measures and draws what its small bar shows of a long message of characters
// never met, not the message; the open panel leaves its hidden bar's label alone.
TEST_F(TalkLayerTest, EachStateDoesOnlyTheWorkItShows)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    // 2,700 syllables of 400 distinct ones, so the rows in sight hold some the bar does not.
    std::string text;
    for (int i = 0; i < 2700; ++i)
        text += utf8(0xB000 + static_cast<char32_t>(i % 400));
    ve::platform::forgetKeptGlyphs();
    const ve::platform::KeptGlyphs before = ve::platform::keptGlyphs();
    TalkModule::instance().msgTalk(talk(77, 1, "Kim", text));
    tick();
    const ve::platform::KeptGlyphs closed = ve::platform::keptGlyphs();
    EXPECT_LT(closed.measured - before.measured, 100u) << "measured while closed";
    EXPECT_LT(closed.rendered - before.rendered, 100u) << "drawn while closed";
    ASSERT_TRUE(chat->getSmallBarLabel()->isVisible());
    const std::string bar = chat->getSmallBarLabel()->getString();
    EXPECT_EQ(bar.rfind("Kim", 0), 0u) << bar;

    // Opened, the rows are made: every character measured, the rows in sight drawn.
    chat->menuEventOpen(nullptr);
    frame();
    const ve::platform::KeptGlyphs opened = ve::platform::keptGlyphs();
    EXPECT_GT(opened.measured - closed.measured, 380u);
    EXPECT_GT(opened.rendered - closed.rendered, 100u);
    EXPECT_FALSE(chat->getSmallBarLabel()->isVisible());

    // Open, new messages leave the hidden bar as it was; closed again, the bar shows the newest.
    TalkModule::instance().msgTalk(talk(9, 1, "Ann", "while open"));
    tick();
    EXPECT_TRUE(showsText(chat->getContent(), "while open"));
    EXPECT_EQ(std::string(chat->getSmallBarLabel()->getString()), bar);
    chat->menuEventClose(nullptr);
    TalkModule::instance().msgTalk(talk(10, 1, "Ben", "while closed"));
    tick();
    EXPECT_TRUE(chat->getSmallBarLabel()->isVisible());
    EXPECT_NE(std::string(chat->getSmallBarLabel()->getString()).find("while closed"), std::string::npos);
}

// The rows in sight are drawn from one kept picture: it shows what their labels draw, pixel for
// pixel, is taken again after any change to them (a label's text, place, visibility or colour;
// a text of the same characters in another order draws the same quad from a new texture), and
// not while nothing changed.
TEST_F(TalkLayerTest, TheRowsPictureShowsWhatTheLabelsDrawAfterEveryChange)
{
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    chat->menuEventOpen(nullptr);
    TalkModule::instance().msgTalk(talk(21, 1, "Ann", "12121212 first"));
    TalkModule::instance().msgTalk(talk(22, 1, "Ben", "Selling [Dragon Blade] \xE6\xBC\xA2\xE5\xAD\x97 cheap"));
    tick();
    auto* picture = dynamic_cast<ve::VeKeptPicture*>(chat->getContent());
    ASSERT_NE(picture, nullptr);
    std::vector<ve::VeLabelTTF*> labels;
    ve::VeArray* children = picture->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i)
        if (auto* label = dynamic_cast<ve::VeLabelTTF*>(children->objectAtIndex(i)))
            labels.push_back(label);
    ASSERT_GE(labels.size(), 4u);
    ve::VeLabelTTF* digits = nullptr;
    for (ve::VeLabelTTF* label : labels)
        if (std::string(label->getString()).find("12121212") != std::string::npos)
            digits = label;
    ASSERT_NE(digits, nullptr);

    auto kept = [&] {
        director->drawPictureUnpresented();
        return readBack();
    };
    // A child that is no sprite makes the node draw its children itself, as a plain node does.
    auto direct = [&] {
        ve::VeDrawNode* plain = ve::VeDrawNode::create();
        picture->addChild(plain);
        director->drawPictureUnpresented();
        ve::test::Frame shown = readBack();
        plain->removeFromParent();
        return shown;
    };
    const ve::test::Frame laidOut = kept();
    EXPECT_TRUE(laidOut.rgba == direct().rgba) << "the kept picture differs from the labels drawn";
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the same characters in another order", [&] { digits->setString("21212121 first"); }},
        {"a label moved", [&] { labels[0]->setPosition(labels[0]->getPosition() + ve::VePoint(3, 1)); }},
        {"a label hidden", [&] { labels[1]->setVisible(false); }},
        {"a label tinted", [&] { labels[2]->setColor(ve::VeColor3B{255, 0, 0}); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const ve::test::Frame before = kept();
        const unsigned taken = picture->getPicturesTaken();
        EXPECT_EQ(kept().rgba, before.rgba);
        EXPECT_EQ(picture->getPicturesTaken(), taken) << "taken again while nothing changed";
        change();
        const ve::test::Frame shown = kept();
        EXPECT_TRUE(shown.rgba != before.rgba) << "the picture did not change";
        EXPECT_TRUE(shown.rgba == direct().rgba) << "the kept picture differs from the labels drawn";
    }
}

} // namespace
