/*
 * Builds one hero's card from a layout file plus the hero and model tables. init fills every part
 * once from the LogicServant it is given, and showSkills can later redraw the skill icons from a
 * new id list. setSelected and isSelected share no flag: the selection mark's visibility is the
 * state. A model that is not valid leaves the name empty and the job taken from 0. It also gives a
 * grade of -1, so the frame and name colour keep what the layout gives them.
 */
#include "Classes/training/HeroServantWidget.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/core/CreateNode.h"
#include "Classes/training/TrainingLook.h"
#include "Classes/training/TrainingRules.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

HeroServantWidget* HeroServantWidget::create(LogicServant servant) { return createNode<HeroServantWidget>(servant); }

bool HeroServantWidget::init(const LogicServant& servant)
{
    if (!Layout::init())
        return false;
    m_servant = servant;
    m_nPackIndex = servant.getPackIndex();
    const HeroElement hero = HeroTable::instance()->getHeroElement(servant.getIdType());
    const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
    ScreenLayout layout;
    if (!layout.load(LAYOUT_FILE))
        return false;
    // Icons are found by the names skill1_0 to skill5_0, so m_vSkillIcons[k] shows skill position
    // k + 1.
    m_vSkillIcons.clear();
    for (int i = 1; i <= 5; ++i)
        m_vSkillIcons.push_back(layout.find<ve::ui::ImageView>(("skill" + std::to_string(i) + "_0").c_str()));
    m_pBackground = layout.find<ve::ui::ImageView>("Image_bg");
    m_pPortrait = layout.find<ve::ui::ImageView>("herokuang_0");
    m_pSelectMark = layout.find<ve::ui::ImageView>("Image_26");
    auto* jewel = layout.find<ve::ui::ImageView>("jewerimage_0");
    auto* name = layout.find<ve::ui::Label>("Label_8_0");
    auto* level = layout.find<ve::ui::Label>("Label_25");
    auto* job = layout.find<ve::ui::Label>("job_0");
    auto* friendText = layout.find<ve::ui::Label>("Label_24");
    auto* friendBack = layout.find<ve::ui::ImageView>("bottom_friend");
    auto* frame = layout.find<ve::ui::ImageView>("herokuang_0_0");
    // All widgets are checked once before any is used, so a missing one makes init fail and create
    // return null.
    if (!layout.ok())
        return false;
    // The loaded root becomes the card's child, so the card shows the whole layout.
    m_pRootWidget = layout.root();
    addChild(m_pRootWidget);
    // Icons start hidden; showSkills then shows only the positions that have an icon file.
    for (ve::ui::ImageView* icon : m_vSkillIcons)
        icon->setVisible(false);
    friendText->setVisible(false);
    friendBack->setVisible(false);
    // Every card is 250 by 112, whatever size the layout has.
    setSize(ve::VeSize(250, 112));
    if (model.isValidate() && !model.HEAD.empty())
        m_pPortrait->loadTexture(model.HEAD.c_str());
    m_pPortrait->setScale(0.9f);
    training::loadImage(jewel, training::stoneJewel(servant.getStone()));
    m_vSkillIds = servant.getSkillIds();
    showSkills(training::sixSkills(m_vSkillIds));
    name->setText(model.isValidate() ? model.NAME : std::string());
    level->setText(std::to_string(servant.getLevel()));
    job->setText(jobName(model.isValidate() ? model.JOB : 0));
    const int grade = model.isValidate() ? model.TONE : -1;
    ve::VeColor3B colour;
    if (training::gradeColour(grade, colour)) {
        // m_nGrade stays 0 unless the grade has a colour, so getGrade returns 0 for a card without
        // a coloured grade.
        m_nGrade = grade;
        frame->loadTexture(qualityFrameImage(grade, 1).c_str());
        name->setColor(colour);
    }
    return true;
}

void HeroServantWidget::setSelected(bool selected) { m_pSelectMark->setVisible(selected); }

bool HeroServantWidget::isSelected() const { return m_pSelectMark->isVisible(); }

void HeroServantWidget::showSkills(const std::vector<int>& skills)
{
    // A list of any other length is ignored, and the icons keep what they showed.
    if (skills.size() != static_cast<size_t>(training::kSkillCount))
        return;
    // Position 0 is never drawn; position i goes to icon i - 1. Example: skills[3] loads into the
    // skill3_0 icon.
    for (size_t i = 1; i < skills.size() && i <= m_vSkillIcons.size(); ++i) {
        ve::ui::ImageView* icon = m_vSkillIcons[i - 1];
        const std::string file = training::skillIcon(skills[i]);
        // An id with no icon file hides its icon, so a redraw also clears positions that are now
        // empty.
        if (file.empty()) {
            icon->setVisible(false);
            continue;
        }
        icon->loadTexture(file.c_str());
        icon->setScale(0.25f);
        icon->setVisible(true);
    }
}

int HeroServantWidget::shownSkillCount() const
{
    int shown = 0;
    // Counts by visibility, so it reflects the last showSkills call.
    for (ve::ui::ImageView* icon : m_vSkillIcons)
        shown += icon->isVisible() ? 1 : 0;
    return shown;
}
