/*
 * Shows the server list: a fixed row for the remembered server and a clipped, scrollable window
 * holding one row per listed server. Rows come from XmlServerListMap. If the list is empty on
 * entry, update retries each frame until rows exist, asking the download manager once for the
 * list. Drags and the wheel keep m_fScrollOffset within 0..m_fMaximum and re-lay every row. A tap
 * that moved under one point picks the row under it, passes that server to the owner and returns
 * to the login panel. The back button instead rebuilds the login screen.
 */
#include "Classes/login/ServerListLayer.h"

#include "Classes/common/MenuItemBtn.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/DownloadMgr.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/SaveData.h"
#include "Classes/login/LoginLayer.h"
#include "Classes/modules/LoginModule.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/core/VeDirector.h"
#include "engine/effects/VeClippingNode.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/menu/VeMenu.h"
#include "engine/render/VeSprite.h"
#include "engine/text_input/VeTextFieldTTF.h"

#include <algorithm>

namespace {
const char* const kFont = "fonts/stxihei.ttf";
const float kFontSize = 24;
} // namespace

ServerListLayer* ServerListLayer::create(LoginLayer* owner) { return createNode<ServerListLayer>(owner); }

const char* ServerListLayer::stateKey(int state)
{
    // Maps load codes 0 to 2 to UI text keys; any other code gives an empty key.
    switch (state) {
    case 0: return "kong_xian";
    case 1: return "yong_ji";
    case 2: return "bao_man";
    default: return "";
    }
}

float ServerListLayer::scrollMaximum(size_t rows)
{
    // How far the list may scroll: the spacing times the rows beyond ROWS_IN_WINDOW. A list no
    // longer than the window gives 0 and cannot scroll.
    return std::max(0.0f, static_cast<float>(rows) * ROW_SPACING - ROWS_IN_WINDOW * ROW_SPACING);
}

bool ServerListLayer::init(LoginLayer* owner)
{
    if (!VeLayer::init())
        return false;
    m_pOwner = owner;

    // A missing background is logged but does not fail init.
    if (ve::VeSprite* background = ve::VeSprite::create("login/serverlistbg.png")) {
        background->setPosition(ve::VePoint(512, 307));
        addChild(background);
    } else {
        GAME_LOG("login/serverlistbg.png is missing");
    }

    if (MenuItemBtn* back = MenuItemBtn::create("common/btnback.png", this, menu_selector(ServerListLayer::onBack))) {
        back->setPosition(ve::VePoint(452, -269));
        addChild(ve::VeMenu::create(back, nullptr));
    }

    ve::VeSprite* stencil = ve::VeSprite::create("common/black.png");
    // The stencil is the one required image: besides shaping the window, its box is the tap area
    // rowAt tests.
    if (!stencil) {
        GAME_LOG("common/black.png is missing: the server list has no window");
        return false;
    }
    stencil->setScaleX(4.0f);
    stencil->setScaleY(2.7734375f);
    m_pStencil = stencil;
    m_pWindow = ve::VeClippingNode::createWithStencil(stencil);
    m_pWindow->setPosition(ve::VePoint(532, 237));
    addChild(m_pWindow);

    // Both start at zero, so an empty list neither scrolls nor offsets; showServers sets the
    // maximum once a list exists.
    m_fScrollOffset = 0.0f;
    m_fMaximum = 0.0f;
    // Its result is ignored here. With no list yet, onEnter finds no rows and starts update to
    // retry.
    showServers();
    return true;
}

bool ServerListLayer::showServers()
{
    // Kept alongside m_vRows so that row i always names m_vServers[i], which touchEnded relies on.
    m_vServers = XmlServerListMap::instance().getServerList();
    if (m_vServers.empty())
        return false;
    // Only a listed server is shown as the remembered one: the default entry of a start without
    // a list names none.
    const std::string remembered = SaveData::instance().getValue(LoginModule::KEY_GAME_SERVER);
    const bool listed = std::any_of(m_vServers.begin(), m_vServers.end(),
                                    [&](const XmlServerListMap::ServerInfo& s) { return s.name == remembered; });
    if (listed) {
        const XmlServerListMap::ServerInfo found = XmlServerListMap::instance().getServerInfo(remembered);
        ServerInfo row = createServerItem(found.name, found.open, found.state);
        m_pRemembered = row.node;
        // The remembered row sits on the layer, outside the clipping window. It does not scroll,
        // and rowAt never returns it, so tapping it chooses nothing.
        addChild(row.node);
        row.node->setPosition(ve::VePoint(532, 500));
    }
    m_vRows.resize(m_vServers.size());
    for (size_t i = 0; i < m_vServers.size(); ++i) {
        m_vRows[i] = createServerItem(m_vServers[i].name, m_vServers[i].open, m_vServers[i].state);
        m_pWindow->addChild(m_vRows[i].node);
    }
    m_fMaximum = scrollMaximum(m_vServers.size());
    layoutItems();
    return true;
}

void ServerListLayer::update(float)
{
    // Rows already exist, so polling stops.
    if (!m_vRows.empty()) {
        unscheduleUpdate();
        return;
    }
    if (XmlServerListMap::instance().getServerList().empty()) {
        // Asked once per opening; refused while the update still works, so tried each frame.
        if (!m_bListAsked)
            m_bListAsked = DownloadMgr::instance().fetchServerListAgain();
        return;
    }
    // The login screen takes the list's last server first, so it shows as the remembered one.
    if (m_pOwner)
        m_pOwner->takeListedServer();
    // Polling stops only once rows are built; otherwise the next frame tries again.
    if (showServers())
        unscheduleUpdate();
}

// The open flag is ignored. rowAt treats the node's position as the centre of the row's
// background.
ServerListLayer::ServerInfo ServerListLayer::createServerItem(const std::string& name, bool, int state)
{
    ServerInfo row;
    row.node = ve::VeNode::create();
    row.background = ve::VeSprite::create("login/serveritembg.png");
    if (row.background)
        row.node->addChild(row.background);
    else
        GAME_LOG("login/serveritembg.png is missing");
    row.name = ve::VeTextFieldTTF::createWithPlaceHolder(name.c_str(), kFont, kFontSize);
    if (row.name) {
        // The name is shown as a plain label: in the load's colour, not an empty field's grey.
        row.name->setColorSpaceHolder(row.name->getColor());
        row.name->setPosition(ve::VePoint(-138, 0));
        row.node->addChild(row.name);
    }
    // An unknown state looks up the empty key from stateKey.
    const std::string load = UITextTableUtil::instance()->getText(stateKey(state));
    row.state = ve::VeLabelTTF::createWithFont(load.c_str(), kFont, kFontSize);
    if (row.state) {
        row.state->setPosition(ve::VePoint(160, 0));
        row.node->addChild(row.state);
    }
    return row;
}

void ServerListLayer::layoutItems()
{
    // Row i sits i spacings below FIRST_ROW_Y, raised by the offset. Scrolling by one spacing
    // moves row 2 to where row 1 was.
    for (size_t i = 0; i < m_vRows.size(); ++i)
        m_vRows[i].node->setPosition(
            ve::VePoint(0, FIRST_ROW_Y - ROW_SPACING * static_cast<float>(i) + m_fScrollOffset));
}

void ServerListLayer::onEnter()
{
    VeLayer::onEnter();
    // Registered on each entry and removed on exit, so the list takes touches only while on
    // screen.
    ve::VeDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    // Only an empty list needs polling.
    if (m_vRows.empty())
        scheduleUpdate();
}

void ServerListLayer::onExit()
{
    unscheduleUpdate();
    ve::VeDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    VeLayer::onExit();
}

bool ServerListLayer::touchBegan(ve::VeTouch* touch, ve::VeEvent*)
{
    // Each touch starts a new drag total, which touchEnded uses to tell taps from drags.
    m_lastTouch = touch->getLocation();
    m_fMoved = 0.0f;
    return true;
}

void ServerListLayer::touchMoved(ve::VeTouch* touch, ve::VeEvent*)
{
    const ve::VePoint location = touch->getLocation();
    // A positive d (finger moving up) raises the rows by the same amount.
    const float d = location.y - m_lastTouch.y;
    m_fMoved += d;
    scrollBy(d);
    m_lastTouch = location;
}

// One wheel notch moves the list by one row spacing, through the same clamp as a drag.
bool ServerListLayer::wheelScrolled(const ve::VePoint&, float, float notchesUp)
{
    // Down brings the later rows up, as a finger pushing the list up does.
    scrollBy(-notchesUp * ROW_SPACING);
    return true;
}

void ServerListLayer::scrollBy(float dy)
{
    // For example, offset 0 and a downward drag of 30 stays at 0, and nothing scrolls past
    // m_fMaximum.
    m_fScrollOffset = std::clamp(m_fScrollOffset + dy, 0.0f, m_fMaximum);
    layoutItems();
}

// The stencil's box, compared against points converted into the clipping node's space.
ve::VeRect ServerListLayer::windowRect() const { return m_pStencil->boundingBox(); }

int ServerListLayer::rowAt(const ve::VePoint& p) const
{
    // Rows scrolled out of the window are clipped away; a tap where one would be chooses nothing.
    if (!windowRect().containsPoint(p))
        return -1;
    for (size_t i = 0; i < m_vRows.size(); ++i) {
        const ServerInfo& row = m_vRows[i];
        // Rows without a background have no tap area and are skipped.
        if (!row.background)
            continue;
        const ve::VeSize size = row.background->getContentSize();
        const ve::VePoint centre = row.node->getPosition();
        // Edges count as inside.
        const bool inside = p.x >= centre.x - size.width / 2 && p.x <= centre.x + size.width / 2 &&
                            p.y >= centre.y - size.height / 2 && p.y <= centre.y + size.height / 2;
        if (inside)
            return static_cast<int>(i);
    }
    return -1;
}

void ServerListLayer::touchEnded(ve::VeTouch* touch, ve::VeEvent*)
{
    // Only a touch whose vertical movement nets under one point counts as a tap, so a drag up and
    // back down again still chooses a row.
    if (!(m_fMoved > -1.0f && m_fMoved < 1.0f) || !m_pOwner)
        return;
    const int row = rowAt(m_pWindow->convertToNodeSpace(touch->getLocation()));
    if (row < 0)
        return;
    LoginLayer* owner = m_pOwner;
    // The name is taken from m_vServers at the row's index.
    owner->setCurrentServer(m_vServers[static_cast<size_t>(row)].name);
    // Replaces this layer.
    owner->showLoginPanel();
}

void ServerListLayer::onBack(ve::VeObject*)
{
    // Back builds a fresh login screen instead of going through the owner, so it also works with
    // no owner.
    GameMainScene::switchActiveLayer(LoginLayer::create(false, ""), false);
}
