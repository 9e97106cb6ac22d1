#include "Classes/training/SelectMaterialForUpLevelWidget.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/core/CreateNode.h"
#include "Classes/training/SelectMaterialForUpLevelLayer.h"
#include "Classes/training/TrainingLook.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

// Builds one material card for a hero. It keeps only the hero's pack index and its tick state,
// read from table rows for the hero and its model. The card's background image is the touch
// target. The check box is display only, so each tick goes through menuEventSelect. There the
// owning picker may refuse a new tick, and it is then told to refresh its count. The picker can
// switch the background's touch off through setBgTouchEnabled to lock cards once the limit is
// reached.
SelectMaterialForUpLevelWidget* SelectMaterialForUpLevelWidget::create(const LogicServant& servant) { return createNode<SelectMaterialForUpLevelWidget>(servant); }

bool SelectMaterialForUpLevelWidget::init(const LogicServant& servant)
{
    if (!Layout::init())
        return false;
    m_nPackIndex = servant.getPackIndex();
    const HeroElement hero = HeroTable::instance()->getHeroElement(servant.getIdType());
    // Without a valid hero row the model stays default, and later steps fall back to no portrait,
    // job 0, an empty name and grade -1.
    const ModelElement model =
        hero.isValidate() ? ModelTable::instance()->getModelElement(hero.MODEL) : ModelElement();
    ScreenLayout layout;
    if (!layout.load(LAYOUT_FILE))
        return false;
    m_pBackground = layout.find<ve::ui::ImageView>("Image_bg");
    m_vSkillIcons.clear();
    // Icons are named skill1 to skill5; all start hidden and appear only if a skill fills them.
    for (int i = 1; i <= 5; ++i)
        m_vSkillIcons.push_back(layout.find<ve::ui::ImageView>(("skill" + std::to_string(i)).c_str()));
    auto* jewel = layout.find<ve::ui::ImageView>("jewerimage_0_0");
    m_pPortrait = layout.find<ve::ui::ImageView>("herokuang_0_0_0");
    auto* name = layout.find<ve::ui::Label>("Label_8_0_0");
    auto* level = layout.find<ve::ui::Label>("Label_25_0");
    auto* job = layout.find<ve::ui::Label>("job_0_0");
    auto* frame = layout.find<ve::ui::ImageView>("herokuang_0_1");
    m_pCheckBox = layout.find<ve::ui::CheckBox>("CheckBox_49");
    if (!layout.ok())
        return false;
    m_pRootWidget = layout.root();
    addChild(m_pRootWidget);
    m_pBackground->setTouchEnabled(true);
    m_pBackground->addTouchEventListener(this, toucheventselector(SelectMaterialForUpLevelWidget::menuEventSelect));
    for (ve::ui::ImageView* icon : m_vSkillIcons)
        icon->setVisible(false);
    setSize(ve::VeSize(260, 112));
    // The layout's portrait is kept when the model has no head image.
    if (model.isValidate() && !model.HEAD.empty())
        m_pPortrait->loadTexture(model.HEAD.c_str());
    m_pPortrait->setScale(0.9f);
    training::loadImage(jewel, training::stoneJewel(servant.getStone()));
    m_vSkillIds = training::sixSkills(servant.getSkillIds());
    // Skill id at index i goes to icon i-1, so the id at index 0 gets no icon. With six ids,
    // indexes 1 to 5 fill icons 0 to 4. An id without an icon name leaves its icon hidden.
    for (size_t i = 1; i < m_vSkillIds.size() && i <= m_vSkillIcons.size(); ++i) {
        const std::string icon = training::skillIcon(m_vSkillIds[i]);
        if (icon.empty())
            continue;
        m_vSkillIcons[i - 1]->loadTexture(icon.c_str());
        m_vSkillIcons[i - 1]->setScale(0.25f);
        m_vSkillIcons[i - 1]->setVisible(true);
    }
    level->setText(std::to_string(servant.getLevel()));
    job->setText(jobName(model.isValidate() ? model.JOB : 0));
    name->setText(hero.isValidate() ? hero.NAME : std::string());
    ve::VeColor3B colour;
    const int grade = model.isValidate() ? model.TONE : -1;
    // When grade -1 or another grade has no colour, the frame and the name keep the layout's look.
    if (training::gradeColour(grade, colour)) {
        frame->loadTexture(qualityFrameImage(grade, 1).c_str());
        name->setColor(colour);
    }
    // The box ignores touches so it cannot drift from m_bSelected; setSelected changes both
    // together.
    m_pCheckBox->setTouchEnabled(false);
    m_pCheckBox->setSelectedState(false);
    m_bSelected = false;
    return true;
}

void SelectMaterialForUpLevelWidget::setSelected(bool selected)
{
    m_bSelected = selected;
    m_pCheckBox->setSelectedState(selected);
}

void SelectMaterialForUpLevelWidget::setBgTouchEnabled(bool enabled) { m_pBackground->setTouchEnabled(enabled); }

void SelectMaterialForUpLevelWidget::menuEventSelect(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // The limit is checked at the tick itself: two taps between two polls of the picker must
    // not make a ninth material.
    if (!m_bSelected && m_pOwner && !m_pOwner->canTickMore())
        return;
    setSelected(!m_bSelected);
    if (m_pOwner)
        m_pOwner->updateSelectCount(0);
}
