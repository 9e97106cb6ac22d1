/*
 * Runs the checkpoint list of one chapter: difficulty tabs, one row per checkpoint, the selected
 * checkpoint's costs, clear state and rewards, and the challenge and sweep buttons. A challenge
 * asks for friend assist summaries, and the scheduled updateAssistInfo opens a
 * GuanKaFriendAssistLayer once they are in. update polls that layer's state each frame and starts
 * a MyMainTaskBattleLayer on GO_TO_BATTLE. When the battle closes, update opens a new list at the
 * place checkpointrules::afterBattle picks. A sweep sends a request and sets m_bSweeping; update
 * shows a SaoDangLayer when the prize arrives and removes it when the sweep ends.
 */
#include "Classes/campaign/SelGuankaDetailLayer.h"

#include "Classes/battle/MyMainTaskBattleLayer.h"
#include "Classes/battle/PrizeId.h"
#include "Classes/campaign/CheckPointItem.h"
#include "Classes/campaign/CheckpointRules.h"
#include "Classes/campaign/GuanKaFriendAssistLayer.h"
#include "Classes/campaign/SaoDangLayer.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/TableTextFormat.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/TextCut.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/modules/FriendAssistModule.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/modules/TradeModule.h"
#include "cscommon/battle/BattleState.h"
#include "cscommon/table/CheckpointTableUtil.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/TownTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGroup.h"

#include <cstdint>

namespace {

// Checkpoint numbers come from the table; ones the task state cannot hold are never cleared or
// open.
bool inTaskState(int chapter, int section, int star)
{
    // Stars 1 to 3 are the difficulties, and chapter and section must be positive and below the
    // task state sizes. For example, chapter 0 or star 4 is rejected before the player state is
    // consulted.
    return chapter > 0 && chapter < MAINTASK_CHAPTER_NUM && section > 0 && section < MAINTASK_SECTION_NUM &&
           star > 0 && star < 4;
}

// Both cleared and open answer false for anything inTaskState rejects, before the narrowing casts
// to short.
bool cleared(int chapter, int section, int star)
{
    return inTaskState(chapter, section, star) &&
           LogicPlayer::instance().isMainTaskFinish(static_cast<short>(chapter), static_cast<short>(section), star);
}

bool open(int chapter, int section, int star)
{
    return inTaskState(chapter, section, star) &&
           PlayerModule::instance().canChanllengeMainTask(static_cast<short>(chapter), static_cast<short>(section),
                                                          star);
}

// Entry 0 of this list is not a checkpoint row. Callers start at 1 and use the section number as
// the index, so section s is list[s] and row s-1.
std::vector<CheckpointElement> chapterList(int chapter) { return TableUtil::instance()->getChapterCheckpoints(chapter); }

int optional(int row) { return TableUtil::instance()->getOptionalValue(row); }

// The reward ids, coins and experience of a checkpoint at a difficulty.
struct Rewards {
    int ids[4] = {-1, -1, -1, -1};
    int coins = 0;
    int exp = 0;
};

// Difficulties 2 and 3 use their own columns, and any other value, 1 included, uses the first set.
// A reward id of -1 means that slot stays hidden.
Rewards rewardsOf(const CheckpointElement& e, int difficulty)
{
    switch (difficulty) {
    case 2: return {{e.REWARD21, e.REWARD22, e.REWARD23, e.REWARD24}, e.MONEY2, e.EXP2};
    case 3: return {{e.REWARD31, e.REWARD32, e.REWARD33, e.REWARD34}, e.MONEY3, e.EXP3};
    default: return {{e.REWARD11, e.REWARD12, e.REWARD13, e.REWARD14}, e.MONEY1, e.EXP1};
    }
}

} // namespace

SelGuankaDetailLayer* SelGuankaDetailLayer::create(int chapter)
{
    return createNode<SelGuankaDetailLayer>(chapter);
}

std::string SelGuankaDetailLayer::buyTipText(const std::string& format, int price, int bought, int allowed)
{
    // The format is filled with price, bought and allowed, in that order, and the result is cut to
    // MAX_TIP_TEXT characters.
    return cutAtCharacter(formatTableInts(format, {price, bought, allowed}), MAX_TIP_TEXT);
}

bool SelGuankaDetailLayer::init(int chapter)
{
    if (!VeLayer::init())
        return false;
    // Difficulty starts at 1 and the cool-down at zero, so the first challenge or sweep tap is
    // accepted.
    m_nChapter = chapter;
    m_Type = 1;
    m_fCoolDown = 0;
    uiLayer = ve::ui::TouchGroup::create();
    if (!uiLayer)
        return false;
    addChild(uiLayer, 2);
    ScreenLayout layout;
    if (!layout.loadInto(uiLayer, LAYOUT_FILE))
        return false;
    m_pListView = layout.find<ve::ui::ListView>("ListView_8");
    m_pNoPassLabel = layout.find<ve::ui::Label>("Label_no_tongguo");
    m_pPassLabel = layout.find<ve::ui::Label>("Label_tongguo");
    // The reason a difficulty is shut is the game's own addition: a layout without its label
    // shows the list as before, without the reason.
    m_pLockReason = layout.findOptional<ve::ui::Label>("Label_lock_reason");
    m_pCoinLabel = layout.find<ve::ui::Label>("Label_coin_num");
    m_pExpLabel = layout.find<ve::ui::Label>("Label_exp_name");
    m_pBtnJiandan = layout.find<ve::ui::Button>("Button_jiandan");
    m_pBtnPutong = layout.find<ve::ui::Button>("Button_putong");
    m_pBtnJingying = layout.find<ve::ui::Button>("Button_jingying");
    m_pFrame = layout.find<ve::ui::ImageView>("frame_2");
    m_pBottom = layout.find<ve::ui::ImageView>("bottom_6");
    m_pNameLabel = layout.find<ve::ui::Label>("label_guanka_name");
    m_pEffect = layout.find<ve::ui::ImageView>("effect_1");
    m_pPhysicalLabel = layout.find<ve::ui::Label>("physical");
    m_pFightNumLabel = layout.find<ve::ui::Label>("fight_num_current");
    ve::ui::Button* close = layout.find<ve::ui::Button>("Button_close");
    // Four reward slots are pushed in order, reward1..4 with reward_kuang_1..4, matching the four
    // ids in Rewards.
    for (int i = 1; i <= 4; ++i) {
        Litter slot;
        slot.pImage = layout.find<ve::ui::ImageView>(("reward" + std::to_string(i)).c_str());
        slot.pKuang = layout.find<ve::ui::ImageView>(("reward_kuang_" + std::to_string(i)).c_str());
        m_vLitter.push_back(slot);
    }
    // Every required lookup has already run at this point; only the lock reason label may be
    // missing.
    if (!layout.ok())
        return false;
    uiLayer->getRootWidget()->setName(ROOT_NAME);
    m_pListView->setItemMargin(10);
    m_pBtnJiandan->setBrightStyle(ve::ui::BRIGHT_HIGHLIGHT);
    const std::pair<ve::ui::Button*, ve::ui::SEL_TouchEvent> buttons[] = {
        {m_pBtnJiandan, toucheventselector(SelGuankaDetailLayer::menuJiandanEvent)},
        {m_pBtnPutong, toucheventselector(SelGuankaDetailLayer::menuPutongEvent)},
        {m_pBtnJingying, toucheventselector(SelGuankaDetailLayer::menuJingyingEvent)},
        {close, toucheventselector(SelGuankaDetailLayer::menuCloseEvent)},
    };
    for (const auto& b : buttons) {
        b.first->setTouchEnabled(true);
        b.first->addTouchEventListener(this, b.second);
    }
    m_pEffect->setVisible(false);

    m_vCheckpoint = chapterList(chapter);
    // Row j of m_vItem shows checkpoint j+1 of the list. A row that cannot be built aborts init.
    for (size_t i = 1; i < m_vCheckpoint.size(); ++i) {
        CheckPointItem* row = CheckPointItem::create(m_vCheckpoint[i].Id);
        if (!row)
            return false;
        m_vItem.push_back(row);
    }
    // The inner height is one row height per row.
    m_pListView->setInnerContainerSize(
        ve::VeSize(CheckPointItem::WIDTH, CheckPointItem::HEIGHT * static_cast<float>(m_vItem.size())));
    for (size_t j = 0; j < m_vItem.size(); ++j) {
        CheckPointItem* row = m_vItem[j];
        m_pListView->appendItem(row);
        // The whole row selects, not only its picture: its buttons, tested before it, keep theirs.
        row->setTouchEnabled(true);
        // The row index travels in the row's user data, and menuSelectEvent turns it back into
        // section index+1.
        row->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(j)));
        row->addTouchEventListener(this, toucheventselector(SelGuankaDetailLayer::menuSelectEvent));
        row->getChallengeButton()->addTouchEventListener(this,
                                                         toucheventselector(SelGuankaDetailLayer::menuChallengeEvent));
        row->getSweepButton()->addTouchEventListener(this, toucheventselector(SelGuankaDetailLayer::menuSweepEvent));
    }
    // Starts on difficulty 1 with section 0, which selects the last open checkpoint. The assist
    // overlay is then set to its hidden state and one update runs at once.
    selectType(1, 0);
    setshowFriendAssistLayer(false);
    update(0);
    showCurrentGuideStep();
    return true;
}

void SelGuankaDetailLayer::onEnter()
{
    UIBaseGuideLayer::onEnter();
    // The per-frame update and the assist poll every ASSIST_INTERVAL run only while the layer is
    // on screen; onExit stops both.
    scheduleUpdate();
    schedule(schedule_selector(SelGuankaDetailLayer::updateAssistInfo), ASSIST_INTERVAL);
    scrollToSelection();
}

void SelGuankaDetailLayer::onExit()
{
    unscheduleUpdate();
    unschedule(schedule_selector(SelGuankaDetailLayer::updateAssistInfo));
    UIBaseGuideLayer::onExit();
}

void SelGuankaDetailLayer::selectType(int difficulty, int section)
{
    ve::ui::Button* tabs[] = {m_pBtnJiandan, m_pBtnPutong, m_pBtnJingying};
    // An out-of-range difficulty keeps the current tab and type but still refreshes the list.
    if (difficulty >= 1 && difficulty <= 3) {
        m_Type = difficulty;
        for (int i = 0; i < 3; ++i)
            tabs[i]->setBrightStyle(i + 1 == difficulty ? ve::ui::BRIGHT_HIGHLIGHT : ve::ui::BRIGHT_NORMAL);
    }
    refreshCheckPoints(section);
}

void SelGuankaDetailLayer::refreshCheckPoints(int section)
{
    // With section 0, each open checkpoint overwrites the selection, so the last open one in list
    // order wins. For example, with 1 to 3 open and 4 shut, 3 is selected. If none is open, the
    // old selection stays; a nonzero section is taken as given.
    for (size_t i = 1; i < m_vCheckpoint.size(); ++i) {
        const CheckpointElement& e = m_vCheckpoint[i];
        const bool isOpen = open(e.Chapter, e.Section, m_Type);
        m_vItem[i - 1]->setOpen(isOpen);
        if (section == 0 && isOpen)
            m_nSelSection = static_cast<int>(i);
    }
    if (section != 0)
        m_nSelSection = section;
    // The marks change only when the selection names a row; otherwise they stay as they were.
    if (m_nSelSection > 0 && m_nSelSection <= static_cast<int>(m_vItem.size())) {
        for (CheckPointItem* row : m_vItem)
            row->setSelected(false);
        m_vItem[static_cast<size_t>(m_nSelSection - 1)]->setSelected(true);
    }
    scrollToSelection();
    showCheckPointmessage();
}

void SelGuankaDetailLayer::scrollToSelection()
{
    // The view is refreshed before the jump so the percentage applies to the current content. The
    // count passed leaves out entry 0.
    m_pListView->refreshView();
    m_pListView->jumpToPercentVertical(
        checkpointrules::scrollPercent(m_nSelSection, static_cast<int>(m_vCheckpoint.size()) - 1));
}

SelGuankaDetailLayer::FightCount SelGuankaDetailLayer::fightCount() const
{
    // Normal and elite combine two optional table rows with the player's copy fight times for this
    // section (false for normal, true for elite). Easy uses row 1, nothing used, and
    // EASY_FIGHT_LIMIT.
    PlayerModule& pm = PlayerModule::instance();
    switch (m_Type) {
    case 2: return {optional(3), pm.getCopyFightTimes(m_nChapter, m_nSelSection, false), optional(2)};
    case 3: return {optional(5), pm.getCopyFightTimes(m_nChapter, m_nSelSection, true), optional(4)};
    default: return {optional(1), 0, EASY_FIGHT_LIMIT};
    }
}

void SelGuankaDetailLayer::showCheckPointmessage()
{
    // The list is read again from the table. A selection outside 1..size-1 leaves the panel
    // untouched.
    const std::vector<CheckpointElement> list = chapterList(m_nChapter);
    if (m_nSelSection < 1 || m_nSelSection >= static_cast<int>(list.size()))
        return;
    const CheckpointElement& e = list[static_cast<size_t>(m_nSelSection)];
    const FightCount count = fightCount();
    // Easy shows a no-limit text. The others show remaining over limit, so a limit of 3 with 1
    // used gives 2/3.
    if (m_Type == 1)
        m_pFightNumLabel->setText(UITextTableUtil::instance()->getText("bu_xian_ci_shu"));
    else
        m_pFightNumLabel->setText(std::to_string(count.limit - count.used) + "/" + std::to_string(count.limit));
    m_pPhysicalLabel->setText(std::to_string(count.cost));
    const bool done = cleared(e.Chapter, e.Section, m_Type);
    m_pNoPassLabel->setVisible(!done);
    m_pPassLabel->setVisible(done);
    // Only when the layout has the label: a shut checkpoint shows the reason from the rules, and
    // an open one clears the text.
    if (m_pLockReason) {
        const bool locked = !open(e.Chapter, e.Section, m_Type);
        m_pLockReason->setVisible(locked);
        m_pLockReason->setText(locked ? checkpointrules::lockReason(e.Chapter, e.Section, m_Type) : std::string());
    }
    const Rewards rewards = rewardsOf(e, m_Type);
    // Slot k shows reward id k, and -1 hides the slot. An id with no picture keeps the slot
    // visible with whatever texture it already had.
    for (size_t k = 0; k < m_vLitter.size(); ++k) {
        const int id = rewards.ids[k];
        ve::ui::ImageView* image = m_vLitter[k].pImage;
        if (id == -1) {
            image->setVisible(false);
            continue;
        }
        image->setVisible(true);
        const std::string picture = prizePicture(id);
        if (!picture.empty())
            image->loadTexture(picture.c_str());
    }
    m_pNameLabel->setText(e.NAME);
    m_pCoinLabel->setText("x" + std::to_string(rewards.coins));
    m_pExpLabel->setText("+" + std::to_string(rewards.exp));
}

void SelGuankaDetailLayer::setshowFriendAssistLayer(bool show)
{
    // Hiding re-enables the frame, shows the bottom and hides the effect. Showing disables the
    // frame, adds the enemy preview and particles to the assist layer when the checkpoint is valid
    // and that layer exists, then shows the effect in place of the bottom.
    if (!show) {
        m_pFrame->setEnabled(true);
        m_pEffect->setVisible(false);
        m_pBottom->setVisible(true);
        return;
    }
    m_pFrame->setEnabled(false);
    const CheckpointElement e = TableUtil::instance()->getCheckpoint(m_nChapter, m_nSelSection);
    if (e.isValidate() && m_pFriendAssistLayer) {
        // A preview of the checkpoint's first enemy on the assistance screen.
        for (int monsterId : CheckpointTableUtil::instance()->getMonsterGroup(e, m_Type)) {
            if (monsterId < 1)
                continue;
            const MonsterElement monster = MonsterTable::instance()->getMonsterElement(monsterId);
            const ModelElement model = ModelTable::instance()->getModelElement(monster.MODEL);
            if (monster.isValidate() && model.isValidate() && !model.MODEL.empty()) {
                auto* armatures = ve::extension::VeArmatureDataManager::instance();
                // The armature file is added before its data is requested, and a figure is created
                // only once that data is loaded.
                armatures->addArmatureFile(("char/" + model.MODEL + ".ExportJson").c_str());
                if (armatures->getArmatureData(model.MODEL.c_str())) {
                    if (ve::extension::VeArmature* figure = ve::extension::VeArmature::create(model.MODEL.c_str())) {
                        figure->getAnimation()->playWithIndex(0);
                        figure->setPosition(ve::VePoint(215, 95));
                        m_pFriendAssistLayer->addChild(figure, 4);
                    }
                }
            }
            break;
        }
        if (ve::VeParticleSystemQuad* glow = ve::VeParticleSystemQuad::create(PREVIEW_PARTICLES)) {
            glow->setPosition(ve::VePoint(220, 140));
            m_pFriendAssistLayer->addChild(glow, 5);
            glow->resetSystem();
        }
    }
    m_pEffect->setVisible(true);
    m_pBottom->setVisible(false);
}

void SelGuankaDetailLayer::update(float dt)
{
    // A closed battle takes priority this frame. backFromBattle replaces this screen, so update
    // returns at once without touching anything else.
    if (m_pBattleLayer && m_pBattleLayer->isClosed()) {
        backFromBattle();
        return;
    }
    if (m_pFriendAssistLayer) {
        const int state = m_pFriendAssistLayer->getState();
        // CLOSED only removes the assist layer and restores the list view.
        if (state == GuanKaFriendAssistLayer::CLOSED) {
            m_pFriendAssistLayer->removeFromParent();
            m_pFriendAssistLayer = nullptr;
            setshowFriendAssistLayer(false);
        } else if (state == GuanKaFriendAssistLayer::GO_TO_BATTLE) {
            // Everything needed is read from the assist layer before it is removed, because the
            // pointer is cleared right after.
            const std::vector<PBPlayerServantCoreWraper> servants = m_pFriendAssistLayer->getBattleServants();
            const std::vector<CheckpointElement> list = chapterList(m_nChapter);
            const PBPlayerSummaryInfoWraper info = m_pFriendAssistLayer->getAssistFriendInfo();
            const bool isFriend = m_pFriendAssistLayer->isFriendAssist();
            m_pFriendAssistLayer->removeFromParent();
            m_pFriendAssistLayer = nullptr;
            if (m_nSelSection >= 1 && m_nSelSection < static_cast<int>(list.size())) {
                const CheckpointElement& e = list[static_cast<size_t>(m_nSelSection)];
                // Whether the checkpoint was already cleared before this battle is kept for
                // backFromBattle's choice of where to go next.
                m_bFinishedBefore = cleared(m_nChapter, m_nSelSection, m_Type);
                startBattle(makePVEState(LogicPlayer::instance().getActiveBattleRuneIds(), servants, e.Chapter,
                                         e.Section, m_Type),
                            info, isFriend);
            }
            // m_pBattleLayer is still null when the selection was out of range or the battle layer
            // could not be built, so the failure is logged and the list is shown again.
            if (!m_pBattleLayer) {
                GAME_LOG("checkpoint %d-%d: the battle could not start", m_nChapter, m_nSelSection);
                setshowFriendAssistLayer(false);
            }
        }
    }
    // An existing result layer with the sweep finished is removed and the panel refreshed. A sweep
    // in progress without a result polls for the prize each frame, and a result layer that cannot
    // be built ends the sweep.
    if (!m_bSweeping && m_pSaoDangLayer) {
        m_pSaoDangLayer->removeFromParent();
        m_pSaoDangLayer = nullptr;
        showCheckPointmessage();
    } else if (m_bSweeping && !m_pSaoDangLayer) {
        PBBattlePrizeWraper prize;
        if (PlayerModule::instance().popMainTaskPrize(prize)) {
            m_pSaoDangLayer = SaoDangLayer::create(this, prize);
            if (m_pSaoDangLayer)
                addChild(m_pSaoDangLayer, Z_POPUP);
            else
                m_bSweeping = false;
        }
    }
    // The cool-down counts down every frame and may go negative; the buttons only check that it is
    // not positive.
    m_fCoolDown -= dt;
}

void SelGuankaDetailLayer::startBattle(BattleState state, const PBPlayerSummaryInfoWraper& info, bool isFriend)
{
    // Any previous battle layer is removed first. The assist choice is reported only after the new
    // battle layer exists.
    if (m_pBattleLayer) {
        m_pBattleLayer->removeFromParent();
        m_pBattleLayer = nullptr;
    }
    MyMainTaskBattleLayer* host = MyMainTaskBattleLayer::create(std::move(state), info, isFriend);
    if (!host)
        return;
    FriendAssistModule::instance().requestChooseAssistFriend(info.getPlayerId());
    // This layer moves by (-1024, -614) and the battle, as its child, by the opposite amount, so
    // the two offsets cancel for the battle while the list moves away.
    setPosition(ve::VePoint(-1024, -614));
    m_pBattleLayer = host;
    addChild(host, Z_BATTLE);
    host->setPosition(ve::VePoint(1024, 614));
}

void SelGuankaDetailLayer::openList(int chapter, int difficulty, int section)
{
    // Replaces the active screen with a new list at the given chapter, difficulty and section.
    GameMainScene::switchActiveLayer(screens::SelGuankaDetailLayer.create(chapter, difficulty, section), true);
}

void SelGuankaDetailLayer::backFromBattle()
{
    // afterBattle picks the next chapter, difficulty and section from the clear state before the
    // battle, the town count and the rule callbacks.
    m_pBattleLayer->removeFromParent();
    m_pBattleLayer = nullptr;
    const int towns = static_cast<int>(TownTable::instance()->getAllTownElement().size());
    const checkpointrules::Destination next = checkpointrules::afterBattle(
        m_bFinishedBefore, m_nChapter, m_Type, m_nSelSection, towns, chapterList, cleared, open);
    // The new list replaces this one; nothing of this screen is touched afterwards.
    openList(next.chapter, next.difficulty, next.section);
}

void SelGuankaDetailLayer::updateAssistInfo(float)
{
    // Polls only after a challenge. With no request sent, the assist screen opens at once with an
    // empty map.
    if (!m_bWaitAssist)
        return;
    if (m_vAssistRequest.empty()) {
        m_bWaitAssist = false;
        m_pFriendAssistLayer = GuanKaFriendAssistLayer::create(m_mapAssistInfo);
        if (!m_pFriendAssistLayer)
            return;
        addChild(m_pFriendAssistLayer, 6);
        setshowFriendAssistLayer(true);
        return;
    }
    // One queued answer is taken per tick. A player id of -1 is ignored, and a repeated id
    // overwrites its earlier entry.
    const PBPlayerSummaryInfoWraper answer = FriendAssistModule::instance().popAssistInfo();
    if (answer.getPlayerId() != -1)
        m_mapAssistInfo[answer.getPlayerId()] = answer;
    // With fewer summaries than requests, waiting continues while this tick got an answer or any
    // sent sequence is still outstanding. For example, 3 requests, 2 answers and nothing waiting
    // opens the screen with 2 friends.
    if (m_mapAssistInfo.size() < m_vAssistRequest.size()) {
        // Every request answered by the server and nothing more queued: a friend the server
        // had no summary for must not hold the challenge back.
        bool pending = answer.getPlayerId() != -1;
        for (unsigned short seq : m_vAssistSeq)
            pending = pending || WaitRequestLayer::isWaiting(seq);
        if (pending)
            return;
        GAME_LOG("assist summaries: %zu of %zu friends answered", m_mapAssistInfo.size(), m_vAssistRequest.size());
    }
    // Any assist layer already present is replaced by one built from the full map.
    if (m_pFriendAssistLayer) {
        m_pFriendAssistLayer->removeFromParent();
        m_pFriendAssistLayer = nullptr;
    }
    // Clearing the flag and the requests stops polling until the next challenge.
    m_bWaitAssist = false;
    m_vAssistRequest.clear();
    m_pFriendAssistLayer = GuanKaFriendAssistLayer::create(m_mapAssistInfo);
    if (!m_pFriendAssistLayer)
        return;
    addChild(m_pFriendAssistLayer, Z_ASSIST);
    setshowFriendAssistLayer(true);
}

// Each tab reselects with section 0, so the last open checkpoint at that difficulty becomes the
// selection.
void SelGuankaDetailLayer::menuJiandanEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        selectType(1, 0);
}

void SelGuankaDetailLayer::menuPutongEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        selectType(2, 0);
}

void SelGuankaDetailLayer::menuJingyingEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        selectType(3, 0);
}

void SelGuankaDetailLayer::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // The guide step is told before the screen switches to the chapter map.
    onGuideWidgetTouched();
    GameMainScene::switchActiveLayer(screens::SelGuankaLayer.create(), true);
}

void SelGuankaDetailLayer::menuSelectEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    auto* touched = dynamic_cast<ve::ui::Widget*>(sender);
    if (!touched)
        return;
    // The row index comes from user data, and an index outside the rows is ignored. Row j selects
    // section j+1.
    const int row = static_cast<int>(reinterpret_cast<intptr_t>(touched->getUserData()));
    if (row < 0 || row >= static_cast<int>(m_vItem.size()))
        return;
    m_nSelSection = row + 1;
    for (CheckPointItem* item : m_vItem)
        item->setSelected(false);
    m_vItem[static_cast<size_t>(row)]->setSelected(true);
    showCheckPointmessage();
}

void SelGuankaDetailLayer::showActiveTip(const char* key)
{
    // The tip goes on the active layer when there is one, otherwise on this layer, at
    // Z_ACTIVE_TIP. onTipClosed does nothing with the answer.
    UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, UITextTableUtil::instance()->getText(key),
                                            CallbackListener(this, &SelGuankaDetailLayer::onTipClosed));
    ve::VeLayer* active = GameMainScene::getActiveLayer();
    if (tip)
        (active ? static_cast<ve::VeNode*>(active) : this)->addChild(tip, Z_ACTIVE_TIP);
}

void SelGuankaDetailLayer::menuChallengeEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Taps during the cool-down are ignored, and the cool-down restarts even when a check below
    // refuses.
    if (type != ve::ui::TOUCH_EVENT_ENDED || m_fCoolDown > 0)
        return;
    onGuideWidgetTouched();
    m_fCoolDown = COOL_DOWN;
    // Checks run in order: the checkpoint is open, physical covers the cost, then fights remain,
    // and if not the buy tip is shown.
    if (!open(m_nChapter, m_nSelSection, m_Type))
        return;
    const FightCount count = fightCount();
    const LogicPlayer& player = LogicPlayer::instance();
    if (player.getBasePhysical() < count.cost) {
        showActiveTip("nin_de_ti_li_bu_zu");
        return;
    }
    if (count.used >= count.limit) {
        showBuyTip();
        return;
    }
    // Earlier requests and answers are discarded. Only friends picked by assistRequests whose
    // request was actually sent are counted, and their sequence numbers let updateAssistInfo tell
    // when the server has answered.
    m_vAssistRequest.clear();
    m_mapAssistInfo.clear();
    std::vector<PBFriendDataWraper> friends;
    for (int i = 0; i < LogicPlayer::sizeFriendPack(); ++i)
        friends.push_back(player.getFriendPack(i));
    m_vAssistSeq.clear();
    for (int64_t id : checkpointrules::assistRequests(friends)) {
        const SendResult sent = FriendAssistModule::instance().requestFriendAssistInfo(id);
        if (!sent.sent)
            continue;
        m_vAssistRequest.push_back(id);
        m_vAssistSeq.push_back(sent.seq);
    }
    // Setting the flag hands over to updateAssistInfo on its next tick, even when no request was
    // sent.
    m_bWaitAssist = true;
}

void SelGuankaDetailLayer::showBuyTip()
{
    const LogicPlayer& player = LogicPlayer::instance();
    int bought = 0;
    int allowed = 0;
    // Easy has no purchases, so bought and allowed stay 0. For normal and elite, VIP table row 8
    // or 9 at the player's VIP level gives the allowance, with negative values clamped to 0.
    if (m_Type == 2 || m_Type == 3) {
        bought = m_Type == 2 ? player.getDayLimitBuyNormalCopyTimes() : player.getDayLimitBuyEliteCopyTimes();
        allowed = TableUtil::instance()->getVipValue(m_Type == 2 ? 8 : 9, player.getVipLevel());
        if (allowed < 0)
            allowed = 0;
    }
    // The same price both picks the count text and fills it.
    const int price = optional(FIGHT_PRICE_OPTION);
    const std::string text = buyTipText(
        UITextTableUtil::instance()->getCountText("gou_mai_guan_qia_tiao_zhan_ci_shu", price), price, bought, allowed);
    UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM_CANCEL, text,
                                            CallbackListener(this, &SelGuankaDetailLayer::callbackBuyTip));
    if (tip)
        addChild(tip, Z_POPUP);
}

void SelGuankaDetailLayer::menuSweepEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED || m_fCoolDown > 0)
        return;
    onGuideWidgetTouched();
    m_fCoolDown = COOL_DOWN;
    // Uses the same cool-down rule as challenge. The checks then run in order: valid checkpoint
    // numbers, physical, cleared at this difficulty, fights left.
    if (!inTaskState(m_nChapter, m_nSelSection, m_Type))
        return;
    const FightCount count = fightCount();
    if (LogicPlayer::instance().getBasePhysical() < count.cost) {
        showActiveTip("nin_de_ti_li_bu_zu");
        return;
    }
    if (!cleared(m_nChapter, m_nSelSection, m_Type)) {
        showActiveTip("xu_yao_quan_bu_tong_guan_cai_ke_yi_sao_dang");
        return;
    }
    if (count.used >= count.limit) {
        showBuyTip();
        return;
    }
    PlayerModule::instance().requestMainTaskSweep(static_cast<short>(m_nChapter), static_cast<short>(m_nSelSection),
                                                  m_Type, -1);
    // update waits for the prize while this flag is set.
    m_bSweeping = true;
}

void SelGuankaDetailLayer::onTipClosed(ve::VeObject*) {}

void SelGuankaDetailLayer::callbackBuyTip(ve::VeObject* sender)
{
    auto* tip = dynamic_cast<UITipLayer*>(sender);
    // Only a confirmed purchase at normal or elite goes ahead. With too few diamonds, the diamond
    // shop is offered instead.
    if (!tip || tip->getResult() != UITipLayer::RESULT_CONFIRM || (m_Type != 2 && m_Type != 3))
        return;
    if (LogicPlayer::instance().getMoneyDiamond() < optional(FIGHT_PRICE_OPTION)) {
        UITipLayer* question =
            UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM,
                                  UITextTableUtil::instance()->getText("zuan_shi_bu_zu_shi_fou_gou_mai_zuan_shi"),
                                  CallbackListener(this, &SelGuankaDetailLayer::callbackBuyDiamond));
        if (question)
            addChild(question, Z_POPUP);
        return;
    }
    // The item is 9 for normal and 10 for elite, and the checkpoint is sent as
    // chapter*100+section, so chapter 3, section 7 gives 307.
    TradeModule::instance().buyItem(static_cast<short>(m_Type == 2 ? 9 : 10), m_nChapter * 100 + m_nSelSection);
}

void SelGuankaDetailLayer::callbackBuyDiamond(ve::VeObject* sender)
{
    auto* tip = dynamic_cast<UITipLayer*>(sender);
    // Only a confirmed answer opens the diamond shop above this screen.
    if (!tip || tip->getResult() != UITipLayer::RESULT_CONFIRM)
        return;
    if (ve::VeLayer* shop = screens::BuyDiamondLayer.create())
        addChild(shop, Z_POPUP);
}
