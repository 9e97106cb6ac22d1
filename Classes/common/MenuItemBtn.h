#pragma once
// A captioned menu button: a VeMenuItemSpriteSimple whose normal and grey images each carry
// their own caption, so the caption shrinks with the pressed image and greys out with the
// disabled one.
#include "Classes/common/VeMenuItemSpriteSimple.h"

#include <string>

namespace ve {
class VeLabelTTF;
}

class MenuItemBtn : public VeMenuItemSpriteSimple {
public:
    static constexpr const char* CAPTION_FONT = "gameui/huakangyuanti.ttf";

    // Null when the image cannot be loaded (logged).
    static MenuItemBtn* create(const char* file, ve::VeObject* target, ve::SEL_MenuHandler selector);

    // Replaces the caption of both images.
    void setCaption(std::string text, int fontSize);

    ve::VeLabelTTF* getNormalCaption() const { return m_pNormalCaption; }
    ve::VeLabelTTF* getDisabledCaption() const { return m_pDisabledCaption; }

private:
    ve::VeLabelTTF* m_pNormalCaption = nullptr;
    ve::VeLabelTTF* m_pDisabledCaption = nullptr;
};
