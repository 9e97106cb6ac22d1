#include "Classes/core/GameMainScene.h"

#include "Classes/core/CreateNode.h"
#include "Classes/core/DownloadMgr.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicFrame.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/Screens.h"
#include "Classes/core/WaitRequestLayer.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeFileUtils.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "platform/font/TextRasterizer.h"

#include <csignal>
#include <cstdlib>

GameMainScene* GameMainScene::s_pInstance = nullptr;

namespace {
std::function<void()>& quitHandler()
{
    static std::function<void()> s_handler;
    return s_handler;
}

// Tables are read through the file utilities, so downloaded copies count; their messages
// reach the player and the game log.
void useEngineForTables()
{
    tableEnv().readFile = [](const std::string& path, std::string& content) {
        unsigned long size = 0;
        unsigned char* data = ve::VeFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
        if (!data)
            return false;
        content.assign(reinterpret_cast<const char*>(data), size);
        std::free(data);
        return true;
    };
    tableEnv().fileExists = [](const std::string& path) {
        ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
        return files->isFileExist(files->fullPathForFilename(path.c_str()));
    };
    tableEnv().messageBox = [](const std::string& text, const std::string& title) { showGameMessage(text, title); };
    tableEnv().log = [](const std::string& line) { GAME_LOG("%s", line.c_str()); };
}

// The main menu's backdrop. The first screens hide it, so its picture is read when it is first
// shown, not before the first frame.
class BackgroundNode : public ve::VeNode {
public:
    static constexpr const char* IMAGE = "mainmenu/zc_bg.jpg";

    bool init() override
    {
        if (!VeNode::init())
            return false;
        m_pSprite = ve::VeSprite::createEmpty();
        if (!m_pSprite)
            return false;
        addChild(m_pSprite);
        m_pSprite->setPosition(ve::VePoint(650, 307));
        setVisible(false);
        return true;
    }

    void setVisible(bool visible) override
    {
        if (visible && !m_bImageRead) {
            m_bImageRead = true;
            if (ve::VeTexture2D* texture = ve::VeTextureCache::instance()->addImage(IMAGE)) {
                m_pSprite->setTexture(texture);
                const ve::VeSize size = texture->getContentSize();
                m_pSprite->setTextureRect(ve::VeRect(0, 0, size.width, size.height));
            } else {
                GAME_LOG("background image %s is missing", IMAGE);
            }
        }
        VeNode::setVisible(visible);
    }

private:
    ve::VeSprite* m_pSprite = nullptr;
    bool m_bImageRead = false;
};
} // namespace

GameMainScene* GameMainScene::create() { return createNode<GameMainScene>(); }

GameMainScene::~GameMainScene()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

bool GameMainScene::fail(const std::string& cause)
{
    m_strFailure = cause;
    showGameMessage(cause, "error");
    return false;
}

bool GameMainScene::initData()
{
    ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
    // Tables and other files downloaded into the writable directory come before the bundled ones.
    DownloadMgr::instance().useWritablePathFirst();
    if (!ConfigData::instance().init())
        return fail("cannot open config.xml");
    const std::string writable = files->getWritablePath();
    // The store names its file and the cause (a damaged file with no name left to keep it under
    // is no matter of permissions).
    if (!SaveData::instance().init()) {
        const std::string& why = SaveData::instance().store().error();
        return fail(why.empty() ? "cannot use the save file " + writable + SaveData::FILE_NAME
                                : "cannot use the save file: " + why);
    }
    if (!LogicFrame::instance().initialize())
        return fail("cannot set up the server connections (no memory for their buffers)");
    LogicFrame::instance().setReconnectRouter([](LogicFrame::ReconnectRoute route) {
        showAfterReconnect(route == LogicFrame::ReconnectRoute::CharacterCreation);
    });
    useEngineForTables();
    if (!TableData::instance()->loadTables("table"))
        return fail("cannot load the static tables from " + files->fullPathForFilename("table") +
                    " (see the message before this one)");
    GAME_LOG("initialize data success.");
    return true;
}

bool GameMainScene::init()
{
    if (!VeScene::init())
        return false;
    s_pInstance = this;
    // Without its stores, modules and tables the game cannot run: start-up stops here.
    m_bInitData = initData();
    if (!m_bInitData)
        return false;

    WaitRequestLayer* wait = WaitRequestLayer::create();
    if (!wait)
        return fail("cannot create the wait overlay");
    addChild(wait, Z_WAIT);
    // The tip and quit overlays belong to the screens; without them their places stay empty.
    auto overlay = [](ScreenSlot<>& slot) {
        ve::VeLayer* layer = slot.isSet() ? slot.create() : nullptr;
        if (!layer) {
            if (slot.isSet())
                GAME_LOG("overlay %s did not open; its place stays empty", slot.name());
            layer = ve::VeLayer::create();
        }
        return layer;
    };
    m_pSysTip = overlay(screens::SysTipLayer);
    addChild(m_pSysTip, Z_SYS_TIP);
    addChild(overlay(screens::QuitLayer), Z_QUIT);

    if (!DownloadMgr::instance().initialize())
        GAME_LOG("down load manager initialize failed.");

    m_pActiveLayer = createLoginLayer();
    if (!m_pActiveLayer)
        return fail("cannot create the first screen");
    addChild(m_pActiveLayer, Z_ACTIVE_LAYER);

    m_pBackground = createNode<BackgroundNode>();
    if (!m_pBackground)
        return fail("cannot create the background");
    addChild(m_pBackground, Z_BACKGROUND);
    return true;
}

void GameMainScene::onEnter()
{
    VeScene::onEnter();
    scheduleUpdateWithPriority(0);
}

void GameMainScene::onExit()
{
    QxLog::instance().setValue(0);
    unscheduleUpdate();
    LogicFrame::instance().shutdown();
    VeScene::onExit();
}

void GameMainScene::update(float dt)
{
    // The scene's first update comes in the frame after the first one drawn: what the first
    // screen does not show starts here.
    if (!m_bStarted) {
        m_bStarted = true;
        DownloadMgr::instance().releaseStart();
        // The login form's texts need fontconfig: it opens beside the logo's frames. The sound
        // device opens when a sound is first asked for.
        ve::platform::prepareSystemFonts();
    }
    LogicFrame::instance().update(dt);
}

void GameMainScene::switchActiveLayer(ve::VeLayer* pLayer, bool withMoneyBar)
{
    GameMainScene* scene = s_pInstance;
    if (!scene || !scene->m_bInitData)
        return;
    if (!pLayer) {
        GAME_LOG("the next screen did not open; the current one stays");
        return;
    }
    // Removing the shown screen would free it before it is added again.
    if (pLayer == scene->m_pActiveLayer)
        return;
    if (scene->m_pActiveLayer)
        scene->removeChild(scene->m_pActiveLayer, true);
    scene->m_pActiveLayer = pLayer;
    scene->addChild(pLayer, Z_ACTIVE_LAYER);
    // The money bar is a child of the new screen, so it goes away with it.
    if (withMoneyBar && screens::MainMenuMoney.isSet()) {
        if (ve::VeLayer* money = screens::MainMenuMoney.create()) {
            money->setPosition(ve::VePoint(250, 557));
            pLayer->addChild(money, Z_MONEY_BAR);
        }
    }
    ve::VeDirector::sharedDirector()->purgeCachedData();
}

ve::VeLayer* GameMainScene::createLoginLayer()
{
    if (ve::VeLayer* login = screens::LoginLayer.create())
        return login;
    GAME_LOG("the login screen did not open; a placeholder takes its place");
    return createPlaceholderLayer(screens::LoginLayer.name());
}

void GameMainScene::showAfterReconnect(bool characterCreation)
{
    if (characterCreation)
        switchActiveLayer(screens::SelectInfoLayer.create(), false);
    if (ve::VeNode* background = getBackgroundNode())
        background->setVisible(true);
    if (!characterCreation)
        switchActiveLayer(screens::MainMapLayer.create(), true);
}

void GameMainScene::quitGame()
{
    GAME_LOG("the player ends the game");
    if (quitHandler())
        quitHandler()();
    else
        std::raise(SIGTERM);
}

void GameMainScene::setQuitHandler(std::function<void()> handler) { quitHandler() = std::move(handler); }

ve::VeLayer* GameMainScene::getActiveLayer() { return s_pInstance ? s_pInstance->m_pActiveLayer : nullptr; }

ve::VeNode* GameMainScene::getBackgroundNode() { return s_pInstance ? s_pInstance->m_pBackground : nullptr; }

ve::VeNode* GameMainScene::getSysTipOverlay() { return s_pInstance ? s_pInstance->m_pSysTip : nullptr; }
