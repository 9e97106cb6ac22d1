#include "Classes/core/WaitRequestLayer.h"

#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LoadingArmature.h"
#include "Classes/core/Purchase.h"
#include "Classes/core/Screens.h"
#include "Classes/net/GameServer.h"
#include "Classes/net/LoginServer.h"
#include "engine/armature/VeArmature.h"
#include "engine/core/VeDirector.h"
#include "engine/input/VeTouchDispatcher.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TouchGroup.h"

WaitRequestLayer* WaitRequestLayer::s_instance = nullptr;
unsigned int WaitRequestLayer::s_clearCount = 0;

namespace {
// The panel only catches what nothing else takes, so it is asked after every other handler
// (screens take touches at priorities up to 1): among equal priorities the handler drawn on top
// is asked first, and the panel is drawn over the screens, whose buttons and maps must keep
// working once requests have been made.
constexpr int PANEL_TOUCH_PRIORITY = 1000000;
} // namespace

WaitRequestLayer* WaitRequestLayer::create() { return createNode<WaitRequestLayer>(); }

WaitRequestLayer::WaitRequestLayer() { s_instance = this; }

WaitRequestLayer::~WaitRequestLayer()
{
    if (s_instance == this)
        s_instance = nullptr;
}

bool WaitRequestLayer::init()
{
    if (!VeLayer::init())
        return false;
    s_instance = this;

    m_pGroup = ve::ui::TouchGroup::create();
    if (!m_pGroup)
        return false;
    m_pGroup->setTouchPriority(PANEL_TOUCH_PRIORITY);
    addChild(m_pGroup);

    // The panel above is asked last, so it cannot stop a button pressed twice; the layer is asked
    // first and takes new touches only while a request is pending.
    setTouchMode(ve::kVeTouchesOneByOne);
    setTouchPriority(BLOCK_TOUCH_PRIORITY);
    setTouchEnabled(true);
    return true;
}

void WaitRequestLayer::buildPanel()
{
    // An overlay never initialised (scene-less runs) has nothing to put them in.
    if (m_bPanelBuilt || !m_pGroup)
        return;
    m_bPanelBuilt = true;
    m_pPanel = ve::extension::GUIReader::instance()->widgetFromJsonFile(LAYOUT_FILE);
    if (!m_pPanel) {
        // Resource updates can break the file; an empty full-screen panel still blocks touches.
        GAME_LOG("layout %s cannot be read; the wait overlay uses a plain panel", LAYOUT_FILE);
        ve::ui::Layout* plain = ve::ui::Layout::create();
        if (!plain) {
            GAME_LOG("the wait overlay has no panel: touches during a request reach the screen");
            return;
        }
        plain->setSize(ve::VeSize(1024, 614));
        m_pPanel = plain;
    }
    m_pGroup->addWidget(m_pPanel);
    m_pPanel->setTouchEnabled(m_bPanelTouch);

    m_pLoading = addLoadingArmature(m_pPanel);
    if (m_pLoading)
        m_pLoading->setVisible(m_bLoadingShown);
}

ve::ui::Widget* WaitRequestLayer::getPanel()
{
    buildPanel();
    return m_pPanel;
}

ve::extension::VeArmature* WaitRequestLayer::getLoading()
{
    buildPanel();
    return m_pLoading;
}

bool WaitRequestLayer::touchBegan(ve::VeTouch* pTouch, ve::VeEvent*)
{
    if (!isBlockingTouches() || landsOnDialogOver(pTouch->getLocation()))
        return false;
    GAME_LOG("a touch while %zu pressed request(s) await their answer is ignored", m_pressed.size());
    return true;
}

ve::VePressTarget WaitRequestLayer::pressTargetAt(const ve::VePoint& location)
{
    if (!isBlockingTouches() || landsOnDialogOver(location))
        return ve::VePressTarget::nothing();
    return {};
}

void WaitRequestLayer::pressPlaces(ve::VePressPlaces& places)
{
    if (!isBlockingTouches())
        return;
    ve::VePressPlaces theirs;
    for (ve::VeTouchHandler* handler : handlersOfDialogsOver()) {
        theirs.clear();
        handler->getDelegate()->pressPlaces(theirs);
        for (const ve::VePressPlaces::Place& place : theirs.places()) {
            if (place.kind != ve::VePressPlaces::Kind::Hole)
                places.hole(place.box);
        }
    }
    places.everywhere();
}

void WaitRequestLayer::dialogOpened(const ve::VeNode* dialog)
{
    if (s_instance && dialog && s_instance->isBlockingTouches())
        s_instance->m_dialogsOver.insert(dialog->m_uID);
}

bool WaitRequestLayer::landsOnDialogOver(const ve::VePoint& location) const
{
    // The dialog's own menus and widgets say whether they would take the press; a dialog that
    // dims the screen takes every touch, so nothing beneath it is reached either way.
    for (ve::VeTouchHandler* handler : handlersOfDialogsOver()) {
        if (handler->getDelegate()->pressTargetAt(location).kind != ve::VePressTarget::Kind::Nothing)
            return true;
    }
    return false;
}

std::vector<ve::VeTouchHandler*> WaitRequestLayer::handlersOfDialogsOver() const
{
    std::vector<ve::VeTouchHandler*> found;
    if (m_dialogsOver.empty())
        return found;
    ve::VeArray* handlers = ve::VeDirector::sharedDirector()->getTouchDispatcher()->getTargetedHandlers();
    for (unsigned int i = 0; handlers && i < handlers->count(); ++i) {
        auto* handler = static_cast<ve::VeTouchHandler*>(handlers->objectAtIndex(i));
        ve::VeNode* node = handler->getNode();
        if (node && node->isRunning() && isInDialogOver(node))
            found.push_back(handler);
    }
    return found;
}

bool WaitRequestLayer::isInDialogOver(ve::VeNode* node) const
{
    for (; node; node = node->getParent()) {
        if (m_dialogsOver.count(node->m_uID) != 0)
            return true;
    }
    return false;
}

void WaitRequestLayer::pressedAnswered()
{
    m_pressed.clear();
    m_dialogsOver.clear();
}

void WaitRequestLayer::onEnter()
{
    VeLayer::onEnter();
    scheduleUpdate();
}

void WaitRequestLayer::onExit()
{
    unscheduleUpdate();
    VeLayer::onExit();
}

void WaitRequestLayer::showLoading(bool shown)
{
    m_bLoadingShown = shown;
    if (shown)
        buildPanel();
    if (m_pLoading)
        m_pLoading->setVisible(shown);
}

void WaitRequestLayer::setPanelTouch(bool on)
{
    m_bPanelTouch = on;
    if (on)
        buildPanel();
    if (m_pPanel)
        m_pPanel->setTouchEnabled(on);
}

bool WaitRequestLayer::isLoadingShown() const { return m_bLoadingShown; }

bool WaitRequestLayer::isSwallowingTouches() const { return m_bPanelTouch; }

std::set<unsigned short> WaitRequestLayer::pending() const
{
    std::set<unsigned short> numbers;
    for (const auto& [seq, waited] : m_pending)
        numbers.insert(seq);
    return numbers;
}

void WaitRequestLayer::addWaitRequest(unsigned short seq)
{
    if (!s_instance)
        return;
    s_instance->m_pending.emplace(seq, 0.0f);
    if (ve::VeDirector::hasSharedDirector() && ve::VeDirector::sharedDirector()->getTouchDispatcher()->isDispatching())
        s_instance->m_pressed.insert(seq);
    s_instance->showLoading(true);
    s_instance->setPanelTouch(true);
}

void WaitRequestLayer::removeWaitRequest(unsigned short seq)
{
    if (!s_instance)
        return;
    s_instance->m_pending.erase(seq);
    s_instance->m_pressed.erase(seq);
    if (s_instance->m_pressed.empty())
        s_instance->pressedAnswered();
    // The panel keeps taking stray touches: only a reset of the connection turns it off.
    if (s_instance->m_pending.empty())
        s_instance->showLoading(false);
}

void WaitRequestLayer::clearWaitRequests()
{
    if (!s_instance)
        return;
    ++s_clearCount;
    s_instance->showLoading(false);
    s_instance->setPanelTouch(false);
    s_instance->m_pending.clear();
    s_instance->pressedAnswered();
}

bool WaitRequestLayer::isRequestInProcess(unsigned short seq)
{
    return s_instance && s_instance->m_pending.count(seq) != 0;
}

void WaitRequestLayer::update(float dt)
{
    // The login a reconnect sent again is awaited too.
    showLoading(!m_pending.empty() || GameServer::instance().isRelogging());
    // Each request counts from its own sending; the oldest unanswered one decides.
    const unsigned short* expired = nullptr;
    for (auto& [seq, waited] : m_pending) {
        waited += dt;
        if (!expired && waited > TIMEOUT)
            expired = &seq;
    }
    if (!expired)
        return;
    GAME_LOG("no answer to request %u for %.0f s (%zu pending): connection given up", static_cast<unsigned>(*expired),
             static_cast<double>(TIMEOUT), m_pending.size());
    m_pending.clear();
    pressedAnswered();
    takeLostRoad();
}

void WaitRequestLayer::connectionLost()
{
    clearWaitRequests();
    if (s_instance) {
        s_instance->takeLostRoad();
        return;
    }
    GameServer::instance().close();
    LoginServer::instance().close();
}

void WaitRequestLayer::takeLostRoad()
{
    // A payment whose receipt was still unanswered is told too; it goes after the next login.
    Purchase::instance().onConnectionReset();
    GameServer::instance().close();
    LoginServer::instance().close();
    // The login road never shows the money bar.
    if (GameMainScene::instance() && GameMainScene::instance()->isDataReady())
        GameMainScene::switchActiveLayer(GameMainScene::createLoginLayer(), false);
    screens::showSysTip(LOST_CONNECTION_TIP);
    if (m_onLost)
        m_onLost();
}
