/*
 * Creates the button through createNode and rebuilds a caption label on each of its normal and
 * disabled images.
 */
#include "Classes/common/MenuItemBtn.h"

#include "Classes/core/CreateNode.h"
#include "engine/label/VeLabelTTF.h"

MenuItemBtn* MenuItemBtn::create(const char* file, ve::VeObject* target, ve::SEL_MenuHandler selector) { return createNode<MenuItemBtn>(file, target, selector); }

void MenuItemBtn::setCaption(std::string text, int fontSize)
{
    // The centre comes from the item's own content size, and each caption is placed at that point
    // inside its image.
    const ve::VePoint centre(getContentSize().width / 2, getContentSize().height / 2);
    auto recaption = [&](ve::VeNode* image, ve::VeLabelTTF*& caption) {
        if (caption) {
            // Any earlier caption is removed first, so repeated calls leave at most one caption
            // per image; a missing image leaves its slot null.
            caption->removeFromParentAndCleanup(true);
            caption = nullptr;
        }
        if (!image)
            return;
        caption = ve::VeLabelTTF::createWithFont(text.c_str(), CAPTION_FONT, static_cast<float>(fontSize));
        if (!caption)
            return;
        caption->setPosition(centre);
        caption->setColor(ve::VeColor3B{255, 255, 204});
        image->addChild(caption);
    };
    recaption(m_pNormalImage, m_pNormalCaption);
    recaption(m_pDisabledImage, m_pDisabledCaption);
}
