/*
 * Shows the training hall's slots side by side in a scroll view, building one panel per slot from
 * its synced record: a hero in training, an idle slot, a level-locked slot, or a slot for sale. A
 * per-frame update counts each training slot down against server time and lights its button.
 * Opening a slot and checking a result both send a request, keep its sequence number and poll
 * WaitRequestLayer until the server answers, then read the synced player state. The per-slot
 * vectors are indexed by slot and must be sized before the slots are built. Popups go into a
 * retained group that is attached the first time it is needed.
 */
#include "Classes/training/HeroSkillTrain.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/TableTextFormat.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/heroes/ServantSlots.h"
#include "Classes/modules/TrainModule.h"
#include "Classes/training/SelSkillHero.h"
#include "Classes/training/TrainingLook.h"
#include "Classes/training/TrainingRules.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/ServantUtil.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/TrainTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

namespace {

using training::kSlotCount;

// Text comes from the UI text table by key; callers treat an empty result as a missing entry.
std::string text(const char* key) { return UITextTableUtil::instance()->getText(key); }

// The text that goes with a count: one diamond reads in the singular.
std::string countText(const char* key, int count) { return UITextTableUtil::instance()->getCountText(key, count); }

bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }

// Every public lookup by slot goes through this check before indexing the per-slot vectors.
bool validSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

// Converts only after validation; callers pass slots that have already been checked or that come
// from a loop bound.
size_t at(int slot) { return static_cast<size_t>(slot); }

void placeAt(ve::ui::Widget* panel, const training::PanelPlace& place)
{
    panel->setPosition(ve::VePoint(place.x, place.y));
}

// The price is read from the table on each call, so the question text and the diamond check both
// use the table's current value.
int earlyFinishPrice() { return TableUtil::instance()->getOptionalValue(HeroSkillTrain::EARLY_FINISH_PRICE_ROW); }

} // namespace

HeroSkillTrain* HeroSkillTrain::create() { return createNode<HeroSkillTrain>(); }

// Releases the retain taken in init, which keeps the popup group alive even while it is not yet in
// the tree.
HeroSkillTrain::~HeroSkillTrain() { VE_SAFE_RELEASE(m_pPopupGroup); }

bool HeroSkillTrain::init()
{
    if (!VeLayer::init())
        return false;
    m_pTouchGroup = ve::ui::TouchGroup::create();
    if (!m_pTouchGroup)
        return false;
    addChild(m_pTouchGroup);
    ScreenLayout layout;
    if (!layout.loadInto(m_pTouchGroup, LAYOUT_FILE))
        return false;
    m_pRootWidget = layout.root();
    m_pScrollView = layout.find<ve::ui::ScrollView>("myscrollview");
    auto* close = layout.find<ve::ui::Button>("closebtn");
    auto* upLevel = layout.find<ve::ui::ImageView>("shengji");
    auto* forget = layout.find<ve::ui::ImageView>("yiwang");
    if (!layout.ok())
        return false;

    // Every per-slot vector gets kSlotCount entries before initTrainSlots runs, because buildSlot
    // writes into them by slot index.
    m_vTimeText.assign(kSlotCount, std::string());
    m_vTimeLabel.assign(kSlotCount, nullptr);
    m_vTrainButton.assign(kSlotCount, nullptr);
    m_vOpenButton.assign(kSlotCount, nullptr);
    m_vSlotPanel.assign(kSlotCount, nullptr);
    m_vServantIndex.assign(kSlotCount, -1);
    m_vSlotSkills.assign(kSlotCount, std::vector<int>());
    m_vIsTraining.assign(kSlotCount, false);
    m_vElapsed.assign(kSlotCount, 0.0f);
    m_pResultTip = nullptr;

    if (!initTrainSlots())
        return false;
    close->addTouchEventListener(this, toucheventselector(HeroSkillTrain::menuEventClose));
    for (ve::ui::ImageView* tab : {upLevel, forget})
        tab->setTouchEnabled(true);
    upLevel->addTouchEventListener(this, toucheventselector(HeroSkillTrain::menuEventUpLevel));
    forget->addTouchEventListener(this, toucheventselector(HeroSkillTrain::menuEventForget));

    m_pPopupGroup = ve::ui::TouchGroup::create();
    if (!m_pPopupGroup)
        return false;
    // Retained because the group is attached only on the first popupRoot call; until then nothing
    // else holds it.
    m_pPopupGroup->retain();
    ScreenLayout wait;
    if (!wait.load(PURCHASE_WAIT))
        return false;
    m_pPurchaseWait = wait.root();
    // The wait overlay starts hidden and disabled until showPurchaseWait shows it.
    m_pPopupGroup->getRootWidget()->addChild(m_pPurchaseWait, 10000);
    m_pPurchaseWait->setEnabled(false);
    m_pPurchaseWait->setVisible(false);
    // The armature file is registered before the "loading" armature is created; if creation still
    // fails, the wait panel shows without the animation.
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(WaitRequestLayer::ARMATURE_FILE);
    if (ve::extension::VeArmature* loading = ve::extension::VeArmature::create("loading")) {
        loading->getAnimation()->playWithIndex(0);
        loading->setVisible(true);
        loading->setPosition(ve::VePoint(512, 307));
        m_pPurchaseWait->addNode(loading, 10000);
    }
    return true;
}

bool HeroSkillTrain::initTrainSlots()
{
    // The inner container is set before any panel is added, sized for the panels that
    // builtPanelPlace positions.
    m_pScrollView->setInnerContainerSize(ve::VeSize(1640, 485));
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!buildSlot(slot))
            return false;
    }
    // Clocks start at zero, so each training slot's button stays dark for its first second on
    // screen.
    for (float& clock : m_vElapsed)
        clock = 0.0f;
    schedule(schedule_selector(HeroSkillTrain::updateTrainTime));
    return true;
}

bool HeroSkillTrain::buildSlot(int slot)
{
    const PBTrainSlotWraper record = LogicPlayer::instance().getTrain(slot);
    const TrainElement row = TrainTable::instance()->getTrainElement(slot);
    const int servant = record.getTrainServantIndex();
    const bool open = record.getIsOpened() != 0;
    // The record's hero is data: a slot naming no hero of the pack trains nobody and is shown
    // idle or locked, as the record says; it offers no countdown and no early finish.
    const bool hero = servantSlotHoldsHero(servant);
    if (servant != -1 && !hero)
        GAME_LOG("training slot %d names servant slot %d, which holds no hero; shown %s", slot, servant,
                 open ? "idle" : "locked");
    // A slot counts as training only if it is open and names a hero of the pack; an open slot
    // naming no hero is shown idle.
    const bool training = open && hero;
    // Example: slot 3 closed loads FOR_SALE_PANEL, slot 1 closed loads LEVEL_LOCKED_PANEL, slot 0
    // closed loads IDLE_PANEL, and any open slot with a hero loads TRAINING_PANEL.
    const char* file = training          ? TRAINING_PANEL
                       : open || slot == 0 ? IDLE_PANEL
                       : slot == 1       ? LEVEL_LOCKED_PANEL
                                         : FOR_SALE_PANEL;
    ScreenLayout layout;
    if (!layout.load(file))
        return false;
    ve::ui::Widget* panel = layout.root();
    ve::ui::Label* first = nullptr;
    ve::ui::Label* second = nullptr;
    ve::ui::Button* openButton = nullptr;
    // Only the locked and for-sale panels carry the two labels, and only the for-sale one has an
    // open button; they are checked before the panel is placed.
    if (!open && slot != 0) {
        first = layout.find<ve::ui::Label>("Label_30_0_2_0");
        second = layout.find<ve::ui::Label>("Label_30_0_2");
        if (slot != 1)
            openButton = layout.find<ve::ui::Button>("openbtn");
        if (!layout.ok())
            return false;
    }
    placeAt(panel, training::builtPanelPlace(slot, training));
    m_pScrollView->addChild(panel);
    m_vSlotPanel[at(slot)] = panel;
    // -1 marks a slot with no hero in training; updateSlotTime and checkTrainResult then skip it.
    m_vServantIndex[at(slot)] = training ? servant : -1;

    if (training)
        return initHeroUI(slot, layout, servant, panel);
    if (open) {
        panel->setTouchEnabled(true);
        // The tag is slot + 1 and menuEventIdleSlot subtracts the 1 again.
        panel->setTag(slot + 1);
        panel->addTouchEventListener(this, toucheventselector(HeroSkillTrain::menuEventIdleSlot));
        return true;
    }
    // The open and closed cases of slot 0 both get the idle layout, but only an open slot gets a
    // touch handler.
    if (slot == 0)
        return true;   // a closed first slot shows an empty panel that does nothing
    const std::string chance = std::to_string(training::graspPercent(row.GRASP)) + "%" + text("ling_wu_ji_neng");
    second->setText(chance);
    if (slot == 1) {
        first->setText(training::unlockLevelText(text("ji_kai_qi"), row.RANK));
        return true;
    }
    // Prices are stored at slot - 2, so slots 2, 3 and 4 use entries 0, 1 and 2; menuEventOpenSlot
    // and openSlot read them with the same offset.
    m_nOpenPrice[at(slot - 2)] = row.PRICE;
    first->setText(std::to_string(row.PRICE) + countText("zuan_shi_kai_qi", row.PRICE));
    m_vOpenButton[at(slot)] = openButton;
    openButton->setTag(slot);
    openButton->addTouchEventListener(this, toucheventselector(HeroSkillTrain::menuEventOpenSlot));
    return true;
}

bool HeroSkillTrain::initHeroUI(int slot, ScreenLayout& layout, int packIndex, ve::ui::Widget* panel)
{
    auto* name = layout.find<ve::ui::Label>("namelabel");
    auto* level = layout.find<ve::ui::Label>("levelnum");
    auto* time = layout.find<ve::ui::Label>("time");
    auto* chance = layout.find<ve::ui::Label>("gailv");
    auto* exp = layout.find<ve::ui::Label>("exp");
    auto* tone = layout.find<ve::ui::ImageView>("toneimage");
    auto* stone = layout.find<ve::ui::ImageView>("stoneimage");
    auto* button = layout.find<ve::ui::Button>("surebtn");
    auto* bar = layout.find<ve::ui::LoadingBar>("progressbar");
    std::vector<ve::ui::ImageView*> icons;
    for (int i = 1; i <= 5; ++i)
        icons.push_back(layout.find<ve::ui::ImageView>(("skill" + std::to_string(i)).c_str()));
    if (!layout.ok())
        return false;

    const LogicPlayer& player = LogicPlayer::instance();
    const LogicServant servant = player.getLogicServant(packIndex);
    const PBPlayerServantCoreWraper core = player.getServantPack(packIndex);
    const HeroElement hero = HeroTable::instance()->getHeroElement(core.getIdType());
    const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
    if (ve::extension::VeArmature* figure = training::createFigure(model.isValidate() ? model.MODEL : std::string())) {
        figure->setPosition(ve::VePoint(154, 250));
        figure->setScale(0.7f);
        panel->addNode(figure, 2);
    }
    name->setText(model.isValidate() ? model.NAME : std::string());
    if (ve::ui::ImageView* frame = ve::ui::ImageView::create()) {
        frame->loadTexture("gameui/kuang.png");
        frame->setPosition(ve::VePoint(159, 250));
        panel->addChild(frame, 2);
    }
    training::loadImage(tone, training::gradeIcon(servant.getGrade()));
    training::loadImage(stone, training::stoneJewel(servant.getStone()));
    level->setText(training::levelText(core.getLevel()));
    bar->setPercent(training::percentOf(core.getCurLevelExp(), getServantLevelExp(core.getIdType(), core.getLevel())));

    // The skills the hero had when the training started are the base of the result. After a
    // restart the client did not see the start: the base stays unknown and the panel shows
    // the hero's skills as they are now.
    const std::vector<int> base = TrainModule::instance().getTrainSlotSkills(slot);
    // The base is used only if it has exactly kSkillCount entries; otherwise m_vSlotSkills stays
    // empty and checkTrainResult compares against an empty base.
    const bool known = base.size() == static_cast<size_t>(training::kSkillCount);
    m_vSlotSkills[at(slot)] = known ? base : std::vector<int>();
    const std::vector<int> shown = known ? base : training::sixSkills(servant.getSkillIds());
    // Position 0 is skipped and icon i - 1 shows position i; an id with no icon file leaves that
    // icon as the layout has it.
    for (size_t i = 1; i < shown.size() && i <= icons.size(); ++i) {
        const std::string icon = training::skillIcon(shown[i]);
        if (icon.empty())
            continue;
        icons[i - 1]->loadTexture(icon.c_str());
        icons[i - 1]->setScale(0.25f);
    }
    m_vTimeLabel[at(slot)] = time;
    const TrainElement row = TrainTable::instance()->getTrainElement(slot);
    chance->setText(std::to_string(training::graspPercent(row.GRASP)) + "%");
    exp->setText(std::to_string(row.EXP));
    button->setTag(slot);
    button->addTouchEventListener(this, toucheventselector(HeroSkillTrain::menuEventTrainSlot));
    // The button starts dark and untouchable; updateSlotTime lights it once the slot's clock
    // passes one second or the countdown reaches zero.
    button->setTouchEnabled(false);
    button->setBright(false);
    m_vTrainButton[at(slot)] = button;
    return true;
}

void HeroSkillTrain::updateTrainTime(float dt)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // All slots' clocks advance together by the frame time, including slots with no hero,
        // which updateSlotTime then skips.
        m_vElapsed[at(slot)] += dt;
        updateSlotTime(slot, m_vElapsed[at(slot)]);
    }
}

void HeroSkillTrain::updateSlotTime(int slot, float elapsed)
{
    ve::ui::Button* button = m_vTrainButton[at(slot)];
    // A slot with no button or no hero is skipped; addIdlePanel clears both, so a slot stops
    // updating once its result has been taken.
    if (!button || m_vServantIndex[at(slot)] < 0)
        return;
    const PBTrainSlotWraper record = LogicPlayer::instance().getTrain(slot);
    // The synced record is checked too, so a slot the server now reports closed or empty keeps its
    // last text and button state.
    if (record.getIsOpened() == 0 || record.getTrainServantIndex() < 0)
        return;
    // After one second the button is usable even while training goes on; a press then offers the
    // early finish instead of the result.
    if (elapsed > 1.0f) {
        button->setTouchEnabled(true);
        button->setBright(true);
    }
    // Remaining seconds are end time minus server time, clamped to int. Example: end 1000 and
    // server 940 give 60, so the slot still counts as training; at 1000 or later it does not, and
    // the button lights.
    const int remaining = LogicPlayer::clampToInt(record.getEndTime() - LogicPlayer::instance().getServerTime());
    m_vTimeText[at(slot)] = training::formatCountdown(remaining);
    // menuEventTrainSlot reads this flag to choose between asking for the result and offering the
    // early finish.
    m_vIsTraining[at(slot)] = remaining > 0;
    if (remaining <= 0) {
        button->setTouchEnabled(true);
        button->setBright(true);
    }
    if (ve::ui::Label* label = m_vTimeLabel[at(slot)])
        label->setText(m_vTimeText[at(slot)]);
}

// --- slots for sale -----------------------------------------------------------------------------

void HeroSkillTrain::menuEventOpenSlot(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    const int slot = static_cast<ve::ui::Widget*>(sender)->getTag();
    // Only slots 2 to 4 have an open price, so any other tag is ignored.
    if (slot < 2 || slot > 4)
        return;
    const int price = m_nOpenPrice[at(slot - 2)];
    // The balance is checked before asking, so a player who cannot pay sees the shortage notice
    // instead of the question.
    if (LogicPlayer::instance().getMoneyDiamond() < price) {
        showNoDiamondTip();
        return;
    }
    // Diamonds are bought with money: the price is asked before any is spent. The question is
    // the game's own; a text table without it opens the slot at the press, unasked.
    m_nOpenSlot = slot;
    const std::string question = countText("shi_fou_hua_fei_zuan_shi_kai_qi", price);
    if (question.empty()) {
        openSlot();
        return;
    }
    askTip(UITipLayer::BUTTONS_CONFIRM_CANCEL, formatTableInts(question, {price}), &HeroSkillTrain::onOpenSlotTip);
}

void HeroSkillTrain::onOpenSlotTip(ve::VeObject* sender)
{
    auto* tip = static_cast<UITipLayer*>(sender);
    // Only a confirm opens the slot; any other answer leaves the offer as it is.
    if (tip->getResult() == UITipLayer::RESULT_CONFIRM)
        openSlot();
}

void HeroSkillTrain::openSlot()
{
    const int slot = m_nOpenSlot;
    if (slot < 2 || slot > 4)
        return;
    // Diamonds are checked again, because the balance can change between the question and the
    // confirm.
    if (LogicPlayer::instance().getMoneyDiamond() < m_nOpenPrice[at(slot - 2)]) {
        showNoDiamondTip();
        return;
    }
    const SendResult sent = TrainModule::instance().requestOpenTrainSlot(slot);
    // If the request was not sent, the button stays lit and no poll starts.
    if (!sent.sent)
        return;
    m_nOpenSeq = sent.seq;
    // The button is darkened so that a second request cannot be sent while this one is waiting.
    if (ve::ui::Button* button = m_vOpenButton[at(slot)]) {
        button->setTouchEnabled(false);
        button->setBright(false);
    }
    schedule(schedule_selector(HeroSkillTrain::checkOpenSlot), OPEN_CHECK_INTERVAL);
}

void HeroSkillTrain::checkOpenSlot(float)
{
    // While the request is still waiting, the poll stays scheduled and is tried again at the next
    // interval.
    if (WaitRequestLayer::isWaiting(m_nOpenSeq))
        return;
    unschedule(schedule_selector(HeroSkillTrain::checkOpenSlot));
    const int slot = m_nOpenSlot;
    // The acknowledgement only says the server has answered: the slot is shown idle when the
    // synced record says it is open, and a refusal leaves the offer as it was.
    const PBTrainSlotWraper record = LogicPlayer::instance().getTrain(slot);
    // Only a record that is open and names no hero counts as newly opened; any other state is
    // taken as a refusal.
    if (record.getIsOpened() == 0 || record.getTrainServantIndex() >= 0) {
        GAME_LOG("training slot %d was not opened", slot);
        if (ve::ui::Button* button = m_vOpenButton[at(slot)]) {
            button->setTouchEnabled(true);
            button->setBright(true);
        }
        // The notice is the game's own: without its text the button, lit again, says enough.
        if (!text("kai_qi_shi_bai").empty())
            askTip(UITipLayer::BUTTONS_CONFIRM, text("kai_qi_shi_bai"), &HeroSkillTrain::onNoDiamondTip);
        return;
    }
    // A successful open replaces the for-sale panel with an idle one that takes touches.
    addIdlePanel(slot);
}

bool HeroSkillTrain::addIdlePanel(int slot)
{
    ScreenLayout layout;
    if (!layout.load(IDLE_PANEL))
        return false;
    if (ve::ui::Widget* old = m_vSlotPanel[at(slot)]) {
        // The old panel's button may be the widget handling the touch that got us here.
        old->retain();
        old->removeFromParentAndCleanup(true);
        old->autorelease();
    }
    ve::ui::Widget* panel = layout.root();
    // Idle panels use idlePanelPlace rather than the placement used when the slots are first
    // built.
    placeAt(panel, training::idlePanelPlace(slot));
    m_pScrollView->addChild(panel);
    panel->setTouchEnabled(true);
    panel->setTag(slot + 1);
    panel->addTouchEventListener(this, toucheventselector(HeroSkillTrain::menuEventIdleSlot));
    m_vSlotPanel[at(slot)] = panel;
    // The slot's state is reset, so updateSlotTime skips it and isTraining and getTimeText report
    // it as idle.
    m_vServantIndex[at(slot)] = -1;
    m_vTimeLabel[at(slot)] = nullptr;
    m_vTrainButton[at(slot)] = nullptr;
    m_vOpenButton[at(slot)] = nullptr;
    m_vIsTraining[at(slot)] = false;
    m_vTimeText[at(slot)].clear();
    return true;
}

// The shortage and failure notices only need dismissing, so their answer does nothing.
void HeroSkillTrain::onNoDiamondTip(ve::VeObject*) {}

void HeroSkillTrain::showNoDiamondTip()
{
    askTip(UITipLayer::BUTTONS_CONFIRM, text("zuan_shi_bu_zu"), &HeroSkillTrain::onNoDiamondTip);
}

void HeroSkillTrain::askTip(int buttons, const std::string& tipText, void (HeroSkillTrain::*answer)(ve::VeObject*))
{
    // Tips are drawn at order 100 on this layer; if createTip returns null, nothing is shown.
    if (UITipLayer* tip = UITipLayer::createTip(buttons, tipText, CallbackListener(this, answer)))
        addChild(tip, 100);
}

// --- idle slots and navigation ------------------------------------------------------------------

void HeroSkillTrain::menuEventIdleSlot(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    // The idle panel's tag is slot + 1, so 1 is subtracted here; an out-of-range slot is ignored.
    const int slot = static_cast<ve::ui::Widget*>(sender)->getTag() - 1;
    if (!validSlot(slot))
        return;
    SelSkillHero* picker = SelSkillHero::create();
    if (!picker)
        return;
    // The slot is set on the picker before the screen switch, so the picker knows which slot it
    // fills.
    picker->setTrainSlot(slot);
    GameMainScene::switchActiveLayer(picker, true);
}

void HeroSkillTrain::menuEventClose(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}

void HeroSkillTrain::menuEventUpLevel(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::ServantUpLevelUILayer.create(), true);
}

void HeroSkillTrain::menuEventForget(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::ForgetSkillUILayer.create(), true);
}

// --- early finish and result --------------------------------------------------------------------

void HeroSkillTrain::menuEventTrainSlot(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    const int slot = static_cast<ve::ui::Widget*>(sender)->getTag();
    if (!validSlot(slot))
        return;
    // m_nCurSlot is kept for the later onFinishTrainTip, checkTrainResult and menuEventResultSure
    // calls, which receive no slot.
    m_nCurSlot = slot;
    // Once the countdown has ended, the press asks the server for the result, shows the wait
    // overlay and polls until the answer comes.
    if (!m_vIsTraining[at(slot)]) {
        showPurchaseWait();
        const SendResult sent = TrainModule::instance().requestTrainCheckResult(slot);
        if (!sent.sent)
            return;
        m_nCheckSeq = sent.seq;
        schedule(schedule_selector(HeroSkillTrain::checkTrainResult), RESULT_CHECK_INTERVAL);
        return;
    }
    // The price is read twice, once to choose the count wording and once as the number placed into
    // the text.
    askTip(UITipLayer::BUTTONS_CONFIRM_CANCEL,
           formatTableInts(countText("shi_fou_shi_yong_wu_zuan_shi_qing_ling", earlyFinishPrice()), {earlyFinishPrice()}),
           &HeroSkillTrain::onFinishTrainTip);
}

void HeroSkillTrain::onFinishTrainTip(ve::VeObject* sender)
{
    auto* tip = static_cast<UITipLayer*>(sender);
    if (tip->getResult() != UITipLayer::RESULT_CONFIRM)
        return;
    // The balance is checked after the confirm, at the moment the diamonds would be spent.
    if (LogicPlayer::instance().getMoneyDiamond() < earlyFinishPrice()) {
        showNoDiamondTip();
        return;
    }
    TrainModule::instance().requestFinishTrainWithDiamond(m_nCurSlot);
    showPurchaseWait();
}

ve::ui::Widget* HeroSkillTrain::popupRoot()
{
    // The popup group is attached on first use; getParent being null means no popup has been shown
    // yet.
    if (!m_pPopupGroup->getParent())
        addChild(m_pPopupGroup, Z_POPUP);
    return m_pPopupGroup->getRootWidget();
}

void HeroSkillTrain::showPurchaseWait()
{
    if (!m_pPurchaseWait)
        return;
    popupRoot();
    m_pPurchaseWait->setEnabled(true);
    m_pPurchaseWait->setVisible(true);
    // The overlay hides itself after PURCHASE_WAIT_TIME even if no answer has arrived.
    scheduleOnce(schedule_selector(HeroSkillTrain::hidePurchaseWait), PURCHASE_WAIT_TIME);
}

void HeroSkillTrain::hidePurchaseWait(float)
{
    if (!m_pPurchaseWait)
        return;
    m_pPurchaseWait->setEnabled(false);
    m_pPurchaseWait->setVisible(false);
}

void HeroSkillTrain::checkTrainResult(float)
{
    if (WaitRequestLayer::isWaiting(m_nCheckSeq))
        return;
    unschedule(schedule_selector(HeroSkillTrain::checkTrainResult));
    // Any earlier result tip is removed first, so only one is ever shown.
    if (m_pResultTip) {
        m_pResultTip->removeFromParentAndCleanup(true);
        m_pResultTip = nullptr;
    }
    ScreenLayout tip;
    if (!tip.load(RESULT_TIP))
        return;
    auto* exp = tip.find<ve::ui::Label>("explabel");
    auto* sure = tip.find<ve::ui::Button>("surebtn");
    if (!tip.ok())
        return;
    m_pResultTip = tip.root();
    popupRoot()->addChild(m_pResultTip);
    exp->setText(std::to_string(TrainTable::instance()->getTrainElement(m_nCurSlot).EXP));

    // The pack index is the one recorded when the slot was built, and it is range-checked before
    // LogicPlayer is asked for that hero.
    const int packIndex = m_vServantIndex[at(m_nCurSlot)];
    if (packIndex >= 0 && packIndex < LogicPlayer::getMaxServantNum()) {
        const std::vector<int> now = LogicPlayer::instance().getLogicServant(packIndex).getSkillIds();
        // The skills the hero had when training started are compared with its skills now; each id
        // returned gets one icon.
        const std::vector<int> learnt = training::newSkills(m_vSlotSkills[at(m_nCurSlot)], now);
        for (size_t j = 0; j < learnt.size(); ++j) {
            ve::ui::ImageView* icon = training::createSkillIcon(learnt[j]);
            if (!icon)
                continue;
            // Icons run left to right 50 apart. Example: j = 0 sits at x 341, j = 2 at x 441, and
            // all of them at y 281.
            icon->setPosition(ve::VePoint(341.0f + 50.0f * static_cast<float>(j), 281));
            m_pResultTip->addChild(icon);
        }
    }
    // The wait overlay is hidden as soon as the result tip appears, without waiting for its timer.
    hidePurchaseWait(0);
    sure->addTouchEventListener(this, toucheventselector(HeroSkillTrain::menuEventResultSure));
}

void HeroSkillTrain::menuEventResultSure(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type) || !m_pResultTip)
        return;
    // The sure button lies inside the tip being removed while it handles this touch, so the tip is
    // kept alive through the rest of the call chain.
    m_pResultTip->retain();
    m_pResultTip->removeFromParentAndCleanup(true);
    m_pResultTip->autorelease();
    m_pResultTip = nullptr;
    // After the result is taken, the slot is rebuilt as an idle panel, ready for a new hero.
    addIdlePanel(m_nCurSlot);
}

ve::ui::Widget* HeroSkillTrain::getSlotPanel(int slot) const
{
    return validSlot(slot) ? m_vSlotPanel[at(slot)] : nullptr;
}

const std::string& HeroSkillTrain::getTimeText(int slot) const
{
    // A static empty string keeps the returned reference valid when the slot is out of range.
    static const std::string kNone;
    return validSlot(slot) ? m_vTimeText[at(slot)] : kNone;
}

bool HeroSkillTrain::isTraining(int slot) const { return validSlot(slot) && m_vIsTraining[at(slot)]; }
