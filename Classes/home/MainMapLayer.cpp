/*
 * Draws the city map: a scene file whose armature buildings slide sideways under drags and the
 * mouse wheel, over a background that moves less. Each frame, updateCities sets every building's
 * scale from its screen x through depthScale and its position from its base position and depth. A
 * tap on a building moves the city until the tap point reaches the centre, blocks touches during
 * the move, then calls that building's handler; gated features first check the player's level and
 * show a timed tip when it is too low. onEnter rebuilds the main menu and then shows the sign-in
 * pop-up or the current guide step.
 */
#include "Classes/home/MainMapLayer.h"

#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/SoundMgr.h"
#include "Classes/home/MainMenu.h"
#include "Classes/home/QianDaoUILayer.h"
#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionMove.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/core/VeComponent.h"
#include "engine/core/VeFileUtils.h"
#include "engine/input/VeTouch.h"
#include "engine/studio/SceneReader.h"
#include "engine/studio/VeComRender.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The point the level tip is shown at; its x is also where a tapped point is moved to.
constexpr float kCentreX = 512.0f;
constexpr float kCentreY = 307.0f;
constexpr double kPi = 3.14159265;
constexpr float kProjection = 200.0f;
// Left of this world x a building is not rescaled and stays at scale 1.
constexpr float kDepthScaleMinX = -200.0f;

// The city's scene names its armatures by bare file name, found through the folder
// "MainScene". The folder joins the search paths instead of replacing them, so that files the
// resource update wrote to the writable directory are still found first.
void addCitySearchPath()
{
    ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
    // A search path ending in this slash-framed folder is already there, so calling this again
    // adds nothing twice.
    const std::string folder = std::string("/") + MainMapLayer::SCENE_FOLDER + "/";
    std::vector<std::string> paths = files->getSearchPaths();
    for (const std::string& path : paths) {
        if (path.size() >= folder.size() && path.compare(path.size() - folder.size(), folder.size(), folder) == 0)
            return;
    }
    // The writable copy is pushed before the bundled folder, so it comes earlier in the search
    // order.
    std::string writable = files->getWritablePath();
    if (!writable.empty()) {
        if (writable.back() != '/')
            writable += '/';
        paths.push_back(writable + MainMapLayer::SCENE_FOLDER);
    }
    paths.push_back(MainMapLayer::SCENE_FOLDER);
    files->setSearchPaths(paths);
}

// Where a node stands on the screen: its position (its anchor) in world coordinates.
ve::VePoint worldOrigin(ve::VeNode* node)
{
    ve::VeNode* parent = node->getParent();
    // A node without a parent has no other space, so its own position is taken as is.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

} // namespace

const std::vector<MainMapLayer::Building>& MainMapLayer::buildings()
{
    // Per building: scene name, tag of its holder under the city root, depth used as the
    // projection divisor, and the handler called once it has been centred.
    static const std::vector<Building> table = {
        {"jiaowai", 10012, 1800, &MainMapLayer::openJiaowai},
        {"jingji", 10014, 1700, &MainMapLayer::openJingji},
        {"zhaohuan", 10019, 1800, &MainMapLayer::openZhaohuan},
        {"shilian", 10016, 1700, &MainMapLayer::openShilian},
        {"xunlian", 10018, 2000, &MainMapLayer::openXunlian},
        {"lingzhou", 10015, 1800, &MainMapLayer::openLingzhou},
        {"suijiguanka", 10017, 1800, &MainMapLayer::openSuijiguanka},
    };
    return table;
}

MainMapLayer* MainMapLayer::create() { return createNode<MainMapLayer>(); }

MainMapLayer::~MainMapLayer() = default;

float MainMapLayer::depthScale(float worldX)
{
    // Example: x 0 gives sin(0)/2 + 0.5 = 0.5, x 512 gives 1.0, x 1024 gives 0.5 again, and x -200
    // gives about 0.21; anything further left returns 1.
    if (worldX < kDepthScaleMinX)
        return 1.0f;
    const double degrees = static_cast<double>(worldX) / 1024.0 * 180.0;
    return static_cast<float>(std::sin(degrees / 180.0 * kPi) / 2.0 + 0.5);
}

bool MainMapLayer::init()
{
    // Tag and music are set before the base init, and touches start enabled.
    setTag(TAG);
    SoundMgr::instance().playMusic(MUSIC);
    m_bTouchEnabled = true;
    if (!UIBaseGuideLayer::init())
        return false;
    m_fBgMin = BG_MIN;
    m_fBgOffset = 0.0f;
    m_fRootX = 0.0f;

    m_pHolder = ve::VeNode::create();
    addChild(m_pHolder, Z_HOLDER);
    uiLayer = ve::ui::TouchGroup::create();
    if (!uiLayer)
        return false;
    addChild(uiLayer, Z_UI);

    m_pTipLabel = ve::ui::Label::create();
    m_pTipImage = ve::ui::ImageView::create();
    if (!m_pTipLabel || !m_pTipImage)
        return false;
    m_pTipLabel->setFontName("gameui/huakangyuanti.ttf");
    m_pTipLabel->setFontSize(24);
    m_pTipLabel->setColor(ve::VeColor3B{54, 244, 45});
    m_pTipLabel->setAnchorPoint(ve::VePoint(0.5f, 0.5f));
    m_pTipLabel->setPosition(ve::VePoint(kCentreX, kCentreY));
    m_pTipLabel->setVisible(false);
    addChild(m_pTipLabel, Z_TIP_LABEL);
    m_pTipImage->loadTexture("gameui/bottom_info_24.png");
    m_pTipImage->setAnchorPoint(ve::VePoint(0.5f, 0.5f));
    m_pTipImage->setPosition(ve::VePoint(kCentreX, kCentreY));
    m_pTipImage->setScale9Enabled(true);
    m_pTipImage->setVisible(false);
    addChild(m_pTipImage, Z_TIP_IMAGE);

    m_pBackground = GameMainScene::getBackgroundNode();

    // The UI layer gets an empty root widget named MAIN_MAP.
    uiLayer->addWidget(ve::ui::Widget::create());
    uiLayer->getRootWidget()->setName(MAIN_MAP);

    addCitySearchPath();
    m_pScene = ve::extension::SceneReader::instance()->createNodeWithSceneFile(SCENE_FILE);
    if (!m_pScene) {
        GAME_LOG("main map: %s cannot be read", SCENE_FILE);
        return false;
    }
    addChild(m_pScene, Z_SCENE);
    m_pCityRoot = m_pScene->getChildByTag(TAG_CITY_ROOT);
    if (!m_pCityRoot) {
        GAME_LOG("main map: %s has no city node (tag %d)", SCENE_FILE, TAG_CITY_ROOT);
        return false;
    }
    // A building without an armature is logged and left out; the others still get their entries.
    for (const Building& building : buildings())
        makeCity(building);
    updateCities();
    return true;
}

bool MainMapLayer::makeCity(const Building& building)
{
    ve::VeNode* holder = m_pCityRoot->getChildByTag(building.tag);
    // Holder, render component and armature are each looked up only when the step before found
    // something.
    auto* render = holder ? dynamic_cast<ve::extension::VeComRender*>(holder->getComponent("VeArmature")) : nullptr;
    auto* armature = render ? dynamic_cast<ve::extension::VeArmature*>(render->getRenderNode()) : nullptr;
    if (!armature) {
        // The map works without it; the building is simply not there.
        GAME_LOG("main map: %s has no armature for building %s (tag %d)", SCENE_FILE, building.name, building.tag);
        return false;
    }
    CityStruct city;
    city.node = armature;
    city.name = building.name;
    armature->getAnimation()->playWithIndex(0, -1, -1, -1, 10000);
    city.basePosition = city.position = armature->getPosition();
    city.depth = building.depth;
    // Rows 0..2 start as identity; row 3 holds the base position and the depth and is never
    // rescaled or reset.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            city.matrix[row][col] = row == col ? 1.0f : 0.0f;
    city.matrix[3][0] = city.position.x;
    city.matrix[3][1] = city.position.y;
    city.matrix[3][2] = static_cast<float>(building.depth);
    city.matrix[3][3] = 1.0f;
    city.handler = building.handler;
    m_vCityStruct.push_back(city);
    return true;
}

void MainMapLayer::applyDepthScale(CityStruct& city)
{
    const float x = worldOrigin(city.node).x;
    if (x < kDepthScaleMinX)
        return;
    const float s = depthScale(x);
    const float scale[4] = {s, s, s, 1.0f};
    float product[4][4];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            product[row][col] = scale[row] * city.matrix[row][col];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            city.matrix[row][col] = product[row][col];
}

// Row 3 never changes, so each position comes out as base × (1 + 200 / depth): x 300 at depth 1800
// gives 300 + 33.3 = 333.3.
void MainMapLayer::updateCities()
{
    for (CityStruct& city : m_vCityStruct) {
        applyDepthScale(city);
        // Element [0][0] is the depth scale applyDepthScale just set, or 1 when it skipped the
        // building.
        city.node->setScale(city.matrix[0][0]);
        city.position = ve::VePoint(kProjection * city.matrix[3][0] / city.matrix[3][2] + city.basePosition.x,
                                    kProjection * city.matrix[3][1] / city.matrix[3][2] + city.basePosition.y);
        city.node->setPosition(city.position);
        // Rows 0..2 go back to identity, so the next frame's scale replaces this one instead of
        // multiplying it.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                city.matrix[row][col] = row == col ? 1.0f : 0.0f;
    }
}

void MainMapLayer::update(float) { updateCities(); }

void MainMapLayer::onEnter()
{
    UIBaseGuideLayer::onEnter();
    scheduleUpdate();
    // Any menu left from an earlier enter is removed, so each enter shows one fresh menu.
    if (ve::VeNode* old = getChildByTag(TAG_MAIN_MENU))
        old->removeFromParent();
    m_pMainMenu = MainMenu::create();
    if (m_pMainMenu)
        addChild(m_pMainMenu, Z_MAIN_MENU, TAG_MAIN_MENU);
    // With a continuous prize to fetch, the sign-in pop-up takes the place of the guide step, also
    // when it is already open; only when it cannot be created is the guide step shown.
    if (LogicPlayer::instance().getFetchContinuousPrize() > 0) {
        if (getChildByTag(TAG_SIGN_IN))
            return;
        if (QianDaoUILayer* signIn = QianDaoUILayer::create()) {
            addChild(signIn, Z_SIGN_IN, TAG_SIGN_IN);
            return;
        }
    }
    showCurrentGuideStep();
}

void MainMapLayer::onExit()
{
    unscheduleUpdate();
    UIBaseGuideLayer::onExit();
}

void MainMapLayer::refreshGuide() { showCurrentGuideStep(); }

ve::VeNode* MainMapLayer::getGuideBuilding(const std::string& name)
{
    for (const CityStruct& city : m_vCityStruct) {
        if (city.name == name)
            return city.node;
    }
    return nullptr;
}

bool MainMapLayer::touchBegan(ve::VeTouch* touch, ve::VeEvent*)
{
    // Every touch is claimed; the drag total restarts so touchEnded can tell a tap from a drag.
    m_lastTouch = touch->getLocation();
    m_fDragTotal = 0.0f;
    return true;
}

void MainMapLayer::touchMoved(ve::VeTouch* touch, ve::VeEvent*)
{
    if (!m_bTouchEnabled)
        return;
    const ve::VePoint location = touch->getLocation();
    // Only horizontal movement scrolls the map.
    const float dx = location.x - m_lastTouch.x;
    m_fDragTotal += dx;
    m_lastTouch = location;
    dragBy(dx);
}

bool MainMapLayer::wheelScrolled(const ve::VePoint&, float notchesRight, float notchesUp)
{
    if (m_bTouchEnabled)
        dragBy(-(notchesRight != 0.0f ? notchesRight : -notchesUp) * WHEEL_STEP);
    return true;
}

void MainMapLayer::dragBy(float dx)
{
    // Both offsets take the full step and are then clamped: the background to m_fBgMin..0, drawn
    // at a quarter of its offset, and the city root to ROOT_MIN_X..ROOT_MAX_X.
    m_fBgOffset += dx;
    m_fRootX += dx;
    if (m_fBgOffset > 0.0f)
        m_fBgOffset = 0.0f;
    if (m_fBgOffset < m_fBgMin)
        m_fBgOffset = m_fBgMin;
    if (m_pBackground)
        m_pBackground->setPositionX(m_fBgOffset / 4.0f);
    if (m_fRootX > ROOT_MAX_X)
        m_fRootX = ROOT_MAX_X;
    if (m_fRootX < ROOT_MIN_X)
        m_fRootX = ROOT_MIN_X;
    updateCities();
    m_pCityRoot->setPositionX(m_fRootX);
}

void MainMapLayer::touchEnded(ve::VeTouch* touch, ve::VeEvent*)
{
    // A drag, or a touch while a centring move runs, opens nothing.
    if (!isTap(m_fDragTotal) || !m_bTouchEnabled)
        return;
    const ve::VePoint location = touch->getLocation();
    for (size_t i = 0; i < m_vCityStruct.size(); ++i) {
        ve::VeNode* node = m_vCityStruct[i].node;
        const ve::VePoint origin = worldOrigin(node);
        const float w = node->getContentSize().width * node->getScale();
        const float h = node->getContentSize().height * node->getScale();
        // The hit box is the content size times the scale, centred on the node's world anchor
        // point; the first building in table order that contains the tap wins.
        const ve::VeRect box(origin.x - w / 2, origin.y - h / 2, w, h);
        if (!box.containsPoint(location))
            continue;
        // Example: a tap at x 768 moves the city by -256 over 256 / 512 = 0.5 seconds; a tap at
        // the centre moves nothing in no time.
        const float move = kCentreX - location.x;
        const float seconds = std::fabs(location.x - kCentreX) / kCentreX;
        // Touches are blocked for the move, and the building's index travels to onCentred inside
        // the callback's data pointer.
        m_pCityRoot->runAction(ve::VeSequence::create(
            ve::VeCallFunc::create(this, callfunc_selector(MainMapLayer::onCentringStart)),
            ve::VeMoveBy::create(seconds, ve::VePoint(move, 0)),
            ve::VeCallFuncND::create(this, callfuncND_selector(MainMapLayer::onCentred),
                                     reinterpret_cast<void*>(static_cast<intptr_t>(i))),
            nullptr));
        if (m_pBackground) {
            // The background target is the move clamped to m_fBgMin..0, then halved with integer
            // division.
            int g = static_cast<int>(move);
            if (g > 0)
                g = 0;
            if (g <= static_cast<int>(m_fBgMin))
                g = static_cast<int>(m_fBgMin);
            m_pBackground->runAction(
                ve::VeMoveTo::create(seconds, ve::VePoint(static_cast<float>(g / 2), m_pBackground->getPositionY())));
        }
        m_fBgOffset = 0.0f;
        m_fRootX += move;
        return;
    }
}

void MainMapLayer::onCentringStart()
{
    m_bTouchEnabled = false;
}

void MainMapLayer::onCentred(ve::VeNode*, void* index)
{
    m_bTouchEnabled = true;
    // The index is checked against the list before its handler is called.
    const auto i = static_cast<size_t>(reinterpret_cast<intptr_t>(index));
    if (i < m_vCityStruct.size() && m_vCityStruct[i].handler)
        (this->*m_vCityStruct[i].handler)();
}

bool MainMapLayer::checkOpenLevel(featurelock::Feature feature)
{
    const featurelock::Lock lock = featurelock::lockOf(feature, LogicPlayer::instance().getBaseLevel());
    // A pending hide is stopped and the old tip hidden, so each check starts a fresh tip of the
    // full TIP_SECONDS.
    m_pTipLabel->stopAllActions();
    m_pTipLabel->setVisible(false);
    m_pTipImage->setVisible(false);
    if (!lock.locked)
        return true;
    m_pTipLabel->setText(lock.text);
    m_pTipLabel->setVisible(true);
    m_pTipImage->setVisible(true);
    const ve::VeSize size = m_pTipLabel->getSize();
    // The backing image is sized to the label plus 10 in width and 5 in height.
    m_pTipImage->setSize(ve::VeSize(size.width + 10, size.height + 5));
    m_pTipLabel->runAction(ve::VeSequence::create(
        ve::VeDelayTime::create(TIP_SECONDS),
        ve::VeCallFunc::create(this, callfunc_selector(MainMapLayer::hideOpenLevelTip)), nullptr));
    return false;
}

void MainMapLayer::hideOpenLevelTip()
{
    m_pTipLabel->setVisible(false);
    m_pTipImage->setVisible(false);
}

void MainMapLayer::openCity(const char* name, ve::VeLayer* screen)
{
    // The guide step for the building is finished before the screen switch.
    finishGuideForCity(name);
    // The switch releases this map: nothing of it is touched afterwards.
    GameMainScene::switchActiveLayer(screen, true);
}

// This handler and the two other ungated ones (zhaohuan, xunlian) open their screen without a
// level check.
void MainMapLayer::openJiaowai() { openCity("jiaowai", screens::SelGuankaLayer.create()); }

void MainMapLayer::openJingji()
{
    if (checkOpenLevel(featurelock::Feature::Arena))
        openCity("jingji", screens::PrepareArenaLayerNew.create());
}

void MainMapLayer::openZhaohuan() { openCity("zhaohuan", screens::YingLingDianTypeLayerNew.create(2)); }

void MainMapLayer::openShilian()
{
    if (checkOpenLevel(featurelock::Feature::TrialTower))
        openCity("shilian", screens::TrialSelTowerLayerNew.create());
}

void MainMapLayer::openXunlian() { openCity("xunlian", screens::HeroSkillTrain.create()); }

void MainMapLayer::openLingzhou()
{
    if (checkOpenLevel(featurelock::Feature::RuneForge))
        openCity("lingzhou", screens::RuneCompoundUILayer.create());
}

void MainMapLayer::openSuijiguanka()
{
    if (checkOpenLevel(featurelock::Feature::WildBattles))
        openCity("suijiguanka", screens::RandomCheckPointLayer.create());
}
