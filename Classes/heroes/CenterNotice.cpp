/*
 * Builds a label and background centred on one fixed point and adds both hidden to the owner. show
 * sets the text, sizes the background to the label plus a margin, and calls the owner's hideCall
 * after SECONDS; hide cancels that call and hides both. show and hide dereference both nodes, so
 * build must succeed first.
 */
#include "Classes/heroes/CenterNotice.h"

#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

namespace {
constexpr float kCentreX = 512;
constexpr float kCentreY = 307;
} // namespace

bool CenterNotice::build(ve::VeNode* owner)
{
    m_pLabel = ve::ui::Label::create();
    m_pBackground = ve::ui::ImageView::create();
    // If either creation fails, nothing is added to the owner.
    if (!m_pLabel || !m_pBackground)
        return false;
    m_pLabel->setPosition(ve::VePoint(kCentreX, kCentreY));
    m_pLabel->setFontSize(24);
    m_pLabel->setColor(ve::VeColor3B{54, 244, 45});
    m_pLabel->setAnchorPoint(ve::VePoint(0.5f, 0.5f));
    m_pLabel->setFontName("gameui/huakangyuanti.ttf");
    m_pLabel->setVisible(false);
    owner->addChild(m_pLabel, Z_LABEL);
    m_pBackground->loadTexture("gameui/bottom_info_24.png");
    m_pBackground->setPosition(ve::VePoint(kCentreX, kCentreY));
    m_pBackground->setAnchorPoint(ve::VePoint(0.5f, 0.5f));
    m_pBackground->setScale9Enabled(true);
    m_pBackground->setVisible(false);
    owner->addChild(m_pBackground, Z_BACKGROUND);
    return true;
}

void CenterNotice::show(const std::string& text, ve::VeObject* owner, ve::SEL_CallFunc hideCall)
{
    // A pending delay is stopped, so a second show restarts the timer instead of letting the first
    // hideCall cut the new text short.
    m_pLabel->stopAllActions();
    m_pLabel->setText(text);
    m_pLabel->setVisible(true);
    m_pBackground->setVisible(true);
    const ve::VeSize size = m_pLabel->getSize();
    // The size is read after setText: a 200x30 label gets a 210x35 background.
    m_pBackground->setSize(ve::VeSize(size.width + 10, size.height + 5));
    // The action runs on the label, so it ends with the screen that holds the label.
    m_pLabel->runAction(ve::VeSequence::create(ve::VeDelayTime::create(SECONDS), ve::VeCallFunc::create(owner, hideCall),
                                               nullptr));
}

void CenterNotice::hide()
{
    m_pLabel->stopAllActions();
    m_pLabel->setVisible(false);
    m_pBackground->setVisible(false);
}

// This is false when build never made the label.
bool CenterNotice::isShown() const { return m_pLabel && m_pLabel->isVisible(); }
