/*
 * Shows the question for forgetting one of a servant's skills, either a random skill (coin price)
 * or a chosen one (diamond price). init fills the question panel, and for the fix kind it makes
 * each shown skill icon a button that records its slot; confirm then sends the forget request. The
 * tip does not wait on a reply: while it is on stage, checkForgetResult polls the servant's skills
 * every CHECK_INTERVAL and compares them with the copy taken in init. On a change it swaps to the
 * result panel and refreshes the owner's hero cards for this servant.
 */
#include "Classes/training/ForgetSkillTipLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/TableTextFormat.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/TrainModule.h"
#include "Classes/training/ForgetSkillUILayer.h"
#include "Classes/training/HeroServantWidget.h"
#include "Classes/training/TrainingLook.h"
#include "Classes/training/TrainingRules.h"
#include "cscommon/table/PriceTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

namespace {
bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }

// init, confirm and the polling all read skills through sixSkills, so each compares lists of the
// same form.
std::vector<int> syncedSkills(int packIndex)
{
    return training::sixSkills(LogicPlayer::instance().getLogicServant(packIndex).getSkillIds());
}
} // namespace

ForgetSkillTipLayer* ForgetSkillTipLayer::create(ForgetSkillUILayer* owner, int packIndex, int kind) { return createNode<ForgetSkillTipLayer>(owner, packIndex, kind); }

bool ForgetSkillTipLayer::init(ForgetSkillUILayer* owner, int packIndex, int kind)
{
    if (!TouchGroup::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    m_pQuestionPanel = layout.find<ve::ui::Widget>("Panel_24");
    m_pResultPanel = layout.find<ve::ui::Widget>("Panel_25");
    auto* randomTheme = layout.find<ve::ui::Label>("Label_random_theme");
    auto* fixTheme = layout.find<ve::ui::Label>("Label_fix_theme");
    auto* coin = layout.find<ve::ui::ImageView>("Image_coin");
    auto* diamond = layout.find<ve::ui::ImageView>("Image_diamond");
    auto* price = layout.find<ve::ui::Label>("Label_num");
    m_pWarnLabel = layout.find<ve::ui::Label>("Label_warn");
    m_pSelected = layout.find<ve::ui::ImageView>("Image_selected");
    m_pResultLabel = layout.find<ve::ui::Label>("Label_26");
    auto* confirm = layout.find<ve::ui::Button>("Button_queding");
    auto* cancel = layout.find<ve::ui::Button>("Button_cancel");
    auto* done = layout.find<ve::ui::Button>("Button_27");
    std::vector<ve::ui::ImageView*> icons;
    for (int i = 1; i <= 4; ++i)
        icons.push_back(layout.find<ve::ui::ImageView>(("skill_" + std::to_string(i)).c_str()));
    if (!layout.ok())
        return false;
    m_pWarnLabel->setVisible(false);
    m_pSelected->setVisible(false);
    m_pResultPanel->setVisible(false);
    m_pResultPanel->setEnabled(false);
    confirm->addTouchEventListener(this, toucheventselector(ForgetSkillTipLayer::menuEventConfirm));
    cancel->addTouchEventListener(this, toucheventselector(ForgetSkillTipLayer::menuEventClose));
    done->addTouchEventListener(this, toucheventselector(ForgetSkillTipLayer::menuEventClose));
    for (ve::ui::ImageView* icon : icons)
        icon->setVisible(false);

    m_pOwner = owner;
    m_nPackIndex = packIndex;
    // Any kind other than KIND_FIX is treated as random.
    m_nKind = kind == KIND_FIX ? KIND_FIX : KIND_RANDOM;
    m_vSkillIds = syncedSkills(packIndex);
    const bool fix = m_nKind == KIND_FIX;
    randomTheme->setVisible(!fix);
    coin->setVisible(!fix);
    fixTheme->setVisible(fix);
    diamond->setVisible(fix);
    price->setText(std::to_string(PriceTable::instance()->getPriceElement(fix ? 4 : 3).NUMBER));

    size_t counter = 0;
    // Entries from index 2 onward fill the four icons in order. An id of -1 or 0 uses up an icon
    // and leaves it hidden, while any other negative id is skipped without using one. For example,
    // entries [5, 0, 7] show 5 on skill_1, leave skill_2 hidden and show 7 on skill_3 with tag 4.
    for (size_t i = 2; i < m_vSkillIds.size() && counter < icons.size(); ++i) {
        const int id = m_vSkillIds[i];
        if (id == -1 || id == 0) {
            ++counter;
            continue;
        }
        if (id < 0)
            continue;
        ve::ui::ImageView* icon = icons[counter++];
        training::loadImage(icon, training::skillIcon(id));
        icon->setVisible(true);
        if (fix) {
            icon->setTouchEnabled(true);
            icon->setTag(static_cast<int>(i));
            icon->addTouchEventListener(this, toucheventselector(ForgetSkillTipLayer::menuEventSkill));
        }
    }
    m_nChosenPosition = -1;
    return true;
}

void ForgetSkillTipLayer::onEnter()
{
    TouchGroup::onEnter();
    schedule(schedule_selector(ForgetSkillTipLayer::checkForgetResult), CHECK_INTERVAL);
}

void ForgetSkillTipLayer::onExit()
{
    unschedule(schedule_selector(ForgetSkillTipLayer::checkForgetResult));
    TouchGroup::onExit();
}

void ForgetSkillTipLayer::menuEventSkill(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    auto* icon = static_cast<ve::ui::Widget*>(sender);
    // The tag is the index into the skill list, not the icon's number, so it can go straight to
    // requestForgetSkill.
    m_nChosenPosition = icon->getTag();
    m_pSelected->setPosition(icon->getPosition());
    m_pSelected->setVisible(true);
}

void ForgetSkillTipLayer::menuEventConfirm(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    if (m_nKind == KIND_RANDOM) {
        // The random kind sends position -1 and needs no choice.
        TrainModule::instance().requestForgetSkill(m_nPackIndex, -1);
        return;
    }
    if (m_nChosenPosition < 0) {
        // Stopping the running actions restarts the two-second timer each time confirm is pressed
        // again.
        m_pWarnLabel->stopAllActions();
        m_pWarnLabel->setVisible(true);
        m_pWarnLabel->runAction(ve::VeSequence::create(
            ve::VeDelayTime::create(2.0f),
            ve::VeCallFuncN::create(this, callfuncN_selector(ForgetSkillTipLayer::hideNode)), nullptr));
        return;
    }
    // The current skills are read again, so a slot emptied since the choice is not sent; only ids
    // of 1 or more go out.
    const std::vector<int> skills = syncedSkills(m_nPackIndex);
    if (skills[static_cast<size_t>(m_nChosenPosition)] >= 1)
        TrainModule::instance().requestForgetSkill(m_nPackIndex, m_nChosenPosition);
}

void ForgetSkillTipLayer::menuEventClose(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    // The button is part of this tip: keep the tip alive until its touch has been handled.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

void ForgetSkillTipLayer::hideNode(ve::VeNode* node) { node->setVisible(false); }

void ForgetSkillTipLayer::checkForgetResult(float)
{
    const std::vector<int> now = syncedSkills(m_nPackIndex);
    const int changed = training::firstChangedSkill(m_vSkillIds, now);
    if (changed < 0)
        return;
    m_pQuestionPanel->setVisible(false);
    m_pQuestionPanel->setEnabled(false);
    m_pResultPanel->setVisible(true);
    m_pResultPanel->setEnabled(true);
    // The name comes from the old list, because the changed slot no longer holds the forgotten
    // skill.
    const std::string name = training::skillName(m_vSkillIds[static_cast<size_t>(changed)]);
    m_pResultLabel->setText(formatTableName(UITextTableUtil::instance()->getText("yi_wang_cheng_gong"), name));
    // The owner may be null, in which case no card is refreshed.
    if (m_pOwner) {
        for (HeroServantWidget* card : m_pOwner->getCards()) {
            if (card->getPackIndex() == m_nPackIndex)
                card->showSkills(now);
        }
    }
    // Taking the new list as the baseline keeps a change from being reported twice; polling goes
    // on after it.
    m_vSkillIds = now;
}
