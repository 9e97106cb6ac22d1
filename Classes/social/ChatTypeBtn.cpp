/*
 * Builds the chat panel's channel tabs as image menu items that carry two extra sprites, one drawn
 * while the tab is off and one while it is on. setTabImages adds the two sprites; selectTab and
 * unselectTab then flip which one is visible, and isTabSelected reads that visibility back.
 */
#include "Classes/social/ChatTypeBtn.h"

#include "engine/render/VeSprite.h"

ChatTypeBtn* ChatTypeBtn::create(const char* normalImage, const char* selectedImage, ve::VeObject* target,
                                 ve::SEL_MenuHandler selector)
{
    // The two-image form passes no disabled picture.
    return create(normalImage, selectedImage, nullptr, target, selector);
}

ChatTypeBtn* ChatTypeBtn::create(const char* normalImage, const char* selectedImage, const char* disabledImage,
                                 ve::VeObject* target, ve::SEL_MenuHandler selector)
{
    auto* item = new ChatTypeBtn();
    if (item->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

void ChatTypeBtn::setTabImages(const char* offImage, const char* onImage)
{
    // Pictures from an earlier call are taken off the item before the new pair is made.
    if (m_pOffSprite)
        m_pOffSprite->removeFromParent();
    if (m_pOnSprite)
        m_pOnSprite->removeFromParent();
    m_pOffSprite = ve::VeSprite::create(offImage);
    m_pOnSprite = ve::VeSprite::create(onImage);
    // If either picture fails to load, both pointers go null and nothing is added, so the select
    // calls do nothing and isTabSelected reports false.
    if (!m_pOffSprite || !m_pOnSprite) {
        m_pOffSprite = m_pOnSprite = nullptr;
        return;
    }
    const ve::VeSize size = m_pOffSprite->getContentSize();
    // Both sprites share the off picture's centre, one point lower; a 40×20 picture puts them at
    // (20, 9).
    const ve::VePoint centre(size.width / 2, size.height / 2 - 1);
    m_pOffSprite->setVisible(true);
    m_pOnSprite->setVisible(false);
    m_pOffSprite->setPosition(centre);
    m_pOnSprite->setPosition(centre);
    addChild(m_pOffSprite);
    addChild(m_pOnSprite);
}

void ChatTypeBtn::selectTab()
{
    if (m_pOffSprite) {
        m_pOffSprite->setVisible(false);
        m_pOnSprite->setVisible(true);
    }
}

void ChatTypeBtn::unselectTab()
{
    if (m_pOffSprite) {
        m_pOffSprite->setVisible(true);
        m_pOnSprite->setVisible(false);
    }
}

// True only while an on sprite exists and is shown.
bool ChatTypeBtn::isTabSelected() const { return m_pOnSprite && m_pOnSprite->isVisible(); }
