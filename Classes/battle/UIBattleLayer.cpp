/*
 * Builds the battle HUD from a layout, refreshes it every 0.2 s from the running BattleLogic, and
 * never changes the battle except through the skip flag. init looks up every widget, fails if any
 * is missing, records the twelve hero place positions and hides their placeholders, then fills the
 * waiting backup slots. refresh recomputes the life bars and stone counters, and pulses the round
 * label when the count changes. It also retires each backup slot whose hero has left the waiting
 * list, blinking it out and clearing its pointer.
 */
#include "Classes/battle/UIBattleLayer.h"
#include "Classes/core/CreateNode.h"

#include <algorithm>
#include <string>

#include "Classes/battle/UIFuwenLayer.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/BattleModule.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterTable.h"
#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeDirector.h"
#include "engine/label/VeLabelBMFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TouchGroup.h"

namespace {
constexpr const char* kLayoutFile = "gameui/battlefield_1.json";
constexpr int kVipSkip = 2;

// Which VIP features are open; every feature is open to every player.
bool isVipFunctionOpen(int /*feature*/, int /*vipLevel*/, ve::VeNode* /*parent*/) { return true; }

const char* const kStoneLabels[8] = {"Label_47",   "Label_47_0", "Label_47_1", "Label_47_2",
                                     "Label_47_3", "Label_47_4", "Label_47_5", "Label_47_6"};
// The counter each stone label shows, left side first.
constexpr int kStoneOfLabel[8] = {3, 1, 2, 4, 3, 1, 2, 4};
const char* const kLeftPlaces[6] = {"Image_75_2", "Image_75_3", "Image_75_4", "Image_75", "Image_75_0", "Image_75_1"};
const char* const kRightPlaces[6] = {"Image_83", "Image_83_1", "Image_83_3", "Image_83_0", "Image_83_2", "Image_83_4"};
const char* const kToneFrames[5] = {"gameui/battlefield_16.png", "gameui/battlefield_17.png",
                                    "gameui/battlefield_18.png", "gameui/battlefield_19.png",
                                    "gameui/battlefield_20.png"};
} // namespace

UIBattleLayer* UIBattleLayer::create() { return createNode<UIBattleLayer>(); }

// Example: life 450 against a start of 600 gives 450*100/600 = 75; the result is truncated toward
// zero. The negated test also sends a NaN start to 0.
int UIBattleLayer::lifePercent(int life, float lifeAtStart)
{
    if (!(lifeAtStart > 0))
        return 0;
    return static_cast<int>(static_cast<float>(life) * 100.0f / lifeAtStart);
}

// Only the first "/" counts: "hero/a.png" gives "hero/s_a.png", "a/b/c.png" gives "a/s_b/c.png",
// and "a.png" gives "s_a.png".
std::string UIBattleLayer::smallHeadPicture(const std::string& head)
{
    const std::string::size_type slash = head.find('/');
    if (slash == std::string::npos)
        return "s_" + head;
    return head.substr(0, slash + 1) + "s_" + head.substr(slash + 1);
}

bool UIBattleLayer::init()
{
    if (!ve::VeLayer::init())
        return false;
    // Every later read goes through this pointer, so the module must already hold the running
    // battle when init runs.
    m_pBattleLogic = BattleModule::instance().getBattleLogic();
    ve::ui::TouchGroup* group = ve::ui::TouchGroup::create();
    addChild(group);
    ScreenLayout layout;
    if (!layout.loadInto(group, kLayoutFile))
        return false;
    // Lookups are not checked one by one; the single layout.ok() check below decides whether all
    // were found before any of them is dereferenced.
    for (int i = 0; i < 8; ++i)
        m_pStoneLabels[i] = layout.find<ve::ui::Label>(kStoneLabels[i]);
    ve::ui::ImageView* leftPlaces[6];
    ve::ui::ImageView* rightPlaces[6];
    for (int i = 0; i < 6; ++i) {
        leftPlaces[i] = layout.find<ve::ui::ImageView>(kLeftPlaces[i]);
        rightPlaces[i] = layout.find<ve::ui::ImageView>(kRightPlaces[i]);
    }
    // Slot k holds "...B?k+1": BL1 is slot 0, BL4 slot 3.
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        m_pLeftBackupSlots[k] = layout.find<ve::ui::ImageView>(("img_substitution_BL" + n).c_str());
        m_pRightBackupSlots[k] = layout.find<ve::ui::ImageView>(("img_substitution_BR" + n).c_str());
    }
    for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n);
        m_vRunePanels.push_back(layout.find<ve::ui::Widget>(("Panel_fuwen" + k).c_str()));
        // The rune bar shows into these; a panel without them would show nothing.
        layout.find<ve::ui::ImageView>(("Image_fuwen" + k).c_str());
        layout.find<ve::ui::ImageView>(("Image_fuwenType" + k).c_str());
        layout.find<ve::ui::Label>(("Label_fuwenNum" + k).c_str());
    }
    m_pLeftLifeBar = layout.find<ve::ui::LoadingBar>("ProgressBar_64");
    m_pRightLifeBar = layout.find<ve::ui::LoadingBar>("ProgressBar_65");
    ve::ui::Button* second = layout.find<ve::ui::Button>("Button_40");
    ve::ui::Button* skip = layout.find<ve::ui::Button>("Button_39");
    m_pGuideImage = layout.find<ve::ui::ImageView>("new_guide");
    ve::ui::Widget* roundPlace = layout.find<ve::ui::Widget>("Image_round");
    if (!layout.ok())
        return false;

    // Positions are taken in the order of kLeftPlaces and kRightPlaces, so index i of
    // getLeftPositions belongs to the i-th listed name. The placeholders only mark the places and
    // are hidden.
    for (int i = 0; i < 6; ++i) {
        leftPlaces[i]->setVisible(false);
        m_vLeftPositions.push_back(leftPlaces[i]->getPosition());
        rightPlaces[i]->setVisible(false);
        m_vRightPositions.push_back(rightPlaces[i]->getPosition());
    }
    for (int k = 0; k < 4; ++k) {
        m_pLeftBackupSlots[k]->setVisible(false);
        m_pRightBackupSlots[k]->setVisible(false);
    }
    second->addTouchEventListener(this, toucheventselector(UIBattleLayer::onSecondButton));
    skip->addTouchEventListener(this, toucheventselector(UIBattleLayer::onSkipButton));
    m_pGuideImage->setVisible(false);

    // The rune bar may be null and is then simply not added; at z 100 it sits above the layout
    // group.
    m_pRuneBar = UIFuwenLayer::create(m_vRunePanels);
    if (m_pRuneBar)
        addChild(m_pRuneBar, 100);

    // The start totals are the fixed divisors for lifePercent; a side starting at 0 shows an empty
    // bar.
    m_fLeftLifeStart = static_cast<float>(m_pBattleLogic->getLeftTotalLife());
    m_fRightLifeStart = static_cast<float>(m_pBattleLogic->getRightTotalLife());
    // The stored count lets refresh pulse the label only when the number changes.
    m_nRoundsLeft = MAX_BATTLE_ROUND - m_pBattleLogic->getRound();
    m_pRoundLabel = ve::VeLabelBMFont::create(std::to_string(m_nRoundsLeft).c_str(), "fonts/digitround.fnt");
    if (m_pRoundLabel) {
        m_pRoundLabel->setPosition(roundLabelPoint(roundPlace->getPosition(), m_pRoundLabel->getContentSize().height,
                                                   ve::VeDirector::sharedDirector()->getWinSize().height));
        addChild(m_pRoundLabel);
    }
    m_bSkip = false;
    fillBackupSlots(m_pLeftBackupSlots, m_pBattleLogic->getLeftBakHeros());
    fillBackupSlots(m_pRightBackupSlots, m_pBattleLogic->getRightBakHeros());
    return true;
}

void UIBattleLayer::onEnter()
{
    ve::VeLayer::onEnter();
    schedule(schedule_selector(UIBattleLayer::refresh), 0.2f);
}

void UIBattleLayer::onExit()
{
    unschedule(schedule_selector(UIBattleLayer::refresh));
    ve::VeLayer::onExit();
}

// Example: window 640, label 40 high, pulse scale 2 gives highest = 640 - 40*2/2 = 600. A place at
// y 620 is lowered to 600, while y 500 stays.
ve::VePoint UIBattleLayer::roundLabelPoint(const ve::VePoint& place, float labelHeight, float windowHeight)
{
    const float highest = windowHeight - labelHeight * ROUND_PULSE_SCALE / 2;
    return ve::VePoint(place.x, std::min(place.y, highest));
}

GestureGenerator* UIBattleLayer::getGestureGenerator() const { return m_pRuneBar; }

void UIBattleLayer::setGuideVisible(bool visible)
{
    if (m_pGuideImage)
        m_pGuideImage->setVisible(visible);
}

ve::ui::Widget* UIBattleLayer::getBackupSlot(bool left, int slot) const
{
    if (slot < 0 || slot >= 4)
        return nullptr;
    return left ? m_pLeftBackupSlots[slot] : m_pRightBackupSlots[slot];
}

void UIBattleLayer::fillBackupSlots(ve::ui::ImageView* const (&slots)[4],
                                    const std::vector<BattleLogic::BackServantData>& backups)
{
    // At most four backups are shown; extra ones are ignored and unused slots stay hidden.
    for (int i = 0; i < 4 && i < static_cast<int>(backups.size()); ++i) {
        const int idType = backups[i].idType;
        // An id found in neither table leaves model at -1, and the model row is still looked up
        // with it.
        int model = -1;
        if (HeroTable::instance()->isHasHeroElement(idType))
            model = HeroTable::instance()->getHeroElement(idType).MODEL;
        else if (MonsterTable::instance()->isHasMonsterElement(idType))
            model = MonsterTable::instance()->getMonsterElement(idType).MODEL;
        const ModelElement row = ModelTable::instance()->getModelElement(model);
        ve::ui::ImageView* slot = slots[i];
        ve::VeArray* children = slot->getChildren();
        if (children && children->count() > 0) {
            // The head is taken to be the slot's last child; a slot without children only gets its
            // frame.
            if (auto* head = dynamic_cast<ve::ui::ImageView*>(children->objectAtIndex(children->count() - 1))) {
                head->loadTexture(smallHeadPicture(row.HEAD).c_str());
                // The slot is shown mirrored; the head, which may carry the hero's name, is
                // mirrored back so that it reads as drawn.
                head->setRotationY(180);
            }
        }
        // TONE picks one of the five frames; any other value keeps the layout's frame.
        if (row.TONE >= 0 && row.TONE < 5)
            slot->loadTexture(kToneFrames[row.TONE]);
        slot->setVisible(true);
        // The tag ties the slot to the backup's index; retireBackups matches on it.
        slot->setTag(backups[i].index);
        slot->setRotationY(180);
    }
}

void UIBattleLayer::retireBackups(ve::ui::ImageView* (&slots)[4],
                                  const std::vector<BattleLogic::BackServantData>& backups)
{
    // Slots are bound by reference so that clearing one clears the member array.
    for (ve::ui::ImageView*& slot : slots) {
        if (!slot)
            continue;
        bool waiting = false;
        for (const BattleLogic::BackServantData& backup : backups)
            waiting = waiting || backup.index == slot->getTag();
        // A slot still listed, or one never shown, is left alone.
        if (waiting || !slot->isVisible())
            continue;
        slot->runAction(ve::VeSequence::create(ve::VeBlink::create(1.0f, 3), ve::VeFadeOut::create(0.2f),
                                               ve::VeRemoveSelf::create(), nullptr));
        // Clearing the pointer as the removal is queued makes a slot retire once only; later
        // refreshes and getBackupSlot see null.
        slot = nullptr;
    }
}

void UIBattleLayer::refresh(float)
{
    if (m_pLeftLifeBar)
        m_pLeftLifeBar->setPercent(lifePercent(m_pBattleLogic->getLeftTotalLife(), m_fLeftLifeStart));
    if (m_pRightLifeBar)
        m_pRightLifeBar->setPercent(lifePercent(m_pBattleLogic->getRightTotalLife(), m_fRightLifeStart));
    const std::vector<int> left = m_pBattleLogic->getLeftStones();
    const std::vector<int> right = m_pBattleLogic->getRightStones();
    // Labels 0-3 read the left stones and 4-7 the right, each at index kStoneOfLabel[i]. For
    // example, label 1 shows left[1] and label 7 shows right[4]. An index beyond the vector leaves
    // the label unchanged.
    for (int i = 0; i < 8; ++i) {
        const std::vector<int>& stones = i < 4 ? left : right;
        const int counter = kStoneOfLabel[i];
        if (m_pStoneLabels[i] && counter < static_cast<int>(stones.size()))
            m_pStoneLabels[i]->setText(std::to_string(stones[counter]));
    }
    const int remaining = MAX_BATTLE_ROUND - m_pBattleLogic->getRound();
    if (remaining != m_nRoundsLeft) {
        m_nRoundsLeft = remaining;
        if (m_pRoundLabel) {
            m_pRoundLabel->setString(std::to_string(remaining).c_str());
            // The label swells to 1.7, then to ROUND_PULSE_SCALE, holds 0.2 s and drops back to 1,
            // about 0.45 s in all. The peak is the scale roundLabelPoint keeps within the window.
            m_pRoundLabel->runAction(ve::VeSequence::create(
                ve::VeScaleTo::create(0.1f, 1.7f), ve::VeScaleTo::create(0.1f, ROUND_PULSE_SCALE),
                ve::VeScaleTo::create(0.2f, ROUND_PULSE_SCALE),
                ve::VeScaleTo::create(0.05f, 1.0f), nullptr));
        }
    }
    // Retiring runs each tick, so a backup that joins the fight disappears within about 0.2 s.
    retireBackups(m_pLeftBackupSlots, m_pBattleLogic->getLeftBakHeros());
    retireBackups(m_pRightBackupSlots, m_pBattleLogic->getRightBakHeros());
}

void UIBattleLayer::onSecondButton(ve::VeObject* sender, ve::ui::TouchEventType)
{
    // This reacts to any touch event type, not only its end, and does nothing but disable and grey
    // the button.
    if (auto* button = dynamic_cast<ve::ui::Widget*>(sender)) {
        button->setTouchEnabled(false);
        button->setBright(false);
    }
}

void UIBattleLayer::onSkipButton(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // The gate always answers true, so skip is open at any VIP level.
    if (!isVipFunctionOpen(kVipSkip, LogicPlayer::instance().getVipLevel(), this))
        return;
    if (auto* button = dynamic_cast<ve::ui::Widget*>(sender)) {
        button->setTouchEnabled(false);
        button->setBright(false);
    }
    // Nothing after init resets the flag, so once set it stays set for this HUD.
    m_bSkip = true;
}
