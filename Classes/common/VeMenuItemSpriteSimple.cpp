/*
 * A menu item built from one image file: a normal sprite plus a gray copy used as the disabled
 * image, both centred in an item the size of the image. A press scales the normal image to
 * PRESSED_SCALE over PRESS_TIME, and releasing scales it back to 1. updateImagesVisibility then
 * shows one of the two images according to the enabled state.
 */
#include "Classes/common/VeMenuItemSpriteSimple.h"

#include "Classes/common/GraySprite.h"
#include "Classes/core/GameLogLayer.h"
#include "engine/actions/VeActionProperty.h"

bool VeMenuItemSpriteSimple::init(const char* file, ve::VeObject* target, ve::SEL_MenuHandler selector)
{
    if (!initWithTarget(target, selector))
        return false;
    ve::VeSprite* normal = ve::VeSprite::create(file);
    GraySprite* disabled = normal ? GraySprite::create(file) : nullptr;
    // The gray copy is made only when the normal image loaded, and either failure fails init.
    if (!normal || !disabled) {
        GAME_LOG("menu item image %s cannot be loaded", file ? file : "(none)");
        return false;
    }
    m_pNormalImage = normal;
    addChild(normal);
    normal->setPosition(ve::VePoint(normal->getContentSize().width / 2, normal->getContentSize().height / 2));
    m_pDisabledImage = disabled;
    addChild(disabled);
    disabled->setPosition(ve::VePoint(disabled->getContentSize().width / 2, disabled->getContentSize().height / 2));
    setContentSize(normal->getContentSize());
    // Cascading lets the item's colour and opacity reach both images.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_bEnabled = true;
    updateImagesVisibility();
    return true;
}

void VeMenuItemSpriteSimple::scaleNormalImage(float scale)
{
    // A quick second press must not leave two scalings fighting over the image.
    m_pNormalImage->stopAllActions();
    m_pNormalImage->runAction(ve::VeScaleTo::create(PRESS_TIME, scale));
}

void VeMenuItemSpriteSimple::selected()
{
    VeMenuItem::selected();
    if (!m_pNormalImage)
        return;
    if (m_pDisabledImage)
        m_pDisabledImage->setVisible(false);
    m_pNormalImage->setVisible(true);
    scaleNormalImage(PRESSED_SCALE);
}

void VeMenuItemSpriteSimple::unselected()
{
    VeMenuItem::unselected();
    if (!m_pNormalImage)
        return;
    m_pNormalImage->setVisible(true);
    scaleNormalImage(1.0f);
    if (m_pDisabledImage)
        m_pDisabledImage->setVisible(false);
}

void VeMenuItemSpriteSimple::setEnabled(bool value)
{
    // An unchanged value does nothing, not even a visibility refresh.
    if (m_bEnabled == value)
        return;
    VeMenuItem::setEnabled(value);
    updateImagesVisibility();
}

void VeMenuItemSpriteSimple::updateImagesVisibility()
{
    // Without a disabled image, the normal image stays shown even while the item is disabled.
    if (m_bEnabled || !m_pDisabledImage) {
        if (m_pNormalImage)
            m_pNormalImage->setVisible(true);
        if (m_pDisabledImage)
            m_pDisabledImage->setVisible(false);
        return;
    }
    if (m_pNormalImage)
        m_pNormalImage->setVisible(false);
    m_pDisabledImage->setVisible(true);
}
