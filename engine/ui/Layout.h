/*
 * Declares Layout, a Widget that overrides adding, removing and sorting children, entering,
 * leaving, visiting and hit testing, so it sees every child change and every draw. Its fields pair
 * each setting with the node that draws it. Colours, opacity, gradient vector, image file, cap
 * insets and texture type sit next to the solid layer, the gradient layer, the background image
 * and the stencil shape. Protected helpers are named for the background image, the two clipping
 * modes and three of the four layout types.
 */
#pragma once
// The container widget (a panel in the editor): places its children by one of four layout
// types, may draw a solid or gradient colour and a plain or nine-slice background image, and
// may clip its children to its rectangle by the stencil buffer or the scissor test. Children
// are placed lazily, during the draw that follows a change.

#include "engine/ui/Widget.h"

namespace ve {
class VeLayerColor;
class VeLayerGradient;
} // namespace ve

namespace ve::ui {

// Held as a plain int in m_eColorType, like the other two enums here, so the setters take int
// rather than the enum type.
enum LayoutBackGroundColorType {
    LAYOUT_COLOR_NONE = 0,
    LAYOUT_COLOR_SOLID = 1,
    LAYOUT_COLOR_GRADIENT = 2,
};

// LAYOUT_ABSOLUTE is the default in m_eLayoutType; ListView switches between the two linear values
// when its direction changes.
enum LayoutType {
    LAYOUT_ABSOLUTE = 0,
    LAYOUT_LINEAR_VERTICAL = 1,
    LAYOUT_LINEAR_HORIZONTAL = 2,
    LAYOUT_RELATIVE = 3,
};

// Stencil is the default in m_eClippingType, but m_bClippingEnabled starts false, so neither kind
// applies on a new layout.
enum LayoutClippingType { LAYOUT_CLIPPING_STENCIL = 0, LAYOUT_CLIPPING_SCISSOR = 1 };

class Layout : public Widget {
public:
    Layout();
    ~Layout() override;
    static Layout* create();
    // Has the shape the object factory calls: no arguments and a VeObject* result.
    static VeObject* newInstance() { return create(); }
    bool init() override;

    void addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag) override;
    void removeChildWithCleanup(VeNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    void onEnter() override;
    void onExit() override;
    void visit() override;
    VeRect hitRect() override;
    std::string getDescription() const override { return "Layout"; }

    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled() const { return m_bClippingEnabled; }
    virtual void setLayoutType(int type);
    virtual int getLayoutType() const { return m_eLayoutType; }
    virtual void doLayout();

    void setClippingType(int type);
    int getClippingType() const { return m_eClippingType; }
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return m_bBackGroundScale9Enabled; }
    void setBackGroundImage(const char* fileName, int texType = UI_TEX_TYPE_LOCAL);
    void setBackGroundImageCapInsets(const VeRect& capInsets);
    const VeRect& getBackGroundImageCapInsets() const { return m_backGroundImageCapInsets; }
    void setBackGroundColorType(int type);
    int getBackGroundColorType() const { return m_eColorType; }
    void setBackGroundColor(const VeColor3B& color);
    void setBackGroundGradientColors(const VeColor3B& start, const VeColor3B& end);
    void setBackGroundColorOpacity(unsigned char opacity);
    void setBackGroundColorVector(const VePoint& vector);
    const VeSize& getBackGroundImageTextureSize() const { return m_backGroundImageTextureSize; }
    VeNode* getBackGroundImage() const { return m_pBackGroundImage; }
    void supplyDefaultLayoutParameter(Widget* child);
    const VeRect& getClippingRect();
    bool isLayoutDirty() const { return m_bDoLayoutDirty; }

protected:
    void onSizeChanged() override;
    // Gives clone an empty Layout to copy into; ListView overrides it in the same way with its own
    // create.
    Widget* createEmptyClone() override { return Layout::create(); }
    void copyClassProperties(Widget* model) override;

    void addBackGroundImage();
    void updateBackGroundImageRGBA();
    void setStencilClippingSize(const VeSize& size);
    void visitWithStencil();
    void visitWithScissor();
    void doLinearVertical();
    void doLinearHorizontal();
    void doRelative();

    bool m_bClippingEnabled = false;
    bool m_bBackGroundScale9Enabled = false;
    // Held as a VeNode because it may be a plain image or a nine-slice image, as
    // m_bBackGroundScale9Enabled chooses.
    VeNode* m_pBackGroundImage = nullptr;
    std::string m_strBackGroundImageFileName;
    VeRect m_backGroundImageCapInsets;
    int m_eColorType = LAYOUT_COLOR_NONE;
    int m_eBackGroundImageTexType = UI_TEX_TYPE_LOCAL;
    // The solid and gradient layers are separate nodes, one for each colour type other than none.
    VeLayerColor* m_pColorRender = nullptr;
    VeLayerGradient* m_pGradientRender = nullptr;
    VeColor3B m_backGroundColor = veWHITE;
    VeColor3B m_backGroundStartColor = veWHITE;
    VeColor3B m_backGroundEndColor = veWHITE;
    // Gradient direction; defaults to (0, -1), along the negative y axis.
    VePoint m_backGroundColorVector{0.0f, -1.0f};
    // 255 is fully opaque; the background image has its own opacity in m_cBackGroundImageOpacity.
    unsigned char m_cBackGroundColorOpacity = 255;
    VeSize m_backGroundImageTextureSize;
    int m_eLayoutType = LAYOUT_ABSOLUTE;
    int m_eClippingType = LAYOUT_CLIPPING_STENCIL;
    // The stencil shape: a solid rectangle of the layout's size, owned here, never a child.
    VeLayerColor* m_pClippingStencil = nullptr;
    bool m_bHandleScissor = false;
    VeRect m_clippingRect;
    // Starts true, so a new layout places its children at its first draw; isLayoutDirty reads it.
    bool m_bDoLayoutDirty = true;
    VeColor3B m_backGroundImageColor = veWHITE;
    unsigned char m_cBackGroundImageOpacity = 255;
};

} // namespace ve::ui
