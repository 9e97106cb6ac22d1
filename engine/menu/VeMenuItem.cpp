/*
 * Menu items driven by the menu's touch handling: the menu calls selected and unselected as a
 * finger moves and activate when it lifts. The base item stores an unretained target with a
 * member-function selector, plus enabled and selected flags; activate calls the selector and then
 * the script engine. The sprite item keeps three optional child nodes in slots tagged normal,
 * selected and disabled, and shows one of them according to those flags. The image item loads its
 * three pictures as sprites from file paths and hands them to the sprite item.
 */
#include "engine/menu/VeMenuItem.h"

#include "engine/core/VeScriptSupport.h"
#include "engine/render/VeSprite.h"

namespace ve {

VeMenuItem::~VeMenuItem()
{
    // Releases any registered script handler with the script engine when the item is destroyed.
    unregisterScriptTapHandler();
}

VeMenuItem* VeMenuItem::create()
{
    return create(nullptr, nullptr);
}

VeMenuItem* VeMenuItem::create(VeObject* rec, SEL_MenuHandler selector)
{
    auto* pRet = new VeMenuItem();
    // initWithTarget always returns true, so its result is not checked.
    pRet->initWithTarget(rec, selector);
    pRet->autorelease();
    return pRet;
}

bool VeMenuItem::initWithTarget(VeObject* rec, SEL_MenuHandler selector)
{
    setAnchorPoint(VePoint(0.5f, 0.5f));
    m_pListener = rec;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

void VeMenuItem::setTarget(VeObject* rec, SEL_MenuHandler selector)
{
    m_pListener = rec;
    m_pfnSelector = selector;
}

VeRect VeMenuItem::rect()
{
    // Example: position (100, 50), size 40 x 20 and anchor (0.5, 0.5) give the rectangle (80, 40,
    // 40, 20).
    return VeRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                  m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                  m_obContentSize.height);
}

void VeMenuItem::activate()
{
    // A disabled item ignores activation entirely: neither the selector nor the script handler
    // runs.
    if (!m_bEnabled) return;
    if (m_pListener && m_pfnSelector) (m_pListener->*m_pfnSelector)(this);
    // When both a selector and a script type are set, both run, the C++ callback first.
    if (m_eScriptType != 0) {
        if (VeScriptEngine* pEngine = VeScriptEngineManager::sharedManager()->getScriptEngine())
            pEngine->menuItemEvent(this);
    }
}

void VeMenuItem::selected()
{
    m_bSelected = true;
}

void VeMenuItem::unselected()
{
    m_bSelected = false;
}

void VeMenuItem::registerScriptTapHandler(int nHandler)
{
    // Only one script handler is held: the previous one is dropped from the engine before the new
    // id replaces it.
    unregisterScriptTapHandler();
    m_nScriptTapHandler = nHandler;
}

void VeMenuItem::unregisterScriptTapHandler()
{
    // Zero means no handler. Without a script engine, the id is still cleared.
    if (!m_nScriptTapHandler) return;
    if (VeScriptEngine* pEngine = VeScriptEngineManager::sharedManager()->getScriptEngine())
        pEngine->dropHandler(m_nScriptTapHandler);
    m_nScriptTapHandler = 0;
}

// ---------------------------------------------------------------------------------------------

VeMenuItemSprite* VeMenuItemSprite::create(VeNode* normalSprite, VeNode* selectedSprite, VeNode* disabledSprite)
{
    return create(normalSprite, selectedSprite, disabledSprite, nullptr, nullptr);
}

VeMenuItemSprite* VeMenuItemSprite::create(VeNode* normalSprite, VeNode* selectedSprite, VeObject* target,
                                           SEL_MenuHandler selector)
{
    return create(normalSprite, selectedSprite, nullptr, target, selector);
}

VeMenuItemSprite* VeMenuItemSprite::create(VeNode* normalSprite, VeNode* selectedSprite, VeNode* disabledSprite,
                                           VeObject* target, SEL_MenuHandler selector)
{
    auto* pRet = new VeMenuItemSprite();
    pRet->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector);
    pRet->autorelease();
    return pRet;
}

bool VeMenuItemSprite::initWithNormalSprite(VeNode* normalSprite, VeNode* selectedSprite, VeNode* disabledSprite,
                                            VeObject* target, SEL_MenuHandler selector)
{
    VeMenuItem::initWithTarget(target, selector);
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void VeMenuItemSprite::replaceImage(VeNode*& slot, VeNode* pImage, int tag)
{
    if (pImage) {
        // The new picture is added before the old one is removed; anchor (0, 0) lines its corner
        // up with the item's origin, matching the item's content box.
        addChildWithZOrderAndTag(pImage, 0, tag);
        pImage->setAnchorPoint(VePoint(0, 0));
    }
    if (slot) removeChildWithCleanup(slot, true);
    slot = pImage;
}

void VeMenuItemSprite::setNormalImage(VeNode* pImage)
{
    // Without this check, passing the current image would remove it as the old picture right after
    // adding it, leaving the slot pointing at a node that is no longer a child.
    if (pImage == m_pNormalImage) return;
    replaceImage(m_pNormalImage, pImage, kVeNormalTag);
    // Clearing the normal image keeps the item's size: there is no picture to take one from.
    if (pImage) setContentSize(pImage->getContentSize());
    updateImagesVisibility();
}

void VeMenuItemSprite::setSelectedImage(VeNode* pImage)
{
    if (pImage == m_pSelectedImage) return;
    replaceImage(m_pSelectedImage, pImage, kVeSelectedTag);
    updateImagesVisibility();
}

void VeMenuItemSprite::setDisabledImage(VeNode* pImage)
{
    if (pImage == m_pDisabledImage) return;
    replaceImage(m_pDisabledImage, pImage, kVeDisableTag);
    updateImagesVisibility();
}

void VeMenuItemSprite::selected()
{
    VeMenuItem::selected();
    // With no normal picture, the item only records the flag and changes no picture.
    if (!m_pNormalImage) return;
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
    if (m_pSelectedImage) {
        m_pNormalImage->setVisible(false);
        m_pSelectedImage->setVisible(true);
    } else {
        m_pNormalImage->setVisible(true);
    }
}

void VeMenuItemSprite::unselected()
{
    VeMenuItem::unselected();
    if (!m_pNormalImage) return;
    // Always ends on the normal picture, whatever the enabled state; updateImagesVisibility is
    // what shows the disabled one.
    m_pNormalImage->setVisible(true);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
}

void VeMenuItemSprite::setEnabled(bool bEnabled)
{
    // Skipping an unchanged value keeps updateImagesVisibility from hiding a held press's selected
    // picture.
    if (m_bEnabled == bEnabled) return;
    VeMenuItem::setEnabled(bEnabled);
    updateImagesVisibility();
}

void VeMenuItemSprite::updateImagesVisibility()
{
    // The disabled picture shows only when the item is disabled and the picture is present; a
    // disabled item with no disabled picture keeps showing its normal one. The selected picture is
    // always hidden here, since selected() applies the selection.
    const bool showDisabled = !m_bEnabled && m_pDisabledImage;
    if (m_pNormalImage) m_pNormalImage->setVisible(!showDisabled);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(showDisabled);
}

// ---------------------------------------------------------------------------------------------

VeMenuItemImage* VeMenuItemImage::create()
{
    auto* pRet = new VeMenuItemImage();
    pRet->init();
    pRet->autorelease();
    return pRet;
}

VeMenuItemImage* VeMenuItemImage::create(const char* normalImage, const char* selectedImage)
{
    return createWithDisabledImage(normalImage, selectedImage, nullptr, nullptr, nullptr);
}

VeMenuItemImage* VeMenuItemImage::create(const char* normalImage, const char* selectedImage, VeObject* target,
                                         SEL_MenuHandler selector)
{
    return createWithDisabledImage(normalImage, selectedImage, nullptr, target, selector);
}

VeMenuItemImage* VeMenuItemImage::createWithDisabledImage(const char* normalImage, const char* selectedImage,
                                                          const char* disabledImage, VeObject* target,
                                                          SEL_MenuHandler selector)
{
    auto* pRet = new VeMenuItemImage();
    pRet->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector);
    pRet->autorelease();
    return pRet;
}

bool VeMenuItemImage::init()
{
    return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool VeMenuItemImage::initWithNormalImage(const char* normalImage, const char* selectedImage,
                                          const char* disabledImage, VeObject* target, SEL_MenuHandler selector)
{
    // A null path gives no sprite, so that slot stays empty.
    auto load = [](const char* file) -> VeNode* { return file ? VeSprite::create(file) : nullptr; };
    return initWithNormalSprite(load(normalImage), load(selectedImage), load(disabledImage), target, selector);
}

} // namespace ve
