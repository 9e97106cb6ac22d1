/*
 * Runs the rune forge screen. init lists every rune in the rune table as a row whose background
 * carries the row's index, and starts with no selection, so the details are hidden and the craft
 * button is dark. Selecting a row stores its rune id, and showCompoundInfo fills the parts that do
 * not change. update runs each frame while the layer is in the scene: it refreshes the three piece
 * counts and decides from the selected rune's piece colour and count whether crafting is allowed.
 * The craft button only sends a request to RuneModule. The result comes back through that module's
 * queue in update, which plays the RuneFlash, and the flash's "end" event shows the success tip.
 */
#include "Classes/heroes/RuneCompoundUILayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/heroes/HeroPictures.h"
#include "Classes/heroes/RunePromotionUILayer.h"
#include "Classes/heroes/RuneRules.h"
#include "Classes/heroes/RuneWidget.h"
#include "Classes/modules/RuneModule.h"
#include "cscommon/table/RuneTable.h"
#include "cscommon/table/RuneTableUtil.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGroup.h"

#include <cstdint>
#include <cstring>

namespace {
// The same z value as the flash. The flash is removed before the tip is added, so they never
// stack.
constexpr int kZTip = 100;

bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }

// The pieces of the colour a compound costs (FORMULA2); false for another value.
bool heldPieces(int pieceType, int& held)
{
    // Maps 6, 7 and 8 to the red, blue and yellow counts. For any other value held is left
    // untouched.
    const LogicPlayer& player = LogicPlayer::instance();
    switch (pieceType) {
    case 6: held = player.getStonePieceRed(); return true;
    case 7: held = player.getStonePieceBlue(); return true;
    case 8: held = player.getStonePieceYellow(); return true;
    default: return false;
    }
}
} // namespace

RuneCompoundUILayer* RuneCompoundUILayer::create() { return createNode<RuneCompoundUILayer>(); }

bool RuneCompoundUILayer::init()
{
    if (!VeLayer::init())
        return false;
    ScreenLayout layout;
    uiLayer = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!uiLayer)
        return false;
    m_pRuneList = layout.find<ve::ui::ListView>("ListView_15");
    m_pCreateRune = layout.find<ve::ui::ImageView>("createrune");
    m_pJewer = layout.find<ve::ui::ImageView>("jewer");
    m_pJewerNum = layout.find<ve::ui::Label>("jewernum");
    m_pNeedJewer = layout.find<ve::ui::ImageView>("needjewer");
    m_pNeedNum = layout.find<ve::ui::Label>("neednum");
    m_pBlueLabel = layout.find<ve::ui::Label>("bluelabel");
    m_pYellowLabel = layout.find<ve::ui::Label>("yellowlabel");
    m_pRedLabel = layout.find<ve::ui::Label>("redlabel");
    m_pCreateBtn = layout.find<ve::ui::Button>("createbtn");
    auto* promotionTab = layout.find<ve::ui::ImageView>("shengjiimage");
    auto* close = layout.find<ve::ui::Button>("closebtn");
    m_pRuneName = layout.find<ve::ui::Label>("runename");
    m_pDesLabel = layout.find<ve::ui::Label>("deslabel");
    if (!layout.ok())
        return false;
    // The root widget gets ROOT_NAME as its name.
    uiLayer->getRootWidget()->setName(ROOT_NAME);
    m_pCreateBtn->addTouchEventListener(this, toucheventselector(RuneCompoundUILayer::menuRuneCompoundEvent));
    promotionTab->setTouchEnabled(true);
    promotionTab->addTouchEventListener(this, toucheventselector(RuneCompoundUILayer::menuPromotionTabEvent));
    close->addTouchEventListener(this, toucheventselector(RuneCompoundUILayer::menuCloseEvent));
    // Starting with no selection makes showCompoundInfo hide the details and dim the craft button.
    m_nSelectionRuneID = -1;
    m_bCanCompound = false;
    // If the centre notice for locked features cannot be built, the whole screen fails to build.
    if (!m_openTip.build(this))
        return false;
    initRuneList();
    showCompoundInfo();
    showCurrentGuideStep();
    return true;
}

void RuneCompoundUILayer::onEnter()
{
    UIBaseGuideLayer::onEnter();
    // update, and so the popping of results and the piece counts, runs only while the layer is in
    // the scene. onExit stops it before the base class leaves.
    scheduleUpdateWithPriority(0);
}

void RuneCompoundUILayer::onExit()
{
    unscheduleUpdate();
    UIBaseGuideLayer::onExit();
}

void RuneCompoundUILayer::initRuneList()
{
    // A rune whose row cannot be created is skipped. So a row's index points into m_vRuneWidget,
    // not to its place in the rune table.
    for (const RuneElement& rune : RuneTableUtil::instance()->getRuneList())
        if (RuneWidget* row = RuneWidget::create(rune.ID))
            m_vRuneWidget.push_back(row);
    for (size_t i = 0; i < m_vRuneWidget.size(); ++i) {
        RuneWidget* row = m_vRuneWidget[i];
        ve::ui::ImageView* background = row->getImageBg();
        background->setTouchEnabled(true);
        background->addTouchEventListener(this, toucheventselector(RuneCompoundUILayer::menuRuneSelectEvent));
        // The row index is stored as user data, and menuRuneSelectEvent range-checks it against
        // m_vRuneWidget.
        background->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        row->setNum(0);
        m_pRuneList->appendItem(row);
    }
}

void RuneCompoundUILayer::menuRuneSelectEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    // The guide is told of the touch before the sender is checked, so any finished touch on a row
    // counts for it.
    onGuideWidgetTouched();
    auto* background = dynamic_cast<ve::ui::Widget*>(sender);
    if (!background)
        return;
    const auto i = static_cast<size_t>(reinterpret_cast<intptr_t>(background->getUserData()));
    if (i >= m_vRuneWidget.size())
        return;
    // Every row is cleared first, so exactly one row is selected afterwards.
    for (RuneWidget* row : m_vRuneWidget)
        row->setSelected(false);
    m_vRuneWidget[i]->setSelected(true);
    m_nSelectionRuneID = m_vRuneWidget[i]->getRuneId();
    showCompoundInfo();
}

void RuneCompoundUILayer::showCompoundInfo()
{
    // The picture, jewel, needed jewel, name and description show only while a rune is selected.
    const bool selected = m_nSelectionRuneID != -1;
    for (ve::ui::Widget* widget : {static_cast<ve::ui::Widget*>(m_pCreateRune), static_cast<ve::ui::Widget*>(m_pJewer),
                                   static_cast<ve::ui::Widget*>(m_pNeedJewer), static_cast<ve::ui::Widget*>(m_pDesLabel),
                                   static_cast<ve::ui::Widget*>(m_pRuneName)})
        widget->setVisible(selected);
    if (!selected) {
        // With no selection the button is dimmed here, and update returns before it would enable
        // it.
        m_pCreateBtn->setTouchEnabled(false);
        m_pCreateBtn->setBright(false);
        return;
    }
    const RuneElement rune = RuneTable::instance()->getRuneElement(m_nSelectionRuneID);
    m_pCreateRune->loadTexture(runeImage(rune.SIGN).c_str());
    m_pRuneName->setText(rune.NAME);
    m_pNeedNum->setText(std::to_string(rune.FORMULA3));
    // A CONSUME1 outside 1..3 keeps whatever jewel the widget showed before.
    if (rune.CONSUME1 >= 1 && rune.CONSUME1 <= 3)
        m_pJewer->loadTexture(stoneJewelImage(rune.CONSUME1).c_str());
    m_pJewerNum->setText(std::to_string(rune.CONSUME2));
    m_pDesLabel->setText(rune.SCRIPT);
}

void RuneCompoundUILayer::update(float)
{
    CompondResult result;
    // At most one result is taken from the queue each frame. A failed result is taken off the
    // queue and nothing is shown for it.
    if (RuneModule::instance().popCompoundResult(result) && result.success) {
        // A result for another rune (the queue is shared with the rune upgrade) is not this
        // screen's success to show.
        if (result.runeTypeId == m_nSelectionRuneID)
            playCompoundEffect();
        else
            GAME_LOG("rune forge: success for rune %d while rune %d is selected; not shown", result.runeTypeId,
                     m_nSelectionRuneID);
    }
    const LogicPlayer& player = LogicPlayer::instance();
    // The counts are rewritten every frame, so they follow any change to the player's pieces while
    // the screen is open.
    m_pRedLabel->setText(std::to_string(player.getStonePieceRed()));
    m_pBlueLabel->setText(std::to_string(player.getStonePieceBlue()));
    m_pYellowLabel->setText(std::to_string(player.getStonePieceYellow()));
    if (m_nSelectionRuneID == -1)
        return;
    const RuneElement rune = RuneTable::instance()->getRuneElement(m_nSelectionRuneID);
    int held = 0;
    // An unknown FORMULA2 returns before the button is touched, so the button keeps the state it
    // had from an earlier frame.
    if (!heldPieces(rune.FORMULA2, held))
        return;
    // The needed jewel shows the piece colour the rune costs, loaded again every frame.
    m_pNeedJewer->loadTexture(pieceJewelImage(rune.FORMULA2).c_str());
    // Whether crafting is allowed comes from runerules::covers, which compares the pieces held
    // with FORMULA3. The button's touch and brightness follow that answer every frame.
    m_bCanCompound = runerules::covers(held, rune.FORMULA3);
    m_pCreateBtn->setTouchEnabled(m_bCanCompound);
    m_pCreateBtn->setBright(m_bCanCompound);
}

void RuneCompoundUILayer::menuRuneCompoundEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    // m_bCanCompound is checked again, so a dimmed button sends nothing. The outcome arrives later
    // through update.
    if (m_bCanCompound)
        RuneModule::instance().requestRuneCompound(m_nSelectionRuneID);
}

void RuneCompoundUILayer::playCompoundEffect()
{
    // If the flash cannot be played, the handler is called directly with "end", so the success tip
    // still appears.
    if (!m_effect.play(this, this, frameEvent_selector(RuneCompoundUILayer::onEffectFrameEvent)))
        onEffectFrameEvent(nullptr, "end", 0, 0);
}

void RuneCompoundUILayer::onEffectFrameEvent(ve::extension::VeBone*, const char* event, int, int)
{
    // Only the "end" frame event acts; all others are ignored.
    if (!event || std::strcmp(event, "end") != 0)
        return;
    // RuneFlash keeps the armature alive to the end of the frame, so removing it from within its
    // own event is allowed.
    m_effect.remove();
    if (UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM,
                                                UITextTableUtil::instance()->getText("ling_zhou_he_cheng_cheng_gong"),
                                                CallbackListener(this, &RuneCompoundUILayer::onTipClosed)))
        addChild(tip, kZTip);
    // Shown again after a success, so the details match the current selection.
    showCompoundInfo();
}

// The tip needs a listener, but closing it changes nothing on this screen.
void RuneCompoundUILayer::onTipClosed(ve::VeObject*) {}

void RuneCompoundUILayer::menuPromotionTabEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    // The tab opens the upgrade screen only when the feature is unlocked. Otherwise
    // checkFunctionOpen shows the lock text.
    if (checkFunctionOpen(featurelock::Feature::RuneUpgrade))
        GameMainScene::switchActiveLayer(RunePromotionUILayer::create(), true);
}

bool RuneCompoundUILayer::checkFunctionOpen(featurelock::Feature feature)
{
    // The lock is judged from the player's base level.
    const featurelock::Lock lock = featurelock::lockOf(feature, LogicPlayer::instance().getBaseLevel());
    // Any earlier notice is hidden first, so only the latest answer shows.
    m_openTip.hide();
    if (!lock.locked)
        return true;
    m_openTip.show(lock.text, this, callfunc_selector(RuneCompoundUILayer::hideOpenTip));
    return false;
}

void RuneCompoundUILayer::hideOpenTip() { m_openTip.hide(); }

void RuneCompoundUILayer::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    // Closing the forge replaces it with the main map screen.
    GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}
