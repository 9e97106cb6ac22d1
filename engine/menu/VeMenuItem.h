#pragma once
// Tappable menu items: a target with a member callback, enabled and selected states. The sprite
// item shows one of three child nodes (normal, selected, disabled) according to that state.

#include "engine/core/VeNode.h"

namespace ve {

class VeMenuItem : public VeNodeRGBA {
public:
    VeMenuItem() = default;
    ~VeMenuItem() override;
    static VeMenuItem* create();
    static VeMenuItem* create(VeObject* rec, SEL_MenuHandler selector);
    bool initWithTarget(VeObject* rec, SEL_MenuHandler selector);

    // The item's rectangle in its parent's coordinates.
    VeRect rect();

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void registerScriptTapHandler(int nHandler);
    virtual void unregisterScriptTapHandler();
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }
    virtual bool isSelected() { return m_bSelected; }

    void setTarget(VeObject* rec, SEL_MenuHandler selector);
    int getScriptTapHandler() const { return m_nScriptTapHandler; }

protected:
    bool m_bSelected = false;
    bool m_bEnabled = false;

private:
    VeObject* m_pListener = nullptr; // not retained
    SEL_MenuHandler m_pfnSelector = nullptr;
    int m_nScriptTapHandler = 0;
};

enum { kVeNormalTag = 1, kVeSelectedTag = 2, kVeDisableTag = 3 };

class VeMenuItemSprite : public VeMenuItem {
public:
    VeMenuItemSprite() = default;
    static VeMenuItemSprite* create(VeNode* normalSprite, VeNode* selectedSprite, VeNode* disabledSprite = nullptr);
    static VeMenuItemSprite* create(VeNode* normalSprite, VeNode* selectedSprite, VeObject* target,
                                    SEL_MenuHandler selector);
    static VeMenuItemSprite* create(VeNode* normalSprite, VeNode* selectedSprite, VeNode* disabledSprite,
                                    VeObject* target, SEL_MenuHandler selector);
    bool initWithNormalSprite(VeNode* normalSprite, VeNode* selectedSprite, VeNode* disabledSprite,
                              VeObject* target, SEL_MenuHandler selector);

    virtual VeNode* getNormalImage() { return m_pNormalImage; }
    virtual void setNormalImage(VeNode* pImage);
    virtual VeNode* getSelectedImage() { return m_pSelectedImage; }
    virtual void setSelectedImage(VeNode* pImage);
    virtual VeNode* getDisabledImage() { return m_pDisabledImage; }
    virtual void setDisabledImage(VeNode* pImage);
    virtual void updateImagesVisibility();

    void selected() override;
    void unselected() override;
    void setEnabled(bool bEnabled) override;

private:
    // Swaps the child held in one of the three image slots.
    void replaceImage(VeNode*& slot, VeNode* pImage, int tag);

    VeNode* m_pNormalImage = nullptr;
    VeNode* m_pSelectedImage = nullptr;
    VeNode* m_pDisabledImage = nullptr;
};

// A sprite item whose three pictures are loaded from image files.
class VeMenuItemImage : public VeMenuItemSprite {
public:
    VeMenuItemImage() = default;
    static VeMenuItemImage* create();
    static VeMenuItemImage* create(const char* normalImage, const char* selectedImage);
    static VeMenuItemImage* create(const char* normalImage, const char* selectedImage, VeObject* target,
                                   SEL_MenuHandler selector);
    static VeMenuItemImage* createWithDisabledImage(const char* normalImage, const char* selectedImage,
                                                    const char* disabledImage, VeObject* target,
                                                    SEL_MenuHandler selector);
    bool init() override;
    // A file that cannot be loaded leaves its picture unset.
    bool initWithNormalImage(const char* normalImage, const char* selectedImage, const char* disabledImage,
                             VeObject* target, SEL_MenuHandler selector);
};

} // namespace ve
