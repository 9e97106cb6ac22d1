#pragma once
// A menu item made from one image file: the image as it is while enabled, a grey copy of it
// while disabled. While pressed only the image shrinks a little (to 0.9), not the item, so the
// item's touch area stays the same.
#include "engine/menu/VeMenuItem.h"

class VeMenuItemSpriteSimple : public ve::VeMenuItem {
public:
    static constexpr float PRESSED_SCALE = 0.9f;
    static constexpr float PRESS_TIME = 0.05f;

    // False, logged, when the image cannot be loaded: the item needs both looks.
    bool init(const char* file, ve::VeObject* target, ve::SEL_MenuHandler selector);
    // The node's own init stays callable beside it (and unhidden).
    using ve::VeMenuItem::init;

    void selected() override;
    void unselected() override;
    void setEnabled(bool value) override;
    virtual void updateImagesVisibility();

    ve::VeNode* getNormalImage() const { return m_pNormalImage; }
    ve::VeNode* getDisabledImage() const { return m_pDisabledImage; }

protected:
    ve::VeNode* m_pNormalImage = nullptr;
    ve::VeNode* m_pDisabledImage = nullptr;

private:
    void scaleNormalImage(float scale);
};
