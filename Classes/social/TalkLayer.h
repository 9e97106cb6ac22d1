#pragma once
// The chat panel of the home screens, built in code. Closed, it shows only its chat button and,
// for 4 s after messages arrive, a one-line bar; open, a clipped list of the newest messages of
// the selected channel (world, private, corps), an input line that scrolls to its tail, send and
// minimise buttons. A tapped sender name offers private talk and adding the sender as a friend.
//
// There is one chat layer: a new one takes over the kept messages, the input and the private
// partner of the one on stage, which leaves its parent, so no message is lost to a hidden twin.
#include "Classes/social/ChatLayout.h"
#include "cscommon/msg/RuneTradeTaskTalkWrapers.h"
#include "engine/label/VeSystemFont.h"
#include "engine/layers/VeLayer.h"
#include "engine/render/VeKeptPicture.h"
#include "engine/text_input/VeTextFieldTTF.h"
#include "platform/base/FlatMap.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ve {
class VeClippingNode;
class VeDrawNode;
class VeLabelTTF;
class VeMenu;
class VeMenuItemImage;
class VeSprite;
} // namespace ve

class ChatTypeBtn;

class TalkLayer : public ve::VeLayer, public ve::VeTextFieldDelegate {
public:
    static constexpr const char* FONT = "fonts/stxihei.ttf";
    static constexpr float FONT_SIZE = 20;
    static constexpr float TICK = 0.3f;
    static constexpr float SMALL_BAR_TIME = 4.0f;
    static constexpr int INPUT_WIDTH = 230;
    static constexpr float ROW_HEIGHT = 28;
    // The message list's viewport; rows are laid out upwards from its bottom edge, and only
    // the rows that start below its top edge are ever seen.
    static constexpr float VIEW_WIDTH = 376;
    static constexpr float VIEW_HEIGHT = 234;
    static constexpr int VISIBLE_ROWS = 9;
    // A list line runs from 10 points inside the viewport's left edge to its right edge.
    static constexpr float LINE_WIDTH = 366;
    // The small bar's text keeps this far from the bar's right end.
    static constexpr float SMALL_BAR_MARGIN = 10;
    // Shown when a message is longer than the server takes; the text stays in the input.
    static constexpr const char* TOO_LONG_TIP = "liao_tian_nei_rong_tai_chang";

    static TalkLayer* create();
    // A message's lines, broken once: a message shows in one channel only, under that
    // channel's prefix, so its lines never change while it is kept. Only the last rows, the
    // ones that can come into sight, are kept as pieces.
    using MessageLines = std::shared_ptr<const ChatLayout::Rows>;

    // The chat layer on stage, if any.
    static TalkLayer* current() { return s_pLive; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(ve::VeTouch* pTouch, ve::VeEvent* pEvent) override;
    void pressPlaces(ve::VePressPlaces& places) override;
    void touchMoved(ve::VeTouch* pTouch, ve::VeEvent* pEvent) override;
    void touchEnded(ve::VeTouch* pTouch, ve::VeEvent* pEvent) override;
    void registerWithTouchDispatcher() override;

    bool onTextFieldAttachWithIME(ve::VeTextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(ve::VeTextFieldTTF* sender) override;
    bool onTextFieldDeleteBackward(ve::VeTextFieldTTF* sender, const char* delText, int nLen) override;
    bool onTextFieldInsertText(ve::VeTextFieldTTF* sender, const char* text, int nLen) override;

    void menuEventOpen(ve::VeObject* sender);
    void menuEventClose(ve::VeObject* sender);
    void menuEventSend(ve::VeObject* sender);
    void menuEventOpenInput(ve::VeObject* sender);
    void menuEventWorld(ve::VeObject* sender);
    void menuEventPrivate(ve::VeObject* sender);
    void menuEventCorps(ve::VeObject* sender);
    void menuEventPrivateTalk(ve::VeObject* sender);
    void menuEventAddFriend(ve::VeObject* sender);

    void updateTalk(float dt);
    void hideSmallBar(float dt);

    // What tests and the scripted runs read.
    bool isClosed() const { return m_bClosed; }
    int getChannel() const { return m_nChannel; }
    const std::deque<SCTalkWraper>& getKept() const { return m_dqTalk; }
    const std::vector<MessageLines>& getMessageLines() const { return m_vMessageLines; }
    const std::string& getInput() const { return m_strInput; }
    std::string getShownInput() const;
    int64_t getPrivateTarget() const { return m_nPrivateTarget; }
    ve::VeNode* getContent() const { return m_pContent; }
    ve::VeLabelTTF* getSmallBarLabel() const { return m_pSmallBarLabel; }
    ve::VeSprite* getCursor() const { return m_pCursor; }
    ve::VeTextFieldTTF* getTextField() const { return m_pTextField; }
    bool isSendEnabled() const;
    bool hasPopup() const { return m_pPopupBg != nullptr; }

    ~TalkLayer() override;

private:
    // The sender whose name `label` shows is picked, and the menu of what to do with them shown.
    void pickSender(const ve::VeNode* label);
    void showPlayerMenu(const ve::VePoint& labelPosition);
    void removePopup();
    void selectChannel(int channel, const std::string& caption);
    void refreshSendButton();
    void placeCursor();
    void showInputTail();
    float fieldWidth() const;
    void adopt(TalkLayer& other);

    // The drawn width of one character (its bytes) in the chat's font, as a row label draws it
    // (a line feed is drawn as a space); each character is asked of the font once per update.
    float charWidth(const std::string& ch);
    ChatLayout::LineBox lineBox(float width);

    void keepMessage(const SCTalkWraper& msg);
    // Takes the font again (a resource update may have changed it) and forgets the widths asked.
    void takeFont();
    // The rows of the selected channel's messages made anew.
    void layoutRows();
    // The small bar shown with the newest message it may show, if any.
    void showSmallBar();
    // Adds a kept message's lines (broken at their first showing) and its sender's name to what
    // is laid out; answers the number of lines.
    size_t addMessageLines(size_t kept);
    void layoutMessages();
    // A label at (x, y) in the row showing the text, x moved past it; none for no text.
    ve::VeLabelTTF* addRowLabel(const std::string& shown, float& x, float y);
    // The start of a piece that a label at x shows before the viewport's right edge.
    std::string visiblePart(const std::string& piece, float x);
    void showSmallBarMessage(const SCTalkWraper& msg);

    ve::VeSprite* m_pSmallBarBg = nullptr;
    ve::VeSprite* m_pPanelBg = nullptr;
    ve::VeNode* m_pPanel = nullptr;
    ve::VeSprite* m_pInputBar = nullptr;
    ve::VeMenuItemImage* m_pChatBtn = nullptr;
    ve::VeMenuItemImage* m_pCloseBtn = nullptr;
    ve::VeMenuItemImage* m_pSendBtn = nullptr;
    ve::VeMenuItemImage* m_pInputHotspot = nullptr;
    ChatTypeBtn* m_pWorldTab = nullptr;
    ChatTypeBtn* m_pPrivateTab = nullptr;
    ChatTypeBtn* m_pCorpsTab = nullptr;
    ve::VeSprite* m_pCursor = nullptr;
    std::deque<SCTalkWraper> m_dqTalk;
    // Beside each kept message: its lines once broken, and the channel they were broken for.
    struct KeptLines {
        int channel = 0;
        MessageLines lines;
    };
    // The sender's name and colon whole, beside the lines of each message laid out (a line
    // holds what is shown of the name).
    std::vector<std::string> m_vNamesAndColons;
    std::deque<KeptLines> m_dqLines;
    ve::VeLabelTTF* m_pSmallBarLabel = nullptr;
    ve::VeTextFieldTTF* m_pTextField = nullptr;
    std::string m_strInput;
    std::string m_strShown;
    int m_nInputWidth = INPUT_WIDTH;
    int m_nLineUnits = ChatLayout::LINE_UNITS;
    size_t m_nHiddenBytes = 0;
    size_t m_nHiddenChars = 0;
    std::vector<size_t> m_vPieceBytes;
    ve::VeClippingNode* m_pViewport = nullptr;
    ve::VeDrawNode* m_pStencil = nullptr;
    ve::VeKeptPicture* m_pContent = nullptr;
    // The lines of the shown messages that have rows in sight, newest first.
    std::vector<MessageLines> m_vMessageLines;
    // A label showing a sender's name and colon, with that text whole (the label may show only
    // its start). Held while listed: a label taken off the panel is never read freed.
    struct NameLabel {
        NameLabel(ve::VeLabelTTF* shown, std::string text);
        NameLabel(const NameLabel& other);
        NameLabel& operator=(const NameLabel& other);
        ~NameLabel();
        ve::VeLabelTTF* label = nullptr;
        std::string nameAndColon;
    };
    std::vector<NameLabel> m_vNameLabels;
    int m_nChannel = ChatLayout::CHANNEL_WORLD;
    ve::VeMenu* m_pPanelMenu = nullptr;
    ve::VeMenu* m_pChatBtnMenu = nullptr;
    bool m_bDirty = false;
    // Messages arrived (or the channel changed) while the panel was closed: its rows are made
    // when it opens.
    bool m_bRowsStale = false;
    std::map<std::string, int64_t> m_mapNameToId;
    ve::VeSprite* m_pPopupBg = nullptr;
    ve::VeSprite* m_pPopupArrow = nullptr;
    int64_t m_nPickedId = 0;
    int64_t m_nPrivateTarget = 0;
    std::string m_strPickedName;
    ve::VeLabelTTF* m_pChannelCaption = nullptr;
    bool m_bClosed = true;
    // Widths of characters as the chat's labels draw them, from the font's advances, and those
    // asked since the font was last taken (by the character's bytes; ASCII apart).
    ve::VeFontMetrics m_metrics{FONT, FONT_SIZE};
    float m_asciiWidths[0x80] = {};
    bool m_asciiKnown[0x80] = {};
    ve::platform::FlatMap<uint32_t, float> m_otherWidths;

    static TalkLayer* s_pLive;
};
