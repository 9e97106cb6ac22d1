#include "Classes/battle/TowerBattleLayer.h"

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/SoundMgr.h"
#include "Classes/modules/BattleModule.h"
#include "Classes/modules/MainCityModule.h"
#include "Classes/modules/TrialTowerModule.h"
#include "cscommon/battle/BattleLogic.h"
#include "cscommon/table/PlayerLvUpTable.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"

#include <cstdint>

namespace {
const ve::VePoint kBannerPosition(512, 430);
constexpr int kBannerZ = 100000000;
constexpr int kVictoryArmatureZ = 100;
const char* const kVictoryExport = "gameui/battle_victor.ExportJson";
const char* const kVictoryArmature = "battle_victor";

bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }

void offer(ve::ui::Button* button, TowerBattleLayer* host, ve::ui::SEL_TouchEvent handler)
{
    button->setVisible(true);
    button->setTouchEnabled(true);
    button->addTouchEventListener(host, handler);
}
} // namespace

TowerBattleLayer* TowerBattleLayer::create(BattleState state, int contextId, int level, int monster)
{
    auto* layer = new TowerBattleLayer();
    if (layer->init(std::move(state), contextId, level, monster)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool TowerBattleLayer::init(BattleState state, int contextId, int level, int monster)
{
    if (!VeLayer::init())
        return false;
    m_bWon = false;
    m_pFieldLayer = BattleFieldLayer::create(std::move(state));
    if (!m_pFieldLayer) {
        GAME_LOG("the fight of context %d, level %d, monster %d cannot be shown", contextId, level, monster);
        return false;
    }
    SoundMgr::instance().playMusic(MUSIC);
    addChild(m_pFieldLayer);
    scheduleUpdate();
    m_nBattleState = STATE_FIGHTING;
    m_nContextId = contextId;
    m_nLevel = level;
    m_nMonster = monster;
    return true;
}

void TowerBattleLayer::update(float)
{
    if (m_nBattleState == STATE_FIGHTING) {
        if (m_pFieldLayer->isBattleOver())
            onBattleOver(BattleModule::instance().getBattleLogic()->getResult().win);
        return;
    }
    if (m_nBattleState != STATE_WAIT_PRIZE)
        return;
    PBBattlePrizeWraper prize;
    const bool popped = m_nContextId == LADDER_CONTEXT ? MainCityModule::instance().popDanChallengePrize(prize)
                                                       : TrialTowerModule::instance().popTowerPrize(prize);
    if (!popped)
        return;
    m_nBattleState = STATE_SETTLED;
    m_bWon = true;
    showPrizePanel(prize);
}

void TowerBattleLayer::onBattleOver(bool won)
{
    if (m_nBattleState != STATE_FIGHTING)
        return;
    if (!won) {
        m_nBattleState = STATE_SETTLED;
        showLosePanel();
        return;
    }
    if (m_nContextId == LADDER_CONTEXT)
        MainCityModule::instance().requestChallengeFinishMonster(static_cast<std::int16_t>(m_nMonster));
    else
        TrialTowerModule::instance().requestFinishMonster(m_nContextId, m_nLevel, m_nMonster);
    m_nBattleState = STATE_WAIT_PRIZE;
}

bool TowerBattleLayer::showPanelHead()
{
    if (m_panel.group) {
        m_panel.group->removeFromParentAndCleanup(true);
        m_panel = SettlementPanel();
    }
    if (!m_panel.load()) {
        // Without its panel the fight could never be closed: the map takes it as closed.
        GAME_LOG("the result of the fight cannot be shown; back to the map");
        m_nBattleState = STATE_CLOSED;
        return false;
    }
    addChild(m_panel.group);
    m_panel.close->setTouchEnabled(true);
    m_panel.close->addTouchEventListener(this, toucheventselector(TowerBattleLayer::menuCloseEvent));
    m_panel.showPlayer();
    return true;
}

void TowerBattleLayer::addBanner(const char* file)
{
    if (ve::VeSprite* banner = ve::VeSprite::create(file)) {
        banner->setPosition(kBannerPosition);
        addChild(banner, kBannerZ);
    }
}

void TowerBattleLayer::showLosePanel()
{
    if (!showPanelHead())
        return;
    m_panel.prizeArea->setVisible(false);
    m_panel.exp->setVisible(false);
    m_panel.tip->setVisible(true);
    offer(m_panel.servantButton, this, toucheventselector(TowerBattleLayer::menuServantEvent));
    const int runeLevel = PlayerLvUpTable::instance()->getPlayerLvUpElement(RUNE_SHORTCUT_ROW).LV;
    if (LogicPlayer::instance().getBaseLevel() >= runeLevel)
        offer(m_panel.runeButton, this, toucheventselector(TowerBattleLayer::menuRuneEvent));
    else
        m_panel.runeButton->setVisible(false);
    addBanner("gameui/lose.png");
    SoundMgr::instance().playEffect("sound/lose.mp3");
}

void TowerBattleLayer::showPrizePanel(PBBattlePrizeWraper prize)
{
    if (!showPanelHead())
        return;
    // The defeat's notice and shortcuts are not part of a victory.
    m_panel.tip->setVisible(false);
    m_panel.servantButton->setVisible(false);
    m_panel.runeButton->setVisible(false);
    m_panel.showPrize(prize);
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(kVictoryExport);
    if (ve::extension::VeArmature* shine = ve::extension::VeArmature::create(kVictoryArmature)) {
        shine->getAnimation()->playWithIndex(0);
        shine->setPosition(kBannerPosition);
        addChild(shine, kVictoryArmatureZ);
    }
    addBanner("gameui/vectory.png");
    SoundMgr::instance().playEffect("sound/win.mp3");
}

void TowerBattleLayer::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type) && m_nBattleState == STATE_SETTLED)
        m_nBattleState = STATE_CLOSED;
}

void TowerBattleLayer::menuServantEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::ServantUpLevelUILayer.create(), true);
}

void TowerBattleLayer::menuRuneEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::RunePromotionUILayer.create(), true);
}
