/*
 * Shows two line-ups side by side and replays a reported arena fight. The player's chosen battle
 * array is on the left and the report's defender on the right, each hero as a card cloned from one
 * template. init loads the layout, checks that every named widget exists, and then fills both
 * sides. The begin button only raises a flag. updateState, scheduled from onEnter to onExit, turns
 * that flag into a battle field layer and polls the field until the battle is over. A report
 * without a defender, a replay that cannot be built and the end of the replay each switch back to
 * the arena preparation screen.
 */
#include "Classes/arena/ArenaPreChallengeLayerNew.h"

#include "Classes/arena/PrepareArenaLayerNew.h"
#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/WidgetSearch.h"

#include <string>

namespace {
// Frame style passed to qualityFrameImage for every card this screen builds.
constexpr int kFrameStyle = 1;

// Slot widget name for a position 0..5. Position 2 gives "img_003" on the player's side and
// "img_003r" on the defender's.
std::string slotName(int position, bool defender)
{
    return "img_00" + std::to_string(position + 1) + (defender ? "r" : "");
}
} // namespace

ArenaPreChallengeLayerNew* ArenaPreChallengeLayerNew::create(int formation, bool weak, PBBattleReportWraper& report) { return createNode<ArenaPreChallengeLayerNew>(formation, weak, report); }

bool ArenaPreChallengeLayerNew::init(int formation, bool weak, PBBattleReportWraper& report)
{
    if (!VeLayer::init())
        return false;
    // An out-of-range formation falls back to the first array instead of failing init.
    if (formation < 0 || formation >= BATTLE_ARRAY_NUM)
        formation = 0;
    m_Report = report;
    m_bBegin = false;
    m_nFormation = formation;
    m_bWeak = weak;
    m_pBattleField = nullptr;
    m_pUILayer = ve::ui::TouchGroup::create();
    if (!m_pUILayer)
        return false;
    addChild(m_pUILayer);
    ScreenLayout layout;
    // If the layout cannot be loaded, init fails and no screen is built.
    if (!layout.loadInto(m_pUILayer, LAYOUT_FILE))
        return false;
    m_pHeroTemplate = layout.find<ve::ui::Widget>("pl_herro");
    m_pBeginBtn = layout.find<ve::ui::Button>("btn_begin");
    m_pLeftName = layout.find<ve::ui::Label>("lab_l_name");
    m_pRightName = layout.find<ve::ui::Label>("lab_r_name");
    // These two card parts and the twelve slots below are looked up only so that layout.ok() fails
    // when the layout lacks them. addHeroCard and the filling loop rely on them.
    layout.find<ve::ui::ImageView>("img_hand");
    layout.find<ve::ui::ImageView>("img_lv_kuang");
    // Both sides get POSITIONS entries up front so the loop can index them directly. A defender
    // entry keeps a null slot when the report has no hero there.
    m_vLeftPos.assign(POSITIONS, ServantPos());
    m_vRightPos.assign(POSITIONS, ServantPos());
    for (int i = 0; i < POSITIONS; ++i) {
        layout.find<ve::ui::Widget>(slotName(i, false).c_str());
        layout.find<ve::ui::Widget>(slotName(i, true).c_str());
    }
    if (!layout.ok())
        return false;

    LogicPlayer& player = LogicPlayer::instance();
    m_BattleArray = player.getBattleArrayGroup(m_nFormation);
    const int captainIndex = m_BattleArray.getCaptainIndex();
    // A captain index outside the array's characters leaves m_nCaptain at -1 rather than reading
    // past them.
    m_nCaptain = captainIndex >= 0 && captainIndex < m_BattleArray.sizeBattleChar() ? m_BattleArray.getBattleChar(captainIndex)
                                                                                    : -1;
    for (int i = 0; i < POSITIONS; ++i) {
        ServantPos& left = m_vLeftPos[static_cast<size_t>(i)];
        left.slot = m_pUILayer->getWidgetByName(slotName(i, false).c_str());
        // Positions beyond the array's characters count as empty (-1).
        left.packIndex = i < m_BattleArray.sizeBattleChar() ? m_BattleArray.getBattleChar(i) : -1;
        // Only an index inside the servant pack is read, and a record with id type -1 gets no
        // card.
        if (left.packIndex >= 0 && left.packIndex < LogicPlayer::sizeServantPack()) {
            const PBPlayerServantCoreWraper servant = player.getServantPack(left.packIndex);
            if (servant.getIdType() != -1)
                addHeroCard(left.slot, servant.getIdType());
        }
        // The defender's six positions come from the stored report, not from the player model.
        const PBPlayerServantCoreWraper defender = m_Report.getDefServant(i);
        if (defender.getIdType() != -1) {
            m_vRightPos[static_cast<size_t>(i)].slot = m_pUILayer->getWidgetByName(slotName(i, true).c_str());
            addHeroCard(m_vRightPos[static_cast<size_t>(i)].slot, defender.getIdType());
        }
    }
    m_pLeftName->setText(player.getBaseNickName());
    m_pRightName->setText(m_Report.getDeferName());
    m_pBeginBtn->setTouchEnabled(true);
    m_pBeginBtn->addTouchEventListener(this, toucheventselector(ArenaPreChallengeLayerNew::menuBeginEvent));
    return true;
}

void ArenaPreChallengeLayerNew::addHeroCard(ve::ui::Widget* slot, int heroId)
{
    const HeroElement hero = HeroTable::instance()->getHeroElement(heroId);
    const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
    // The template is cloned, so one hidden template serves every card. The clone is placed at the
    // slot's origin.
    ve::ui::Widget* card = m_pHeroTemplate->clone();
    if (!card || !slot)
        return;
    card->setVisible(true);
    card->setPosition(ve::VePoint(0, 0));
    // A missing head widget or an empty HEAD path leaves the template's picture in place.
    if (auto* head = dynamic_cast<ve::ui::ImageView*>(ve::ui::findWidgetByName(card, "img_hand"));
        head && !model.HEAD.empty())
        head->loadTexture(model.HEAD.c_str());
    // An empty frame name means the model's grade has no frame. The card is still added, and the
    // miss is only logged.
    const std::string frame = qualityFrameImage(model.TONE, kFrameStyle);
    if (frame.empty())
        GAME_LOG("hero %d: model %d has grade %d, outside D..S; the card keeps its frame", heroId, hero.MODEL, model.TONE);
    else if (auto* border = dynamic_cast<ve::ui::ImageView*>(ve::ui::findWidgetByName(card, "img_lv_kuang")))
        border->loadTexture(frame.c_str());
    // The fixed name lets getCardCount find the card under its slot.
    card->setName("hero_card");
    slot->addChild(card);
}

// Slots are looked up by name on each call. A slot that never got a card, or that is missing,
// counts as empty. For example, three defender heroes give 3 for defender == true.
int ArenaPreChallengeLayerNew::getCardCount(bool defender) const
{
    int count = 0;
    for (int i = 0; i < POSITIONS; ++i) {
        ve::ui::Widget* slot = m_pUILayer->getWidgetByName(slotName(i, defender).c_str());
        if (slot && slot->getChildByName("hero_card"))
            ++count;
    }
    return count;
}

void ArenaPreChallengeLayerNew::onEnter()
{
    VeLayer::onEnter();
    // The poll runs only while the layer is on the scene, and onExit removes it again.
    schedule(schedule_selector(ArenaPreChallengeLayerNew::updateState), UPDATE_INTERVAL);
}

void ArenaPreChallengeLayerNew::onExit()
{
    unschedule(schedule_selector(ArenaPreChallengeLayerNew::updateState));
    VeLayer::onExit();
}

// The replay needs no captain of the player's array (the report holds both line-ups), so the
// button works whatever the shown array holds: this screen has no other way back.
void ArenaPreChallengeLayerNew::menuBeginEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    // Only a finished touch on the begin button counts, and none while a replay is running.
    if (type != ve::ui::TOUCH_EVENT_ENDED || sender != m_pBeginBtn || m_pBattleField)
        return;
    // The touch only sets a flag. The replay is built on the next scheduled update, outside the
    // touch handler.
    m_bBegin = true;
}

void ArenaPreChallengeLayerNew::updateState(float)
{
    if (m_bBegin) {
        // The flag is cleared first, so a start that fails is not retried on every tick.
        m_bBegin = false;
        // A defender id of -1 leaves nothing to replay, so the arena screen comes back at once.
        if (m_Report.getDefID() == -1) {
            GameMainScene::switchActiveLayer(PrepareArenaLayerNew::create(), true);
            return;
        }
        playBattle(makeReportState(m_Report));
        // A null field after playBattle means BattleFieldLayer::create failed.
        if (!m_pBattleField) {
            GAME_LOG("arena report %d cannot be replayed; back to the arena", m_Report.getReportID());
            GameMainScene::switchActiveLayer(PrepareArenaLayerNew::create(), true);
            return;
        }
    }
    // Polled every UPDATE_INTERVAL seconds, so the end of a battle is noticed at most that late.
    if (m_pBattleField && m_pBattleField->isBattleOver())
        onBattleOver();
}

void ArenaPreChallengeLayerNew::playBattle(BattleState state)
{
    // Any earlier field is removed first, so at most one replay exists at a time.
    if (m_pBattleField) {
        m_pBattleField->removeFromParentAndCleanup(true);
        m_pBattleField = nullptr;
    }
    // The state is moved into the new layer. If creation fails, m_pBattleField stays null.
    m_pBattleField = BattleFieldLayer::create(std::move(state));
    if (!m_pBattleField)
        return;
    // Over the line-up and over the money bar this screen carries, whose buttons would lie on
    // the replay's life bars and rounds.
    addChild(m_pBattleField, Z_REPLAY);
    m_pBattleField->setBackground(BATTLE_BACKGROUND);
}

void ArenaPreChallengeLayerNew::onBattleOver()
{
    // The field is removed and m_bBegin cleared before switching screens, so a queued touch cannot
    // start another replay.
    if (m_pBattleField)
        m_pBattleField->removeFromParentAndCleanup(true);
    m_pBattleField = nullptr;
    m_bBegin = false;
    GameMainScene::switchActiveLayer(PrepareArenaLayerNew::create(), true);
}
