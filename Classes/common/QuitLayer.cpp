#include "Classes/common/QuitLayer.h"

#include "Classes/common/TipLayer.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/WaitRequestLayer.h"
#include "cscommon/table/PlayerLvUpTable.h"
#include "cscommon/table/UITextTableUtil.h"

QuitLayer* QuitLayer::create() { return createNode<QuitLayer>(); }

bool QuitLayer::init()
{
    if (!VeLayer::init())
        return false;
    setKeypadEnabled(true);
    m_bQuitTipShown = false;
    m_bLevelTipShown = false;
    m_nKnownLevel = LogicPlayer::instance().getBaseLevel();
    return true;
}

void QuitLayer::onEnter()
{
    VeLayer::onEnter();
    schedule(schedule_selector(QuitLayer::updateInfo), CHECK_INTERVAL);
}

void QuitLayer::onExit()
{
    unschedule(schedule_selector(QuitLayer::updateInfo));
    VeLayer::onExit();
}

void QuitLayer::keyBackClicked()
{
    if (m_bQuitTipShown)
        return;
    TipLayer* tip = TipLayer::createTip(TipLayer::BUTTON_CONFIRM | TipLayer::BUTTON_CANCEL,
                                        UITextTableUtil::instance()->getText("shi_fou_tui_chu_you_xi"),
                                        CallbackListener(this, &QuitLayer::onQuitTipClosed));
    if (!tip)
        return;
    tip->setTouchPriority(TipLayer::OVERLAY_TOUCH_PRIORITY);
    addChild(tip, Z_QUIT_TIP);
    // Answered even while a pressed request awaits its answer.
    WaitRequestLayer::dialogOpened(tip);
    m_bQuitTipShown = true;
}

void QuitLayer::onQuitTipClosed(ve::VeObject* tip)
{
    m_bQuitTipShown = false;
    auto* answered = dynamic_cast<TipLayer*>(tip);
    if (answered && answered->getResult() == TipLayer::RESULT_CONFIRM)
        GameMainScene::quitGame();
}

void QuitLayer::updateInfo(float)
{
    if (m_bLevelTipShown)
        return;
    const int current = LogicPlayer::instance().getBaseLevel();
    // A level not above 0 is no level (the model before login, or a bad sync): it is never
    // learnt, or a real level would later read as a rise. The known level only climbs, so a
    // stale or repeated level, in whatever order the syncs bring it, is announced at most once.
    if (current <= 0)
        return;
    if (m_nKnownLevel <= 0) {
        m_nKnownLevel = current;
        return;
    }
    if (m_nKnownLevel >= current)
        return;
    // The notice of the level reached; in table order the last row of that level wins.
    const PlayerLvUpElement* row = nullptr;
    for (const PlayerLvUpElement& element : PlayerLvUpTable::instance()->getAllPlayerLvUpElement()) {
        if (element.LV == current)
            row = &element;
    }
    m_nKnownLevel = current;
    if (!row) {
        GAME_LOG("level %d reached: playerlvup has no row for it, no notice", current);
        return;
    }
    const std::string second = row->TEXT2 == "nil" ? std::string() : row->TEXT2;
    UITipLayer* tip = UITipLayer::createBuyTip(UITipLayer::BUTTONS_CONFIRM, "", row->TEXT1, second,
                                               CallbackListener(this, &QuitLayer::onLevelUpTipClosed));
    if (!tip)
        return;
    tip->setTouchPriority(LEVEL_TIP_TOUCH_PRIORITY);
    addChild(tip, Z_LEVEL_TIP);
    WaitRequestLayer::dialogOpened(tip);
    m_bLevelTipShown = true;
}

void QuitLayer::onLevelUpTipClosed(ve::VeObject*) { m_bLevelTipShown = false; }
