#pragma once
// A channel tab of the chat panel: a transparent menu item whose look is one of two pictures,
// selected or not.
#include "engine/menu/VeMenuItem.h"

namespace ve {
class VeSprite;
}

class ChatTypeBtn : public ve::VeMenuItemImage {
public:
    static ChatTypeBtn* create(const char* normalImage, const char* selectedImage, ve::VeObject* target,
                               ve::SEL_MenuHandler selector);
    static ChatTypeBtn* create(const char* normalImage, const char* selectedImage, const char* disabledImage,
                               ve::VeObject* target, ve::SEL_MenuHandler selector);

    // Both pictures, the "off" one shown, centred on the "off" picture.
    void setTabImages(const char* offImage, const char* onImage);
    void selectTab();
    void unselectTab();
    bool isTabSelected() const;

private:
    ve::VeSprite* m_pOffSprite = nullptr;
    ve::VeSprite* m_pOnSprite = nullptr;
};
