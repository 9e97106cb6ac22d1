#include "Classes/social/TalkLayer.h"

#include "Classes/common/SysTipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/TextCut.h"
#include "Classes/modules/FriendModule.h"
#include "Classes/modules/TalkModule.h"
#include "Classes/social/ChatPlayerMenu.h"
#include "Classes/social/ChatTypeBtn.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/core/VeDirector.h"
#include "engine/effects/VeClippingNode.h"
#include "engine/effects/VeDrawNode.h"
#include "engine/input/VeTouch.h"
#include "engine/input/VeTouchDispatcher.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/menu/VeMenu.h"
#include "engine/menu/VeMenuItem.h"
#include "engine/render/VeSprite.h"
#include "platform/font/Utf8Decode.h"

#include <algorithm>
#include <iterator>

TalkLayer* TalkLayer::s_pLive = nullptr;

namespace {
std::string text(const char* key) { return UITextTableUtil::instance()->getText(key); }

const char* prefixKey(int channel)
{
    switch (channel) {
    case ChatLayout::CHANNEL_CORPS: return "jun_tuan_new";
    case ChatLayout::CHANNEL_PRIVATE: return "si_liao";
    default: return "shi_jie_new";
    }
}

// A received text as the chat's labels draw it; copied into `copy` only when that differs.
const std::string& drawnText(const std::string& text, std::string& copy)
{
    if (text.find('\0') == std::string::npos && text.find('\n') == std::string::npos)
        return text;
    copy = ChatLayout::shownText(text);
    return copy;
}

// An id that names no player: the low half 0 or -1.
bool isEmptyId(int64_t id)
{
    const auto low = static_cast<uint32_t>(id);
    return low == 0 || low == 0xFFFFFFFFu;
}

const ve::VeRect VIEWPORT_IN_CONTENT(-TalkLayer::VIEW_WIDTH / 2, -TalkLayer::VIEW_HEIGHT / 2, TalkLayer::VIEW_WIDTH,
                                     TalkLayer::VIEW_HEIGHT);
static_assert(TalkLayer::VISIBLE_ROWS * TalkLayer::ROW_HEIGHT >= TalkLayer::VIEW_HEIGHT &&
                  (TalkLayer::VISIBLE_ROWS - 1) * TalkLayer::ROW_HEIGHT < TalkLayer::VIEW_HEIGHT,
              "the rows that start below the viewport's top edge");
} // namespace

TalkLayer* TalkLayer::create() { return createNode<TalkLayer>(); }

TalkLayer::~TalkLayer()
{
    if (s_pLive == this)
        s_pLive = nullptr;
}

bool TalkLayer::init()
{
    if (!VeLayer::init())
        return false;
    using ve::VePoint;

    m_pSmallBarBg = ve::VeSprite::create("mainmenu/ui/chatsmall.png");
    m_pPanel = ve::VeNode::create();
    m_pPanelBg = ve::VeSprite::create("chat/largechatbg.png");
    m_pInputBar = ve::VeSprite::create("chat/inputchat.png");
    m_pInputHotspot = ve::VeMenuItemImage::create("common/alpha.png", "common/alpha.png", this,
                                                  menu_selector(TalkLayer::menuEventOpenInput));
    m_pChatBtn = ve::VeMenuItemImage::create("mainmenu/ui/chatbtn.png", "mainmenu/ui/chatbtn.png", this,
                                             menu_selector(TalkLayer::menuEventOpen));
    m_pSendBtn = ve::VeMenuItemImage::create("chat/inputbtn.png", "chat/inputbtn1.png", this,
                                             menu_selector(TalkLayer::menuEventSend));
    m_pCloseBtn = ve::VeMenuItemImage::create("chat/menutosmall.png", "chat/menutosmall.png", this,
                                              menu_selector(TalkLayer::menuEventClose));
    m_pWorldTab = ChatTypeBtn::create("chat/transbtn.png", "chat/transbtn.png", this,
                                      menu_selector(TalkLayer::menuEventWorld));
    m_pPrivateTab = ChatTypeBtn::create("chat/transbtn.png", "chat/transbtn.png", this,
                                        menu_selector(TalkLayer::menuEventPrivate));
    m_pCorpsTab = ChatTypeBtn::create("chat/transbtn.png", "chat/transbtn.png", this,
                                      menu_selector(TalkLayer::menuEventCorps));
    m_pTextField = ve::VeTextFieldTTF::createWithPlaceHolder("", FONT, FONT_SIZE);
    m_pCursor = ve::VeSprite::create("chat/inputpos.png");
    m_pSmallBarLabel = ve::VeLabelTTF::createWithFont("", FONT, FONT_SIZE);
    m_pStencil = ve::VeDrawNode::create();
    m_pViewport = ve::VeClippingNode::create();
    m_pContent = ve::VeKeptPicture::create();
    m_pChannelCaption = ve::VeLabelTTF::createWithFont(text("shi_jie").c_str(), FONT, FONT_SIZE);
    m_pPanelMenu = ve::VeMenu::create();
    m_pChatBtnMenu = ve::VeMenu::create();
    if (!m_pSmallBarBg || !m_pPanel || !m_pPanelBg || !m_pInputBar || !m_pInputHotspot || !m_pChatBtn ||
        !m_pSendBtn || !m_pCloseBtn || !m_pWorldTab || !m_pPrivateTab || !m_pCorpsTab || !m_pTextField ||
        !m_pCursor || !m_pSmallBarLabel || !m_pStencil || !m_pViewport || !m_pContent || !m_pChannelCaption ||
        !m_pPanelMenu || !m_pChatBtnMenu) {
        GAME_LOG("TalkLayer: a picture of the chat panel could not be made");
        return false;
    }

    m_pSmallBarBg->setPosition(VePoint(275, 40));
    addChild(m_pSmallBarBg);
    m_pInputHotspot->setPosition(VePoint(-257, -268));
    m_pInputHotspot->setScaleX(1.7578125f);
    m_pInputHotspot->setScaleY(0.3515625f);
    m_pPanel->setPosition(VePoint(224, 192));
    addChild(m_pPanel);
    m_pPanel->addChild(m_pPanelBg);
    m_pInputBar->setPosition(VePoint(0, -(m_pPanelBg->getContentSize().height / 2 +
                                          m_pInputBar->getContentSize().height / 2)));
    m_pPanel->addChild(m_pInputBar);
    m_pChatBtn->setPosition(VePoint(-442, -260));
    m_pSendBtn->setPosition(VePoint(-105, -269));
    m_pCloseBtn->setPosition(VePoint(-85, -5));
    m_pWorldTab->setTabImages("chat/worldchat1.png", "chat/worldchat2.png");
    m_pPrivateTab->setTabImages("chat/privatechat1.png", "chat/privatechat2.png");
    m_pCorpsTab->setTabImages("chat/teamchat1.png", "chat/teamchat2.png");
    const ve::VeSize tab = m_pWorldTab->getContentSize();
    m_pWorldTab->setPosition(VePoint(-450, tab.height / 2 + 12));
    m_pPrivateTab->setPosition(VePoint(-450 + tab.width + 10, tab.height / 2 + 12));
    m_pCorpsTab->setPosition(VePoint(-450 + 2 * tab.width + 20, tab.height / 2 + 12));
    m_pTextField->setPosition(VePoint(147, 36));
    m_pTextField->setAnchorPoint(VePoint(0, 0.5f));
    m_pTextField->setDelegate(this);
    addChild(m_pTextField);
    m_pCursor->setVisible(false);
    addChild(m_pCursor);
    m_pSmallBarLabel->setAnchorPoint(VePoint(0, 0));
    m_pSmallBarLabel->setPosition(VePoint(125, 48));
    addChild(m_pSmallBarLabel);
    m_pViewport->setContentSize(ve::VeSize(VIEW_WIDTH, VIEW_HEIGHT));
    m_pViewport->setAnchorPoint(VePoint(0.5f, 0.5f));
    m_pViewport->setPosition(VePoint(214, 190));
    const VePoint corners[] = {VePoint(0, 0), VePoint(VIEW_WIDTH, 0), VePoint(VIEW_WIDTH, VIEW_HEIGHT),
                               VePoint(0, VIEW_HEIGHT)};
    const ve::_veColor4F white{1, 1, 1, 1};
    m_pStencil->drawPolygon(corners, 4, white, 1, white);
    m_pViewport->setStencil(m_pStencil);
    // The rows in sight are drawn from one picture while they stand: a label each, drawn every
    // frame, cost the renderer a block of its frame's memory each.
    m_pContent->setShownRect(VIEWPORT_IN_CONTENT);
    m_pContent->setAnchorPoint(VePoint(0.5f, 0.5f));
    m_pContent->setPosition(VePoint(VIEW_WIDTH / 2, VIEW_HEIGHT / 2));
    m_pViewport->addChild(m_pContent);
    addChild(m_pViewport);
    m_pChannelCaption->setAnchorPoint(VePoint(0, 0));
    m_pChannelCaption->setPosition(VePoint(20, 30));
    addChild(m_pChannelCaption);

    m_pPanelMenu->addChild(m_pInputHotspot);
    m_pPanelMenu->addChild(m_pSendBtn);
    m_pPanelMenu->addChild(m_pCloseBtn);
    m_pPanelMenu->addChild(m_pWorldTab);
    m_pPanelMenu->addChild(m_pPrivateTab);
    m_pPanelMenu->addChild(m_pCorpsTab);
    m_pChatBtnMenu->addChild(m_pChatBtn);
    addChild(m_pPanelMenu);
    addChild(m_pChatBtnMenu);

    // Closed.
    m_pPanel->setVisible(false);
    m_pPanelMenu->setVisible(false);
    m_pPanelMenu->setEnabled(false);
    m_pViewport->setVisible(false);
    m_pSmallBarBg->setVisible(false);
    m_pSmallBarLabel->setVisible(false);
    m_pChannelCaption->setVisible(false);
    m_pSendBtn->setVisible(false);
    m_pSendBtn->setEnabled(false);
    m_pCloseBtn->setVisible(false);
    m_pCloseBtn->setEnabled(false);
    m_pChatBtn->setVisible(true);
    m_pChatBtn->setEnabled(true);
    m_pWorldTab->selectTab();

    if (s_pLive && s_pLive != this) {
        TalkLayer* old = s_pLive;
        adopt(*old);
        old->m_pTextField->detachWithIME();
        old->removeFromParentAndCleanup(true);
        if (s_pLive == old)
            s_pLive = nullptr;
    }
    return true;
}

void TalkLayer::adopt(TalkLayer& other)
{
    m_dqTalk = other.m_dqTalk;
    m_dqLines = other.m_dqLines;
    m_strInput = other.m_strInput;
    m_vPieceBytes = other.m_vPieceBytes;
    m_nPickedId = other.m_nPickedId;
    m_strPickedName = other.m_strPickedName;
    m_nPrivateTarget = other.m_nPrivateTarget;
    m_bDirty = m_bRowsStale = !m_dqTalk.empty();
}

void TalkLayer::onEnter()
{
    VeLayer::onEnter();
    s_pLive = this;
    schedule(schedule_selector(TalkLayer::updateTalk), TICK);
    setTouchEnabled(true);
}

void TalkLayer::onExit()
{
    unschedule(schedule_selector(TalkLayer::updateTalk));
    unschedule(schedule_selector(TalkLayer::hideSmallBar));
    if (s_pLive == this)
        s_pLive = nullptr;
    VeLayer::onExit();
}

void TalkLayer::registerWithTouchDispatcher()
{
    ve::VeDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

// --- opening and closing ------------------------------------------------------------------------

void TalkLayer::menuEventOpen(ve::VeObject*)
{
    m_pChatBtn->setEnabled(false);
    m_pChatBtn->setVisible(false);
    m_pCloseBtn->setEnabled(true);
    m_pCloseBtn->setVisible(true);
    m_pSendBtn->setVisible(true);
    m_pSmallBarBg->setVisible(false);
    m_pSmallBarLabel->setVisible(false);
    m_pPanelBg->setVisible(true);
    m_pPanel->setVisible(true);
    m_pViewport->setVisible(true);
    m_pChannelCaption->setVisible(true);
    m_pInputHotspot->setEnabled(true);
    m_pPanelMenu->setVisible(true);
    m_pPanelMenu->setEnabled(true);
    m_bClosed = false;
    // Only now does the panel count as open, which the send button asks.
    refreshSendButton();
    // What arrived while it was closed is laid out now, before the panel is first drawn.
    if (m_bRowsStale || m_bDirty)
        layoutRows();
}

void TalkLayer::menuEventClose(ve::VeObject*)
{
    removePopup();
    m_pChatBtn->setEnabled(true);
    m_pChatBtn->setVisible(true);
    m_pCloseBtn->setEnabled(false);
    m_pCloseBtn->setVisible(false);
    m_pSendBtn->setEnabled(false);
    m_pSendBtn->setVisible(false);
    m_pPanelBg->setVisible(false);
    m_pTextField->setString("");
    m_pTextField->detachWithIME();
    m_pCursor->setVisible(false);
    m_pInputHotspot->setEnabled(false);
    m_pViewport->setVisible(false);
    m_pPanel->setVisible(false);
    m_pChannelCaption->setVisible(false);
    m_pPanelMenu->setVisible(false);
    m_pPanelMenu->setEnabled(false);
    m_bClosed = true;
}

// --- sending ------------------------------------------------------------------------------------

bool TalkLayer::isSendEnabled() const { return m_pSendBtn->isEnabled(); }

// Private talk needs a partner: until a name was picked the send button stays off.
void TalkLayer::refreshSendButton()
{
    const bool partnerMissing = m_nChannel == ChatLayout::CHANNEL_PRIVATE && isEmptyId(m_nPrivateTarget);
    m_pSendBtn->setEnabled(!m_bClosed && !partnerMissing);
}

void TalkLayer::menuEventSend(ve::VeObject*)
{
    const bool isPrivate = m_nChannel == ChatLayout::CHANNEL_PRIVATE;
    if (isPrivate && isEmptyId(m_nPrivateTarget))
        return;
    if (m_strInput.size() > TalkModule::MAX_TALK_BYTES) {
        // The notice is the game's own: a text table without it keeps the text unsent, silently.
        if (!text(TOO_LONG_TIP).empty())
            SysTipLayer::showTip(TOO_LONG_TIP);
        return;
    }
    const int64_t target = isPrivate ? m_nPrivateTarget : m_nChannel;
    if (!m_strInput.empty() && TalkModule::instance().sendTalk(target, m_strInput) != EC_SUCCESS) {
        GAME_LOG("TalkLayer: the message was not sent; it stays in the input");
        return;
    }
    m_strInput.clear();
    m_strShown.clear();
    m_nHiddenBytes = m_nHiddenChars = 0;
    m_pTextField->setString("");
    m_vPieceBytes.clear();
    m_pTextField->detachWithIME();
}

// --- input --------------------------------------------------------------------------------------

void TalkLayer::menuEventOpenInput(ve::VeObject*) { m_pTextField->attachWithIME(); }

float TalkLayer::fieldWidth() const { return m_pTextField->getContentSize().width; }

std::string TalkLayer::getShownInput() const { return m_pTextField->getString(); }

void TalkLayer::placeCursor()
{
    const ve::VePoint& at = m_pTextField->getPosition();
    m_pCursor->setPosition(ve::VePoint(at.x + (m_strInput.empty() ? 0 : fieldWidth()), at.y));
}

// Shows the input from the first byte not hidden, hiding further pieces from the left while the
// shown part is wider than the input line.
void TalkLayer::showInputTail()
{
    m_pTextField->setString(m_strInput.c_str());
    if (fieldWidth() <= m_nInputWidth) {
        m_nHiddenBytes = m_nHiddenChars = 0;
        m_strShown.clear();
        return;
    }
    m_nHiddenChars = std::min(m_nHiddenChars, m_vPieceBytes.empty() ? 0 : m_vPieceBytes.size() - 1);
    m_nHiddenBytes = 0;
    for (size_t i = 0; i < m_nHiddenChars; ++i)
        m_nHiddenBytes += m_vPieceBytes[i];
    m_nHiddenBytes = std::min(m_nHiddenBytes, m_strInput.size());
    m_strShown = m_strInput.substr(m_nHiddenBytes);
    m_pTextField->setString(m_strShown.c_str());
    // The last piece always stays in sight, so the field never empties while text remains.
    while (fieldWidth() > m_nInputWidth && m_nHiddenChars + 1 < m_vPieceBytes.size()) {
        m_nHiddenBytes = std::min(m_nHiddenBytes + m_vPieceBytes[m_nHiddenChars], m_strInput.size());
        ++m_nHiddenChars;
        m_strShown = m_strInput.substr(m_nHiddenBytes);
        m_pTextField->setString(m_strShown.c_str());
    }
    // A last piece wider than the line on its own (one long paste) shows only its tail, cut
    // between characters, so the field never runs past the input bar.
    if (fieldWidth() <= m_nInputWidth)
        return;
    std::vector<size_t> starts;
    for (size_t i = 0; i < m_strShown.size(); i += ChatLayout::charAt(m_strShown, i).bytes)
        starts.push_back(i);
    // Back from the end, character by character, while the tail still fits (one at least).
    float width = 0;
    size_t from = m_strShown.size();
    for (size_t k = starts.size(); k-- > 0;) {
        const float w = charWidth(m_strShown.substr(starts[k], from - starts[k]));
        if (width + w > m_nInputWidth && from < m_strShown.size())
            break;
        width += w;
        from = starts[k];
    }
    m_strShown = m_strShown.substr(from);
    m_pTextField->setString(m_strShown.c_str());
}

bool TalkLayer::onTextFieldAttachWithIME(ve::VeTextFieldTTF*)
{
    m_pCursor->setVisible(true);
    placeCursor();
    return false;
}

bool TalkLayer::onTextFieldDetachWithIME(ve::VeTextFieldTTF*)
{
    m_pCursor->setVisible(false);
    return false;
}

bool TalkLayer::onTextFieldInsertText(ve::VeTextFieldTTF*, const char* inserted, int nLen)
{
    if (!inserted || nLen <= 0)
        return false;
    if (inserted[0] == '\r' || inserted[0] == '\n') {
        // Enter sends, as the send button does; it never enters the text.
        if (m_bClosed)
            return false;
        menuEventSend(nullptr);
        return true;
    }
    m_vPieceBytes.push_back(static_cast<size_t>(nLen));
    m_strInput.append(inserted, static_cast<size_t>(nLen));
    showInputTail();
    placeCursor();
    return true;
}

// The field deletes one character; the pieces lose the same bytes from their end, so a piece of
// several characters (one commit of an input method) shrinks rather than vanishing whole.
bool TalkLayer::onTextFieldDeleteBackward(ve::VeTextFieldTTF*, const char*, int nLen)
{
    size_t bytes = std::min(static_cast<size_t>(std::max(nLen, 0)), m_strInput.size());
    m_strInput.resize(m_strInput.size() - bytes);
    while (bytes > 0 && !m_vPieceBytes.empty()) {
        const size_t take = std::min(bytes, m_vPieceBytes.back());
        m_vPieceBytes.back() -= take;
        bytes -= take;
        if (m_vPieceBytes.back() == 0)
            m_vPieceBytes.pop_back();
    }
    if (m_nHiddenChars > 0)
        --m_nHiddenChars;
    showInputTail();
    placeCursor();
    return true;
}

// --- channels -----------------------------------------------------------------------------------

void TalkLayer::selectChannel(int channel, const std::string& caption)
{
    removePopup();
    if (m_pChannelCaption)
        m_pChannelCaption->removeFromParent();
    // A private partner's name is kept whole however long: the caption beside the input shows
    // its start and shrinks to stay between the panel's edge and the input.
    constexpr std::size_t kCaptionBytes = 48;
    constexpr float kCaptionWidth = 2 * 40.0f;
    const std::string shown =
        ChatLayout::shownText(caption.size() > kCaptionBytes ? cutAtCharacter(caption, kCaptionBytes) + "..." : caption);
    m_pChannelCaption = ve::VeLabelTTF::createWithFont(shown.c_str(), FONT, FONT_SIZE);
    if (m_pChannelCaption) {
        const float width = m_pChannelCaption->getContentSize().width;
        if (width > kCaptionWidth)
            m_pChannelCaption->setScale(kCaptionWidth / width);
        m_pChannelCaption->setPosition(ve::VePoint(40, 40));
        m_pChannelCaption->setVisible(!m_bClosed);
        addChild(m_pChannelCaption);
    }
    ChatTypeBtn* tabs[] = {m_pWorldTab, m_pPrivateTab, m_pCorpsTab};
    const int channels[] = {ChatLayout::CHANNEL_WORLD, ChatLayout::CHANNEL_PRIVATE, ChatLayout::CHANNEL_CORPS};
    for (int i = 0; i < 3; ++i) {
        if (channels[i] == channel)
            tabs[i]->selectTab();
        else
            tabs[i]->unselectTab();
    }
    m_nChannel = channel;
    m_bDirty = true;
    m_pContent->removeAllChildren();
    m_vNameLabels.clear();
    refreshSendButton();
}

void TalkLayer::menuEventWorld(ve::VeObject*) { selectChannel(ChatLayout::CHANNEL_WORLD, text("shi_jie")); }

void TalkLayer::menuEventCorps(ve::VeObject*) { selectChannel(ChatLayout::CHANNEL_CORPS, text("jun_tuan")); }

void TalkLayer::menuEventPrivate(ve::VeObject*)
{
    m_nPrivateTarget = m_nPickedId;
    selectChannel(ChatLayout::CHANNEL_PRIVATE, m_strPickedName);
}

void TalkLayer::menuEventPrivateTalk(ve::VeObject* sender) { menuEventPrivate(sender); }

void TalkLayer::menuEventAddFriend(ve::VeObject*)
{
    removePopup();
    if (isEmptyId(m_nPickedId) || m_nPickedId == LogicPlayer::instance().getBaseId())
        return;
    FriendModule::instance().requestAddFriend(m_nPickedId);
}

// --- names and the popup ------------------------------------------------------------------------

TalkLayer::NameLabel::NameLabel(ve::VeLabelTTF* shown, std::string text) : label(shown), nameAndColon(std::move(text))
{
    label->retain();
}

TalkLayer::NameLabel::NameLabel(const NameLabel& other) : NameLabel(other.label, other.nameAndColon) {}

TalkLayer::NameLabel& TalkLayer::NameLabel::operator=(const NameLabel& other)
{
    ve::veAssignRetained(label, other.label);
    nameAndColon = other.nameAndColon;
    return *this;
}

TalkLayer::NameLabel::~NameLabel() { label->release(); }

void TalkLayer::pressPlaces(ve::VePressPlaces& places)
{
    // Only the open panel takes presses: a sender's name picks the sender; the rest of the rows
    // and of the panel cover what lies under them (the main menu's buttons among them), so that
    // a press there that no menu item took, such as one on the greyed send button, ends here.
    if (!m_pViewport->isVisible())
        return;
    const ve::VeRect viewport = ve::worldBox(m_pContent, VIEWPORT_IN_CONTENT);
    for (const NameLabel& nameLabel : m_vNameLabels) {
        if (nameLabel.label->getParent() != m_pContent || m_mapNameToId.count(nameLabel.nameAndColon) == 0)
            continue;
        const ve::VePoint& at = nameLabel.label->getPosition();
        const ve::VeSize size = nameLabel.label->getContentSize();
        const ve::VeRect box = ve::worldBox(m_pContent, ve::VeRect(at.x, at.y, size.width, size.height));
        places.control(nameLabel.label, ve::clipBox(box, viewport));
    }
    places.handler(viewport);
    if (m_pPanelBg->isVisible()) {
        places.handler(ve::worldBox(m_pPanel, m_pPanelBg->boundingBox()));
        places.handler(ve::worldBox(m_pPanel, m_pInputBar->boundingBox()));
    }
}

bool TalkLayer::touchBegan(ve::VeTouch* pTouch, ve::VeEvent*)
{
    ve::VePressPlaces places;
    pressPlaces(places);
    const ve::VePressPlaces::Place* place = places.at(pTouch->getLocation());
    if (!place)
        return false;
    if (place->kind == ve::VePressPlaces::Kind::Control)
        pickSender(place->node);
    return true;
}

void TalkLayer::touchMoved(ve::VeTouch*, ve::VeEvent*) {}

void TalkLayer::touchEnded(ve::VeTouch*, ve::VeEvent*) {}

void TalkLayer::pickSender(const ve::VeNode* label)
{
    const std::string colon = text("mao_hao");
    for (const NameLabel& nameLabel : m_vNameLabels) {
        if (nameLabel.label != label)
            continue;
        const std::string& name = nameLabel.nameAndColon;
        m_nPickedId = m_mapNameToId.at(name);
        m_strPickedName = name.size() >= colon.size() ? name.substr(0, name.size() - colon.size()) : name;
        showPlayerMenu(nameLabel.label->getPosition());
        return;
    }
}

void TalkLayer::removePopup()
{
    if (m_pPopupBg)
        m_pPopupBg->removeFromParent();
    if (m_pPopupArrow)
        m_pPopupArrow->removeFromParent();
    m_pPopupBg = m_pPopupArrow = nullptr;
}

void TalkLayer::showPlayerMenu(const ve::VePoint& labelPosition)
{
    removePopup();
    ve::VeSprite* bg = ve::VeSprite::create("chat/friendbk.png");
    ve::VeSprite* arrow = ve::VeSprite::create("chat/jiantou.png");
    ve::VeMenuItemImage* talk = ve::VeMenuItemImage::create("chat/privatetalk.png", "chat/privatetalk1.png", this,
                                                            menu_selector(TalkLayer::menuEventPrivateTalk));
    ve::VeMenuItemImage* add = ve::VeMenuItemImage::create("chat/addfriend.png", "chat/addfriend1.png", this,
                                                           menu_selector(TalkLayer::menuEventAddFriend));
    ve::VeMenu* menu = ChatPlayerMenu::create();
    if (!bg || !arrow || !talk || !add || !menu)
        return;
    talk->setPosition(ve::VePoint(-410, -160));
    add->setPosition(ve::VePoint(-410, -230));
    menu->addChild(talk);
    menu->addChild(add);
    bg->addChild(menu);
    arrow->setPosition(ve::VePoint(206, labelPosition.y + 190 + 14));
    addChild(arrow, 1000);
    bg->setPosition(labelPosition.y > 100 ? ve::VePoint(309, 204) : ve::VePoint(309, 170));
    addChild(bg);
    m_pPopupBg = bg;
    m_pPopupArrow = arrow;
}

// --- receiving ----------------------------------------------------------------------------------

// Closed, the panel shows only the small bar, so only the bar's label is made: the rows are
// laid out when the panel opens, from the messages kept by then. Open, the bar is not shown and
// its label is left alone until it can show again.
void TalkLayer::updateTalk(float)
{
    SCTalkWraper msg;
    while (TalkModule::instance().popTalk(msg)) {
        keepMessage(msg);
        m_bDirty = true;
    }
    if (!m_bDirty)
        return;
    m_bDirty = false;
    if (m_bClosed) {
        m_bRowsStale = true;
        showSmallBar();
    } else {
        layoutRows();
    }
}

void TalkLayer::takeFont()
{
    m_metrics.refresh();
    std::fill(std::begin(m_asciiKnown), std::end(m_asciiKnown), false);
    m_otherWidths.clear();
}

void TalkLayer::layoutRows()
{
    m_bDirty = m_bRowsStale = false;
    takeFont();
    m_pContent->removeAllChildren();
    m_vMessageLines.clear();
    m_vNamesAndColons.clear();
    m_vNameLabels.clear();
    m_mapNameToId.clear();
    // Newest first, as long as rows remain in sight: older messages are not broken into lines
    // until some of their rows would show.
    const int64_t ownId = LogicPlayer::instance().getBaseId();
    size_t rows = 0;
    for (size_t i = 0; i < m_dqTalk.size() && rows < VISIBLE_ROWS; ++i) {
        if (ChatLayout::channelShows(m_nChannel, m_dqTalk[i].getToPlayer(), ownId))
            rows += addMessageLines(i);
    }
    layoutMessages();
}

// The newest message for the player or the world, for 4 s.
void TalkLayer::showSmallBar()
{
    const int64_t ownId = LogicPlayer::instance().getBaseId();
    for (const SCTalkWraper& kept : m_dqTalk) {
        if (!ChatLayout::smallBarShows(kept.getToPlayer(), ownId))
            continue;
        takeFont();
        showSmallBarMessage(kept);
        m_pSmallBarBg->setVisible(true);
        m_pSmallBarLabel->setVisible(true);
        unschedule(schedule_selector(TalkLayer::hideSmallBar));
        schedule(schedule_selector(TalkLayer::hideSmallBar), SMALL_BAR_TIME);
        break;
    }
}

void TalkLayer::hideSmallBar(float)
{
    m_pSmallBarBg->setVisible(false);
    m_pSmallBarLabel->setVisible(false);
    unschedule(schedule_selector(TalkLayer::hideSmallBar));
}

// The kept messages and their lines stay side by side, newest first.
void TalkLayer::keepMessage(const SCTalkWraper& msg)
{
    ChatLayout::keep(m_dqTalk, msg);
    m_dqLines.push_front(KeptLines{});
    m_dqLines.resize(m_dqTalk.size());
}

// The first line holds what is shown of the name, so that it is measured as drawn; the tap on
// it stands for the whole name.
size_t TalkLayer::addMessageLines(size_t kept)
{
    const SCTalkWraper& msg = m_dqTalk[kept];
    const std::string colon = text("mao_hao");
    const std::string nameAndColon = msg.getNickName() + colon;
    m_mapNameToId.emplace(nameAndColon, msg.getFromPlayer());
    KeptLines& lines = m_dqLines[kept];
    if (!lines.lines || lines.channel != m_nChannel) {
        const std::string prefix = text(prefixKey(m_nChannel));
        const std::string shownName = ChatLayout::shownName(msg.getNickName(), 0, {});
        const int used = ChatLayout::firstLineUsed(m_nChannel, prefix, shownName);
        // Broken as the rows draw it, so a NUL takes no room (a message of NULs alone is its
        // head's row, as an empty one) and a line feed is a space a wrap can leave out.
        std::string copy;
        lines.lines = std::make_shared<const ChatLayout::Rows>(
            ChatLayout::lastRows(drawnText(msg.getMsg(), copy), used, ChatLayout::Line{prefix, shownName + colon},
                                 lineBox(LINE_WIDTH), VISIBLE_ROWS));
        lines.channel = m_nChannel;
    }
    m_vMessageLines.push_back(lines.lines);
    m_vNamesAndColons.push_back(nameAndColon);
    return lines.lines->count;
}

// Labels draw a text as wide as its characters' advances together, so a character measured
// alone tells what it adds to any line.
float TalkLayer::charWidth(const std::string& ch)
{
    if (ch.empty())
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(ch.data());
    if (bytes[0] < 0x80) {
        if (!m_asciiKnown[bytes[0]]) {
            m_asciiWidths[bytes[0]] = m_metrics.charWidth(bytes[0] == '\n' ? U' ' : bytes[0]);
            m_asciiKnown[bytes[0]] = true;
        }
        return m_asciiWidths[bytes[0]];
    }
    uint32_t key = 0;
    for (size_t k = 0; k < ch.size() && k < 4; ++k)
        key = key << 8 | bytes[k];
    if (const float* found = m_otherWidths.find(key))
        return *found;
    const float width = m_metrics.charWidth(ve::platform::decodeUtf8Char(bytes, ch.size()).cp);
    m_otherWidths.tryEmplace(key, width);
    return width;
}

ChatLayout::LineBox TalkLayer::lineBox(float width)
{
    ChatLayout::LineBox box;
    box.units = m_nLineUnits;
    box.width = width;
    box.charWidth = [this](const std::string& ch) { return charWidth(ch); };
    return box;
}

// Labels are made for what the viewport shows and no more: the rows below its top edge, and of
// each piece the characters that start left of its right edge. Eight long messages cost the
// labels of one viewport. A message's first line has a label for its prefix and one for the
// sender's name (a tap on it picks the sender); the rest of a row, drawn in the same font and
// colour, is one label: it draws each character where a label per piece would. A piece that
// shows nothing (no prefix text, an empty name) has no label and leaves the rest of its row.
void TalkLayer::layoutMessages()
{
    const float bottom = -VIEW_HEIGHT / 2;
    int row = 0;
    for (size_t mi = 0; mi < m_vMessageLines.size(); ++mi) {
        const ChatLayout::Rows& rows = *m_vMessageLines[mi];
        for (size_t li = rows.last.size(); li-- > 0;) {
            if (row >= VISIBLE_ROWS)
                return;
            const ChatLayout::Line& line = rows.last[li];
            const size_t headPieces = (rows.firstIndex() + li == 0) ? std::min<size_t>(line.size(), 2) : 0;
            float x = -178;
            const float y = bottom + ROW_HEIGHT * row;
            ++row;
            for (size_t pi = 0; pi < headPieces; ++pi) {
                ve::VeLabelTTF* label = addRowLabel(visiblePart(line[pi], x), x, y);
                if (label && pi == 1)
                    m_vNameLabels.push_back(NameLabel{label, m_vNamesAndColons[mi]});
            }
            std::string rest;
            for (size_t pi = headPieces; pi < line.size(); ++pi)
                rest += line[pi];
            addRowLabel(visiblePart(rest, x), x, y);
        }
    }
}

ve::VeLabelTTF* TalkLayer::addRowLabel(const std::string& shown, float& x, float y)
{
    const std::string drawn = ChatLayout::shownText(shown);
    if (drawn.empty())
        return nullptr;
    ve::VeLabelTTF* label = ve::VeLabelTTF::createWithFont(drawn.c_str(), FONT, FONT_SIZE);
    if (!label)
        return nullptr;
    label->setAnchorPoint(ve::VePoint(0, 0));
    label->setPosition(ve::VePoint(x, y));
    m_pContent->addChild(label);
    x += label->getContentSize().width;
    return label;
}

std::string TalkLayer::visiblePart(const std::string& piece, float x)
{
    const float right = VIEW_WIDTH / 2;
    size_t end = 0;
    while (end < piece.size() && x < right) {
        const size_t bytes = ChatLayout::charAt(piece, end).bytes;
        x += charWidth(piece.substr(end, bytes));
        end += bytes;
    }
    return end == piece.size() ? piece : piece.substr(0, end);
}

void TalkLayer::showSmallBarMessage(const SCTalkWraper& msg)
{
    const float barEnd = m_pSmallBarBg->getPositionX() + m_pSmallBarBg->getContentSize().width / 2 - SMALL_BAR_MARGIN;
    const float width = barEnd - m_pSmallBarLabel->getPositionX();
    std::string copy;
    m_pSmallBarLabel->setString(ChatLayout::shownText(ChatLayout::smallBarText(msg.getNickName(),
                                                                               drawnText(msg.getMsg(), copy),
                                                                               lineBox(std::max(width, 1.0f))))
                                    .c_str());
}
