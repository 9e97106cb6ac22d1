/*
 * Builds one cell of the training picker's list from a layout and paints a hero into it. create
 * runs init and then initWithLayout, which looks up the cell's widgets by name and attaches the
 * layout's root. The setters must fill pack index, grade, stone, skills and the rest before
 * showHero and initTipBtn paint them. A touch on the tip button marks the cell and passes its list
 * index to the owning picker.
 */
#include "Classes/training/TrainHeroElement.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/heroes/HeroImageView.h"
#include "Classes/training/SelSkillHero.h"
#include "Classes/training/TrainingLook.h"
#include "Classes/training/TrainingRules.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Label.h"

TrainHeroElement* TrainHeroElement::create(const std::string& path)
{
    auto* cell = new TrainHeroElement();
    // If either step fails, the cell is deleted instead of autoreleased, so the caller gets null
    // and nothing is left behind.
    if (cell->init() && cell->initWithLayout(path)) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

bool TrainHeroElement::initWithLayout(const std::string& path)
{
    // The mark starts absent, so hideSelectMark has nothing to remove until showSelectMark has
    // run.
    m_pSelectMark = nullptr;
    ScreenLayout layout;
    if (!layout.load(path))
        return false;
    m_pBack = layout.find<ve::ui::ImageView>("diban");
    m_pFrame = layout.find<ve::ui::ImageView>("herokuang");
    m_pTipBtn = layout.find<ve::ui::ImageView>("Image_4");
    m_pListBack = layout.find<ve::ui::ImageView>("Image_5");
    m_pJewelFrame = layout.find<ve::ui::ImageView>("jewerkuang");
    m_pJewel = layout.find<ve::ui::ImageView>("jewerimage");
    m_pNameLabel = layout.find<ve::ui::Label>("Label_8");
    m_pLevelWord = layout.find<ve::ui::Label>("Label_9");
    m_pLevelLabel = layout.find<ve::ui::Label>("levelnum");
    m_pJobLabel = layout.find<ve::ui::Label>("job");
    // The widgets skill1 to skill5 are stored in that order; initTipBtn fills icon i-1 from synced
    // entry i.
    for (int i = 1; i <= 5; ++i)
        m_vSkillIcons.push_back(layout.find<ve::ui::ImageView>(("skill" + std::to_string(i)).c_str()));
    // All the lookups are judged together through ok(). On failure the root is never added and
    // create discards the cell.
    if (!layout.ok())
        return false;
    m_pRootWidget = layout.root();
    addChild(m_pRootWidget);
    m_pRootWidget->setPosition(ve::VePoint(-125, -55));
    return true;
}

void TrainHeroElement::showHero()
{
    // Both images come from the grade, so setGrade has to be called before showHero.
    const std::string back = qualityFrameImage(m_nGrade, 2);
    const std::string frame = qualityFrameImage(m_nGrade, 1);
    training::loadImage(m_pBack, back);
    m_pBack->setZOrder(1);
    const LogicServant servant = LogicPlayer::instance().getLogicServant(m_nPackIndex);
    // The portrait is a child of the back, so it moves with it. If creation fails, the cell shows
    // only the grade frames.
    if (HeroImageView* portrait = HeroImageView::create(servant.getHead())) {
        portrait->setScale(0.85f);
        m_pBack->addChild(portrait);
        portrait->setPackIndex(m_nPackIndex);
        portrait->setZOrder(2);
        portrait->setTouchEnabled(true);
    }
    // With the back at z 1 and the frame at z 3, the frame is drawn over the back and its
    // portrait.
    training::loadImage(m_pFrame, frame);
    m_pFrame->setZOrder(3);
}

void TrainHeroElement::initTipBtn()
{
    // The transparent image lies over the cell and takes its touches.
    m_pTipBtn->loadTexture("gameui/tiptrans.png");
    m_pTipBtn->setTouchEnabled(true);
    m_pTipBtn->addTouchEventListener(this, toucheventselector(TrainHeroElement::menuEventTip));
    m_pListBack->loadTexture("gameui/bottom_list_5.png");
    m_pJewelFrame->loadTexture("gameui/bottom_list_6.png");
    m_pNameLabel->setText(m_strName);
    ve::VeColor3B colour;
    // A grade outside 0 to 4 keeps the label's colour from the layout.
    if (training::gradeColour(m_nGrade, colour))
        m_pNameLabel->setColor(colour);
    training::loadImage(m_pJewel, training::stoneJewel(m_nStone));
    // A synced skill list is data: only the positions the cell has icons for are read.
    for (size_t i = 1; i < m_nVecSkills.size() && i <= m_vSkillIcons.size(); ++i) {
        // Entry 0 is skipped and entry i fills icon i-1. A list of seven fills the five icons from
        // entries 1 to 5; a list of one fills none.
        const std::string icon = training::skillIcon(m_nVecSkills[i]);
        // An unknown or non-positive id leaves that icon as the layout drew it.
        if (icon.empty())
            continue;
        m_vSkillIcons[i - 1]->setScale(0.25f);
        m_vSkillIcons[i - 1]->loadTexture(icon.c_str());
    }
    m_pLevelWord->setText(UITextTableUtil::instance()->getText("deng_ji"));
    m_pLevelLabel->setText(training::levelText(m_nLevel));
    m_pJobLabel->setText(jobName(m_nJob));
}

void TrainHeroElement::menuEventTip(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // The mark is placed before the owner is told; with no owner set, only the mark changes.
    showSelectMark();
    if (m_pOwner)
        m_pOwner->upDateUI(m_nListIndex);
}

void TrainHeroElement::showSelectMark()
{
    // Clearing first means repeated presses never stack two marks.
    hideSelectMark();
    m_pSelectMark = ve::ui::ImageView::create();
    if (!m_pSelectMark)
        return;
    m_pSelectMark->loadTexture("gameui/selectedbag.png");
    addChild(m_pSelectMark);
}

void TrainHeroElement::hideSelectMark()
{
    if (!m_pSelectMark)
        return;
    m_pSelectMark->removeFromParentAndCleanup(true);
    // Nulling the pointer makes hasSelectMark false again.
    m_pSelectMark = nullptr;
}
