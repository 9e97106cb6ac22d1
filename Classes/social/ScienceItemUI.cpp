/*
 * Builds a science branch row from its layout and stores the texts and experience figures that the
 * science screen reads back. While highlighted, the row draws a selection image over itself. After
 * setup enables touches on the back image, a finished tap asks the owner to select this row's
 * index.
 */
#include "Classes/social/ScienceItemUI.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/social/CorpScienceUI.h"
#include "engine/ui/Label.h"

ScienceItemUI* ScienceItemUI::create(const char* layoutFile) { return createWithLayout<ScienceItemUI>(layoutFile); }

bool ScienceItemUI::initWithLayout(const char* layoutFile)
{
    ScreenLayout layout;
    if (!loadRow(layout, layoutFile))
        return false;
    m_pBackImage = layout.find<ve::ui::ImageView>("backimage");
    m_pName = layout.find<ve::ui::Label>("namelabel");
    m_pLevel = layout.find<ve::ui::Label>("levellabel");
    m_pDes = layout.find<ve::ui::Label>("deslabel");
    return layout.ok();
}

void ScienceItemUI::setup()
{
    m_pBackImage->setTouchEnabled(true);
    m_pBackImage->addTouchEventListener(this, toucheventselector(ScienceItemUI::onBackTouched));
}

void ScienceItemUI::setName(const std::string& text)
{
    m_strName = text;
    m_pName->setText(text);
}

void ScienceItemUI::setLevelText(const std::string& text)
{
    m_strLevelText = text;
    m_pLevel->setText(text);
}

// Unlike the name and level, the description is not kept.
void ScienceItemUI::setDes(const std::string& text) { m_pDes->setText(text); }

void ScienceItemUI::highlight()
{
    // Removing any old image first keeps at most one selection image per row; if creation fails,
    // the row stays unhighlighted.
    unhighlight();
    m_pSelection = ve::ui::ImageView::create();
    if (!m_pSelection)
        return;
    m_pSelection->loadTexture(SELECT_IMAGE);
    m_pSelection->setPosition(ve::VePoint(256, 77));
    m_pLayout->addChild(m_pSelection);
}

void ScienceItemUI::unhighlight()
{
    if (m_pSelection)
        m_pSelection->removeFromParent();
    m_pSelection = nullptr;
}

float ScienceItemUI::getProgress() const
{
    if (m_nLevelUpExp <= 0)
        return 0;
    // Dividing as doubles keeps the fraction: an exp of 30 out of 120 gives 25, and an exp above
    // the level's figure gives more than 100.
    return static_cast<float>(static_cast<double>(m_nExp) / m_nLevelUpExp) * 100;
}

void ScienceItemUI::onBackTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED && m_pOwner)
        m_pOwner->selectBranch(m_nIndex);
}
