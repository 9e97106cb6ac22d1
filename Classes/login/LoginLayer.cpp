#include "Classes/login/LoginLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/Screens.h"
#include "Classes/core/SoundMgr.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/login/InterludeAnimation.h"
#include "Classes/login/LandingLayer.h"
#include "Classes/login/RegisterLayer.h"
#include "Classes/login/SelectInfoLayer.h"
#include "Classes/login/ServerListLayer.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/net/GameServer.h"
#include "Classes/net/Signal.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/core/VeDirector.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchGroup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

LoginLayer* LoginLayer::create(bool showLogo, std::string server)
{
    return createNode<LoginLayer>(showLogo, std::move(server));
}

bool LoginLayer::init(bool showLogo, std::string server)
{
    m_bUpdateBarShown = false;
    m_pLoginProgress = nullptr;
    if (!VeLayer::init())
        return false;

    if (server.empty()) {
        m_strCurrentServer = SaveData::instance().getValue(LoginModule::KEY_GAME_SERVER);
        // Nothing remembered, or only the placeholder a start without a list wrote: the last
        // server of the list, its default entry while it has none. The list arrives beside the
        // frame (or is asked for again by the server choice); its last server then replaces it.
        if (m_strCurrentServer.empty() || m_strCurrentServer == XmlServerListMap::ServerInfo().name) {
            const bool listed = !XmlServerListMap::instance().getServerList().empty();
            setCurrentServer(XmlServerListMap::instance().getLastServer().name);
            m_bServerPending = !listed;
        }
    } else {
        setCurrentServer(server);
    }

    // The logo's picture is what the forms stand on, so a screen made without the two seconds
    // of the logo (back from the server list) shows it too, only without waiting.
    m_nLogoSeconds = 0;
    m_pLogo = ve::VeSprite::create(LOGO_FILE);
    if (m_pLogo) {
        m_pLogo->setAnchorPoint(ve::VePoint(0, 0));
        addChild(m_pLogo);
    } else {
        GAME_LOG("logo %s is missing", LOGO_FILE);
    }
    if (showLogo) {
        m_fLogoElapsed = 0.0f;
        m_nLogoSeconds = static_cast<int>(LOGO_SECONDS);
    } else {
        startUpdateCheck();
    }
    m_bLoginSucc = false;
    return true;
}

void LoginLayer::onEnter()
{
    VeLayer::onEnter();
    scheduleUpdate();
    Signal::instance().sigConnect(LoginModule::SIGNAL_LOGIN_SUCCESS, *this, &LoginLayer::onLoginSuccess);
    Signal::instance().sigConnect(LoginModule::SIGNAL_LOGIN_FAILED, *this, &LoginLayer::onLoginFailed);
}

void LoginLayer::onExit()
{
    unscheduleUpdate();
    Signal::instance().sigDisconnect(LoginModule::SIGNAL_LOGIN_SUCCESS, *this, &LoginLayer::onLoginSuccess);
    Signal::instance().sigDisconnect(LoginModule::SIGNAL_LOGIN_FAILED, *this, &LoginLayer::onLoginFailed);
    VeLayer::onExit();
}

int LoginLayer::onLoginSuccess(unsigned short, int)
{
    m_bLoginSucc = true;
    return 0;
}

// The module shows why itself. A login refused from the panel goes back to the login form:
// the panel's enter button could only repeat it (a guest the server no longer knows) or do
// nothing at all (a named login, whose login id is spent), and from the form the player can
// start anew.
int LoginLayer::onLoginFailed(unsigned short, int)
{
    if (m_pLoginPanel)
        showLanding();
    return 0;
}

void LoginLayer::setCurrentServer(std::string name)
{
    m_strCurrentServer = std::move(name);
    m_bServerPending = false;
    SaveData& save = SaveData::instance();
    const bool changed = save.getValue(LoginModule::KEY_GAME_SERVER) != m_strCurrentServer;
    save.setStringValue(LoginModule::KEY_GAME_SERVER, m_strCurrentServer);
    // The file is written (and waited for) only for a real choice: the same name again changes
    // nothing, and the placeholder of an empty list reads at the next start as no name at all
    // does, so it goes to the file with the next save instead of costing the first frame one.
    const bool placeholder = m_strCurrentServer == XmlServerListMap::ServerInfo().name;
    if (changed && !placeholder && !save.save())
        GAME_LOG("the chosen game server could not be written to save.xml");
    if (m_pCurrentServerLabel)
        m_pCurrentServerLabel->setText(m_strCurrentServer);
}

LoginLayer::~LoginLayer()
{
    VE_SAFE_RELEASE(m_pPreparedBusy);
    VE_SAFE_RELEASE(m_pPreparedForm);
    if (m_bUpdatePartsHeld) {
        VE_SAFE_RELEASE(m_pUpdateBar);
        VE_SAFE_RELEASE(m_pUpdateLabel);
    }
}

bool LoginLayer::prepareNextPart()
{
    switch (m_nPreparedParts++) {
    case 0:
        ve::extension::VeArmatureDataManager::instance()->addArmatureFile("gameui/dly/dly.ExportJson");
        m_pPreparedBusy = ve::extension::VeArmature::create("dly");
        if (m_pPreparedBusy)
            m_pPreparedBusy->retain();
        else
            GAME_LOG("the update animation dly is missing");
        return true;
    case 1:
        m_pPreparedForm = LandingLayer::create(this);
        VE_SAFE_RETAIN(m_pPreparedForm);
        return true;
    case 2: {
        const ve::VeSize visible = ve::VeDirector::sharedDirector()->getVisibleSize();
        m_pUpdateBar = ve::ui::LoadingBar::create();
        m_pUpdateBar->retain();
        m_bUpdatePartsHeld = true;
        m_pUpdateBar->setAnchorPoint(ve::VePoint(0, 0));
        m_pUpdateBar->loadTexture("gameui/update_progress.png");
        m_pUpdateBar->setSize(ve::VeSize(500, 15));
        // A widget draws around its own origin: at the screen's middle the bar is centred.
        m_pUpdateBar->setPosition(ve::VePoint(visible.width * 0.5f, UPDATE_BAR_Y));
        m_pUpdateBar->setPercent(0);

        // Lines wrap inside the screen; the text grows upwards from its lower edge.
        m_pUpdateLabel = ve::VeLabelTTF::createWithDimensions(
            CHECKING_TEXT, "fonts/stxihei.ttf", 18, ve::VeSize(visible.width - 2 * UPDATE_TEXT_MARGIN, 0),
            ve::kVeTextAlignmentCenter);
        if (m_pUpdateLabel) {
            m_pUpdateLabel->retain();
            m_pUpdateLabel->setAnchorPoint(ve::VePoint(0.5f, 0.0f));
            m_pUpdateLabel->setPosition(ve::VePoint(visible.width / 2, UPDATE_TEXT_Y));
        }
        return true;
    }
    default:
        m_nPreparedParts = 3;
        return false;
    }
}

void LoginLayer::startUpdateCheck()
{
    while (prepareNextPart()) {
    }
    if (auto* busy = static_cast<ve::extension::VeArmature*>(m_pPreparedBusy)) {
        busy->getAnimation()->playWithIndex(0);
        busy->setPosition(ve::VePoint(512, 307));
        addChild(busy);
        VE_SAFE_RELEASE_NULL(m_pPreparedBusy);
    }

    showLanding(m_pPreparedForm);
    VE_SAFE_RELEASE_NULL(m_pPreparedForm);

    m_bUpdateBarShown = true;
    addChild(m_pUpdateBar);
    m_pUpdateBar->release();
    if (m_pUpdateLabel) {
        addChild(m_pUpdateLabel);
        m_pUpdateLabel->release();
    }
    m_bUpdatePartsHeld = false;
    m_bUpdateFinished = false;
    m_nUpdatePercent = 0;
    m_strUpdateText = CHECKING_TEXT;

    m_bCheckWanted = true;
    m_bCheckStarted = DownloadMgr::instance().checkUpdate();
    if (m_bCheckStarted)
        reportCheckStarted();
    // The first music may have to open the sound device and its libraries, milliseconds the
    // form's frame, the longest of the start, should not take on.
    m_bTitleMusicDue = true;
}

void LoginLayer::setUpdateProgress(int percent) { m_nUpdatePercent = std::clamp(percent, 0, 100); }

void LoginLayer::setUpdateProgressText(std::string text) { m_strUpdateText = std::move(text); }

void LoginLayer::setUpdateFinished() { m_bUpdateFinished = true; }

void LoginLayer::showNewVersionTip(std::string)
{
    // The note itself comes from the server and is not shown.
    if (UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, NEW_VERSION_TEXT,
                                                CallbackListener(this, &LoginLayer::onNewVersionTipClosed)))
        addChild(tip, 1000);
}

// Headless runs follow the update on standard output.
void LoginLayer::reportStatus(const std::string& status)
{
    if (status.empty() || status == m_strShownStatus)
        return;
    m_strShownStatus = status;
    std::printf("velm: %s\n", status.c_str());
    std::fflush(stdout);
}

void LoginLayer::reportCheckStarted()
{
    DownloadMgr::Progress checking;
    checking.checking = true;
    reportStatus(DownloadMgr::statusText(checking));
}

// The download manager publishes its progress under its own lock; the frame takes a copy and
// hands it to the setters, so nothing the worker writes is read here while it changes.
void LoginLayer::pollUpdate()
{
    if (!m_bCheckWanted)
        return;
    DownloadMgr& update = DownloadMgr::instance();
    if (!m_bCheckStarted) {
        m_bCheckStarted = update.checkUpdate();
        if (!m_bCheckStarted)
            return;
        reportCheckStarted();
    }
    const DownloadMgr::Progress progress = update.getProgress();
    const std::string status = DownloadMgr::statusText(progress);
    reportStatus(status);
    if (!progress.newVersionNote.empty()) {
        m_bCheckWanted = false;
        if (!m_bNewVersionShown) {
            m_bNewVersionShown = true;
            GAME_LOG("update check: %s", status.c_str());
            showNewVersionTip(progress.newVersionNote);
        }
        return;
    }
    if (progress.checking)
        return;
    setUpdateProgress(static_cast<int>(progress.percent));
    if (!progress.text.empty())
        setUpdateProgressText(progress.text);
    if (progress.finished) {
        m_bCheckWanted = false;
        GAME_LOG("update check: %s", status.c_str());
        // A failed check stays named on screen; the game goes on with the files at hand.
        if (!progress.failure.empty()) {
            m_bUpdateFailed = true;
            setUpdateProgressText(status);
        }
        setUpdateFinished();
    }
}

void LoginLayer::setSubLayer(ve::VeNode* node)
{
    if (!node)
        return;
    if (m_pSubLayer && m_pSubLayer == m_pLoginPanel) {
        // The login panel's widgets go with it.
        m_pLoginPanel = nullptr;
        m_pEnterBtn = m_pChangeServerBtn = m_pProgressBottom = m_pServerArea = nullptr;
        m_pCurrentServerLabel = nullptr;
        m_pLoginProgress = nullptr;
    }
    if (m_pSubLayer)
        removeChild(m_pSubLayer, true);
    m_pSubLayer = node;
    addChild(node);
}

void LoginLayer::showLanding(ve::VeNode* form)
{
    if (!form) form = LandingLayer::create(this);
    if (form) {
        setSubLayer(form);
    }
}

void LoginLayer::showRegister()
{
    if (RegisterLayer* form = RegisterLayer::create(this, RegisterLayer::MODE_REGISTER)) {
        setSubLayer(form);
    }
}

void LoginLayer::showServerList()
{
    if (ServerListLayer* list = ServerListLayer::create(this)) {
        setSubLayer(list);
    }
}

void LoginLayer::showLoginPanel()
{
    ve::ui::TouchGroup* group = ve::ui::TouchGroup::create();
    ScreenLayout layout;
    if (!layout.loadInto(group, PANEL_FILE) || !dynamic_cast<ve::ui::Layout*>(layout.root()))
        return;
    ve::ui::Widget* enter = layout.find<ve::ui::Widget>("btn_enter");
    ve::ui::Widget* change = layout.find<ve::ui::Widget>("btn_changeServer");
    ve::ui::Label* server = layout.find<ve::ui::Label>("lab_current_server");
    ve::ui::Widget* bottom = layout.find<ve::ui::Widget>("progress_bottom");
    ve::ui::Slider* progress = layout.find<ve::ui::Slider>("progress");
    ve::ui::Widget* area = layout.find<ve::ui::Widget>("server_discricts");
    if (!layout.ok())
        return;

    m_pLoginPanel = group;
    m_pEnterBtn = enter;
    m_pChangeServerBtn = change;
    m_pCurrentServerLabel = server;
    m_pProgressBottom = bottom;
    m_pLoginProgress = progress;
    m_pServerArea = area;
    enter->addTouchEventListener(this, toucheventselector(LoginLayer::menuEventBtn));
    change->addTouchEventListener(this, toucheventselector(LoginLayer::menuEventBtn));
    server->setText(m_strCurrentServer);
    bottom->setVisible(false);
    progress->setEnabled(false);
    // Also the mark that a named login's id is at hand: the enter button may go on to the game.
    LoginModule::instance().setLoginStep(4);
    setSubLayer(group);
}

void LoginLayer::menuEventBtn(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    if (sender == m_pChangeServerBtn) {
        showServerList();
        return;
    }
    if (sender != m_pEnterBtn)
        return;
    LoginModule& login = LoginModule::instance();
    // One login at a time: a second press (a double click) while the guest's login waits for its
    // answer, or once a login has succeeded and the game is being entered over its connection,
    // would ask for another guest account or log the player in again. A named login's press
    // goes on only once its login id is at hand anyway.
    const bool entering =
        m_bLoginSucc && GameServer::instance().connector().getState() == TcpConnector::STATE_CONNECTED;
    if (entering || (m_strAccountName.empty() && login.getWaitState() == LoginModule::WAIT_LOGIN_SERVER))
        return;
    if (m_pLoginPanel) {
        m_pLoginProgress->setEnabled(true);
        m_pProgressBottom->setVisible(true);
        m_pServerArea->setVisible(false);
    }
    SoundMgr::instance().playMusic("sound/title.mp3");
    const XmlServerListMap::ServerInfo server = XmlServerListMap::instance().getServerInfo(m_strCurrentServer);
    if (m_strAccountName.empty()) {
        GAME_LOG("begin anonymous login.");
        login.beginAnonymousLogin(server);
    } else if (login.getLoginStep() == 4) {
        login.setLoginStep(0);
        GAME_LOG("begin login with [%s].", m_strAccountName.c_str());
        login.loginGameServer(server.host, server.port);
    }
}

void LoginLayer::takeListedServer()
{
    if (!m_bServerPending)
        return;
    const std::vector<XmlServerListMap::ServerInfo> servers = XmlServerListMap::instance().getServerList();
    if (!servers.empty())
        setCurrentServer(servers.back().name);
}

void LoginLayer::update(float dt)
{
    if (m_bTitleMusicDue) {
        m_bTitleMusicDue = false;
        SoundMgr::instance().playMusic("sound/title.mp3");
    }
    takeListedServer();

    LoginModule& login = LoginModule::instance();
    if (m_pLoginProgress && m_pLoginProgress->isEnabled()) {
        const float p = login.getLoginProgress();
        m_pLoginProgress->setPercent(static_cast<int>(p * 100));
        if (p >= 1.0f) {
            m_pLoginProgress->setEnabled(false);
            m_pProgressBottom->setVisible(false);
            m_pServerArea->setVisible(true);
        }
    }

    pollUpdate();
    if (m_bUpdateBarShown) {
        m_pUpdateBar->setPercent(m_nUpdatePercent);
        if (m_pUpdateLabel && m_strUpdateText != m_pUpdateLabel->getString())
            m_pUpdateLabel->setString(m_strUpdateText.c_str());
        if (m_bUpdateFinished) {
            m_bUpdateFinished = false;
            m_pUpdateBar->setVisible(false);
            // A failure stays readable; a good end leaves nothing behind.
            if (m_pUpdateLabel && !m_bUpdateFailed)
                m_pUpdateLabel->setVisible(false);
            m_bUpdateBarShown = false;
        }
    }

    if (m_nLogoSeconds != 0) {
        m_fLogoElapsed += dt;
        if (m_fLogoElapsed >= static_cast<float>(m_nLogoSeconds)) {
            m_nLogoSeconds = 0;
            startUpdateCheck();
        } else if (m_fLogoElapsed >= PREPARE_AFTER_SECONDS) {
            prepareNextPart();
        }
    }

    if (login.getLoginStep() == 6) {
        login.setLoginStep(0);
        const XmlServerListMap::ServerInfo server = XmlServerListMap::instance().getServerInfo(m_strCurrentServer);
        if (m_strAccountName.empty()) {
            GAME_LOG("begin anonymous login.");
            login.loginGameServer(server.host, server.port);
        }
    }

    // Last: entering the game replaces this screen.
    if (m_bLoginSucc && LogicPlayer::instance().getSyncDataFlushOver() != 0 &&
        !LogicPlayer::instance().getBaseNickName().empty()) {
        m_bLoginSucc = false;
        enterGame();
    }
}

bool LoginLayer::isNewPlayerName(const std::string& nickname)
{
    std::string upper = nickname;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.rfind(NEW_PLAYER_PREFIX, 0) == 0;
}

// Switches away from this screen: nothing of it is touched afterwards.
void LoginLayer::enterGame()
{
    if (isNewPlayerName(LogicPlayer::instance().getBaseNickName())) {
        SaveData::instance().setStringValue(KEY_INTERLUDE, "true");
        SaveData::instance().save();
        // Without its story files the new player goes straight to character creation.
        ve::VeLayer* next = InterludeAnimation::create();
        if (!next)
            next = SelectInfoLayer::create();
        GameMainScene::switchActiveLayer(next, false);
        return;
    }
    if (ve::VeNode* background = GameMainScene::getBackgroundNode())
        background->setVisible(true);
    GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}
