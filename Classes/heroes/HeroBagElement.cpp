/*
 * Builds and drives one hero cell of a picker's list. loadLayout must run first, because
 * initTipBtn, showHero and updateSelectMark all use the widget pointers it finds. initTipBtn fills
 * the texts, jewel and skill icons and picks the tip handler by mode. showHero loads the grade
 * frames and portrait. A tap on the tip button goes through toggle to the owning picker, which
 * changes the group and its slot portraits; the cell keeps only its own selected flag and mark in
 * step.
 */
#include "Classes/heroes/HeroBagElement.h"
#include "Classes/heroes/SelectMark.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/heroes/AlterSelLayer.h"
#include "Classes/heroes/HeroImageView.h"
#include "Classes/heroes/HeroPictures.h"
#include "Classes/heroes/StarterSelLayer.h"
#include "cscommon/table/SkillTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Label.h"

namespace {
// Five icon widgets, found as skill1 to skill5.
constexpr int kSkillIcons = 5;
constexpr float kSkillScale = 0.25f;
constexpr float kPortraitScale = 0.85f;
} // namespace

HeroBagElement* HeroBagElement::create() { return createNode<HeroBagElement>(); }

// Both picker kinds are stored as their shared base, so toggle asks either one the same questions.
void HeroBagElement::setStarterLayer(StarterSelLayer* owner) { m_pOwner = owner; }

void HeroBagElement::setAlterLayer(AlterSelLayer* owner) { m_pOwner = owner; }

bool HeroBagElement::loadLayout(const std::string& file)
{
    ScreenLayout layout;
    if (!layout.load(file))
        return false;
    m_pDiban = layout.find<ve::ui::ImageView>("diban");
    m_pHeroKuang = layout.find<ve::ui::ImageView>("herokuang");
    m_pTipBtn = layout.find<ve::ui::ImageView>("Image_4");
    m_pImage5 = layout.find<ve::ui::ImageView>("Image_5");
    m_pJewerKuang = layout.find<ve::ui::ImageView>("jewerkuang");
    m_pJewer = layout.find<ve::ui::ImageView>("jewerimage");
    m_pName = layout.find<ve::ui::Label>("Label_8");
    m_pLevelWord = layout.find<ve::ui::Label>("Label_9");
    m_pLevel = layout.find<ve::ui::Label>("levelnum");
    m_pJob = layout.find<ve::ui::Label>("job");
    // Cleared first, so a second load does not append a second set of icons behind the first.
    m_vSkillIcons.clear();
    for (int k = 1; k <= kSkillIcons; ++k)
        m_vSkillIcons.push_back(layout.find<ve::ui::ImageView>(("skill" + std::to_string(k)).c_str()));
    // ok() is checked once, after every find, so one missing widget fails the load and the root is
    // never attached.
    if (!layout.ok())
        return false;
    m_pRootWidget = layout.root();
    m_pRootWidget->setPosition(ve::VePoint(-125, -55));
    addChild(m_pRootWidget);
    return true;
}

void HeroBagElement::initTipBtn()
{
    m_pTipBtn->loadTexture("gameui/tiptrans.png");
    // The handler depends on m_nMode, so setMode must be called before this.
    if (m_nMode == MODE_STARTER)
        m_pTipBtn->addTouchEventListener(this, toucheventselector(HeroBagElement::menuStarterTipEvent));
    else
        m_pTipBtn->addTouchEventListener(this, toucheventselector(HeroBagElement::menuAlterTipEvent));
    m_pImage5->loadTexture("gameui/bottom_list_5.png");
    m_pJewerKuang->loadTexture("gameui/bottom_list_6.png");
    m_pName->setText(m_strName);
    // stoneJewelImage gives an empty path for stones outside 1..4, and the jewel widget then keeps
    // its layout texture.
    const std::string jewel = stoneJewelImage(m_nStone);
    if (!jewel.empty())
        m_pJewer->loadTexture(jewel.c_str());
    // Position 0 is the hero's basic attack and has no icon; the others fill skill1..skill5. A
    // synced list may be shorter or longer than the six ids a servant has.
    for (size_t i = 1; i < m_nVecSkills.size() && i <= m_vSkillIcons.size(); ++i) {
        // Worked example: with six ids, i runs from 1 to 5 and fills icons 0 to 4. With three ids,
        // only skill1 and skill2 are filled.
        const int id = m_nVecSkills[i];
        // Ids of -1 and 0 name no skill, so that icon keeps its layout texture.
        if (id == -1 || id == 0)
            continue;
        const SkillElement skill = SkillTable::instance()->getSkillElement(id);
        ve::ui::ImageView* icon = m_vSkillIcons[i - 1];
        icon->setScale(kSkillScale);
        icon->loadTexture(skill.ICON.c_str());
    }
    m_pLevelWord->setText(UITextTableUtil::instance()->getText("deng_ji"));
    m_pLevel->setText(std::to_string(m_nLevel));
    m_pJob->setText(jobName(m_nJob));
}

void HeroBagElement::showHero()
{
    // The new layout holds no mark yet, so the pointer is dropped before updateSelectMark runs on
    // this cell.
    m_pSelectMark = nullptr;
    const std::string back = qualityFrameImage(m_nGrade, 2);
    const std::string frame = qualityFrameImage(m_nGrade, 1);
    if (!back.empty())
        m_pDiban->loadTexture(back.c_str());
    // The back is drawn at z 1, the portrait inside it at 2, and the frame at 3 over both.
    m_pDiban->setZOrder(1);
    const LogicServant servant = LogicPlayer::instance().getLogicServant(m_nPackIndex);
    // If the portrait cannot be made, the cell shows only the frames.
    if (HeroImageView* portrait = HeroImageView::create(servant.getHead())) {
        portrait->setScale(kPortraitScale);
        portrait->setPackIndex(m_nPackIndex);
        m_pDiban->addChild(portrait, 2);
        portrait->setTouchEnabled(true);
    }
    if (!frame.empty())
        m_pHeroKuang->loadTexture(frame.c_str());
    m_pHeroKuang->setZOrder(3);
}

void HeroBagElement::updateSelectMark() { heroes::showSelectMark(this, m_pSelectMark, m_bSelected); }

void HeroBagElement::menuStarterTipEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        toggle();
}

void HeroBagElement::menuAlterTipEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        toggle();
}

void HeroBagElement::toggle()
{
    // A cell with no owner set ignores taps.
    if (!m_pOwner)
        return;
    if (m_bSelected) {
        m_pOwner->removeHero(m_nPackIndex);
        m_bSelected = false;
    } else if (!m_pOwner->canAddHero()) {
        m_pOwner->showCannotAddTip();
        return;
    } else if (m_pOwner->addHero(m_nPackIndex)) {
        // Marked only once a slot holds the hero, so the mark never shows a hero left out.
        m_bSelected = true;
    }
    updateSelectMark();
}

ve::ui::Widget* HeroBagElement::getTipButton() const { return m_pTipBtn; }
