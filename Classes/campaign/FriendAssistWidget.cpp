/*
 * Builds one friend or stranger row for the assist screen from a player summary, showing the
 * captain's head, stone, skills, level, job and grade colour. Table lookups that fail leave the
 * layout's own images in place. Selection is kept only as the select mark's visibility.
 */
#include "Classes/campaign/FriendAssistWidget.h"

#include "Classes/battle/PrizeId.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/core/CreateNode.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/SkillTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

namespace {
// Indexed by model TONE, so only tones 0 to 4 are used, as the range check in init ensures.
const ve::VeColor3B kGradeColours[] = {
    {255, 255, 255}, {78, 212, 12}, {87, 178, 255}, {240, 110, 247}, {249, 238, 54},
};
} // namespace

FriendAssistWidget* FriendAssistWidget::create(const PBPlayerSummaryInfoWraper& info)
{
    return createNode<FriendAssistWidget>(info);
}

std::string FriendAssistWidget::stoneImage(int stone)
{
    switch (stone) {
    case 1: return "gameui/icon/jewel_2.png";
    case 2: return "gameui/icon/jewel_1.png";
    case 3: return "gameui/icon/jewel_3.png";
    case 4: return "gameui/icon/jewel_4.png";
    // Any stone other than 1 to 4 gives an empty name, and the layout's jewel image is kept.
    default: return {};
    }
}

std::vector<int> FriendAssistWidget::shownSkills(const std::vector<int>& skillIds)
{
    std::vector<int> shown;
    // Index 0 is skipped, as are ids -1 and 0, up to SKILL_ICONS icons; for example, {9, -1, 12,
    // 0, 15} with three icons gives {12, 15}.
    for (size_t i = 1; i < skillIds.size() && shown.size() < static_cast<size_t>(SKILL_ICONS); ++i) {
        if (skillIds[i] != -1 && skillIds[i] != 0)
            shown.push_back(skillIds[i]);
    }
    return shown;
}

bool FriendAssistWidget::init(const PBPlayerSummaryInfoWraper& info)
{
    if (!Layout::init())
        return false;
    m_info = info;
    ScreenLayout layout;
    if (!layout.load(LAYOUT_FILE))
        return false;
    m_pRoot = layout.root();
    std::vector<ve::ui::ImageView*> skills;
    for (int k = 1; k <= SKILL_ICONS; ++k)
        skills.push_back(layout.find<ve::ui::ImageView>(("skill" + std::to_string(k) + "_0").c_str()));
    m_pTouchBg = layout.find<ve::ui::ImageView>("Image_bg");
    ve::ui::ImageView* jewel = layout.find<ve::ui::ImageView>("jewerimage_0");
    ve::ui::ImageView* head = layout.find<ve::ui::ImageView>("herokuang_0");
    ve::ui::Label* nickname = layout.find<ve::ui::Label>("Label_8_0");
    ve::ui::Label* level = layout.find<ve::ui::Label>("Label_25");
    ve::ui::Label* job = layout.find<ve::ui::Label>("job_0");
    m_pSelectMark = layout.find<ve::ui::ImageView>("Image_26");
    m_pRelationLabel = layout.find<ve::ui::Label>("Label_24");
    ve::ui::ImageView* frame = layout.find<ve::ui::ImageView>("herokuang_0_0");
    // Any widget missing from the layout makes init fail and create answer null.
    if (!layout.ok())
        return false;
    m_pSelectMark->setVisible(false);
    m_pRoot->setPosition(ve::VePoint(10, -5));
    addChild(m_pRoot);
    setSize(ve::VeSize(WIDTH, HEIGHT));

    const PBPlayerServantCoreWraper& captain = m_info.getCaptain();
    const HeroElement hero = HeroTable::instance()->getHeroElement(captain.getIdType());
    const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
    // The head, frame, colour and job are shown only when both the hero and its model are found in
    // their tables.
    const bool known = hero.isValidate() && model.isValidate();
    if (known && !model.HEAD.empty()) {
        head->loadTexture(model.HEAD.c_str());
        head->setScale(0.9f);
    }
    const std::string stone = stoneImage(captain.getStone());
    if (!stone.empty())
        jewel->loadTexture(stone.c_str());
    std::vector<int> ids;
    for (int i = 0; i < captain.sizeSkillId(); ++i)
        ids.push_back(captain.getSkillId(i));
    const std::vector<int> shown = shownSkills(ids);
    for (size_t i = 0; i < shown.size(); ++i) {
        const SkillElement skill = SkillTable::instance()->getSkillElement(shown[i]);
        // The icon is scaled even when its skill has no texture, leaving the layout's image small.
        skills[i]->setScale(0.25f);
        if (skill.isValidate() && !skill.ICON.empty())
            skills[i]->loadTexture(skill.ICON.c_str());
    }
    nickname->setText(m_info.getNickName());
    level->setText(std::to_string(captain.getLevel()));
    if (known && model.TONE >= 0 && model.TONE <= 4) {
        frame->loadTexture(qualityFrameImage(model.TONE, 1).c_str());
        nickname->setColor(kGradeColours[model.TONE]);
    }
    // An unknown captain shows an empty job.
    job->setText(known ? jobName(model.JOB) : std::string());
    return true;
}

void FriendAssistWidget::setIsFriend(bool isFriend)
{
    m_bIsFriend = isFriend;
    // Only the stranger case writes the text; a later call with true does not restore the layout's
    // label.
    if (!isFriend)
        m_pRelationLabel->setText(UITextTableUtil::instance()->getText("mo_sheng_ren"));
}

void FriendAssistWidget::setSelected(bool selected) { m_pSelectMark->setVisible(selected); }

// No separate flag is kept, so hiding the mark elsewhere also deselects the row.
bool FriendAssistWidget::isSelected() const { return m_pSelectMark->isVisible(); }
