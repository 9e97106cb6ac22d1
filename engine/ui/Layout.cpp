/*
 * Implements the container widget that places its widget children, draws an optional background
 * and can clip what it draws. Adding or removing children, resizing, entering the scene or
 * changing the layout type sets m_bDoLayoutDirty. The next sortAllChildren then runs doLayout,
 * which places children by their linear or relative layout parameters. visit picks plain drawing,
 * stencil clipping or scissor clipping. Stencil layouts share the two file-level counters, so each
 * nested stencil clip takes one bit of the stencil buffer.
 */
#include "engine/ui/Layout.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/layers/VeLayer.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/VeScale9Sprite.h"
#include "engine/ui/WidgetSearch.h"
#include "platform/base/CachedCast.h"

#include <GLES2/gl2.h>

#include <cstdio>

namespace ve::ui {

VE_UI_REGISTER_CLASS(Layout, "Layout")

namespace {
// Shared by every layout, main thread only.
GLint s_stencilBits = -1;
// s_stencilBits is the stencil depth read when stencil clipping is turned on. At -1 no read has
// happened yet, and stencil clipping falls back to plain drawing. s_currentStencilLayer is the bit
// index of the innermost stencil clip now drawing, or -1 when none is.
GLint s_currentStencilLayer = -1;
} // namespace

Layout::Layout() { m_nWidgetType = WidgetTypeContainer; }

Layout::~Layout()
{
    // The stencil node is retained while stencil clipping is on, so it is released here if it is
    // still held.
    VE_SAFE_RELEASE(m_pClippingStencil);
}

Layout* Layout::create() { return createWidgetOf<Layout>(); }

bool Layout::init()
{
    if (!VeNode::init()) return false;
    initWidgetParts();
    // A layout starts at zero size with a bottom-left anchor.
    setIgnoreSize(false);
    setSize(VeSizeZero);
    setAnchorPoint(VePointZero);
    return true;
}

// --- children ---------------------------------------------------------------------------------

void Layout::addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag)
{
    // Gives the child a parameter that matches the current layout type if it has none, so doLayout
    // will place it. A null child is skipped.
    supplyDefaultLayoutParameter(platform::cachedCast<Widget>(child));
    Widget::addChildWithZOrderAndTag(child, zOrder, tag);
    // Placement is deferred: this flag makes the next doLayout run.
    m_bDoLayoutDirty = true;
    markPictureChanged();
}

void Layout::removeChildWithCleanup(VeNode* child, bool cleanup)
{
    // The remaining children are placed again on the next sort.
    Widget::removeChildWithCleanup(child, cleanup);
    m_bDoLayoutDirty = true;
    markPictureChanged();
}

void Layout::removeAllChildrenWithCleanup(bool cleanup)
{
    Widget::removeAllChildrenWithCleanup(cleanup);
    m_bDoLayoutDirty = true;
    markPictureChanged();
}

void Layout::sortAllChildren()
{
    Widget::sortAllChildren();
    // Layout happens here, after the children are sorted. doLayout returns at once unless a change
    // has set the dirty flag.
    doLayout();
}

void Layout::onEnter()
{
    Widget::onEnter();
    // The stencil node is not a child, so it gets its enter and exit calls from here.
    if (m_pClippingStencil) m_pClippingStencil->onEnter();
    m_bDoLayoutDirty = true;
    markPictureChanged();
}

void Layout::onExit()
{
    Widget::onExit();
    if (m_pClippingStencil) m_pClippingStencil->onExit();
}

// Hits are tested in local space over the full size from the origin, whatever the anchor is.
VeRect Layout::hitRect() { return VeRect(0, 0, m_size.width, m_size.height); }

void Layout::onSizeChanged()
{
    Widget::onSizeChanged();
    // The content size, stencil size, background image, colour layer and gradient layer all follow
    // the new size, and the image stays centred.
    setContentSize(m_size);
    setStencilClippingSize(m_size);
    m_bDoLayoutDirty = true;
    markPictureChanged();
    if (m_pBackGroundImage) {
        m_pBackGroundImage->setPosition(VePoint(m_size.width / 2, m_size.height / 2));
        if (m_bBackGroundScale9Enabled) {
            static_cast<extension::VeScale9Sprite*>(m_pBackGroundImage)->setPreferredSize(m_size);
        }
    }
    if (m_pColorRender) m_pColorRender->setContentSize(m_size);
    if (m_pGradientRender) m_pGradientRender->setContentSize(m_size);
}

// --- drawing and clipping ---------------------------------------------------------------------

void Layout::visit()
{
    // A disabled layout draws neither itself nor its children.
    if (!m_bEnabled) return;
    if (!m_bClippingEnabled) {
        VeNode::visit();
        return;
    }
    switch (m_eClippingType) {
    case LAYOUT_CLIPPING_STENCIL: visitWithStencil(); break;
    case LAYOUT_CLIPPING_SCISSOR: visitWithScissor(); break;
    default: break;
    }
}

void Layout::setClippingEnabled(bool enabled)
{
    markPictureChanged();
    if (enabled == m_bClippingEnabled) return;
    m_bClippingEnabled = enabled;
    // Scissor clipping needs no extra node; only stencil clipping keeps one.
    if (m_eClippingType != LAYOUT_CLIPPING_STENCIL) return;
    if (enabled) {
        // The stencil depth is read on each enable and shared by all layouts through
        // s_stencilBits.
        glGetIntegerv(GL_STENCIL_BITS, &s_stencilBits);
        // Only this layer's shape matters: visitWithStencil draws it with a test that always
        // fails, so its colour never reaches the screen.
        m_pClippingStencil = VeLayerColor::create(_veColor4B{0, 255, 0, 255}, 0, 0);
        // If the layout is already running, the node must be entered by hand. It is retained here
        // and released on disable or in the destructor.
        if (m_bRunning) m_pClippingStencil->onEnter();
        m_pClippingStencil->retain();
        setStencilClippingSize(m_size);
    } else {
        if (m_bRunning) m_pClippingStencil->onExit();
        m_pClippingStencil->release();
        m_pClippingStencil = nullptr;
    }
}

void Layout::setClippingType(int type)
{
    markPictureChanged();
    if (type == m_eClippingType) return;
    const bool clipping = isClippingEnabled();
    // Changing the type goes through disable and re-enable. This releases the stencil node under
    // the old type and creates one only if the new type is stencil. For example, switching from
    // stencil to scissor with clipping on releases the node and creates none.
    setClippingEnabled(false);
    m_eClippingType = type;
    setClippingEnabled(clipping);
}

void Layout::setStencilClippingSize(const VeSize& size)
{
    markPictureChanged();
    // Only a stencil-clipping layout with its node has a shape to resize. Otherwise the size is
    // ignored, and enabling clipping later sizes the node from m_size.
    if (m_bClippingEnabled && m_eClippingType == LAYOUT_CLIPPING_STENCIL && m_pClippingStencil) {
        m_pClippingStencil->setContentSize(size);
    }
}

void Layout::visitWithStencil()
{
    // Drawing falls back to unclipped when there is no visible stencil node, no stencil buffer, or
    // every stencil bit is already taken by enclosing clips. For example, with 8 bits, layers 0 to
    // 7 can nest and a ninth draws unclipped.
    if (!m_pClippingStencil || !m_pClippingStencil->isVisible() || s_stencilBits < 1 ||
        s_currentStencilLayer + 1 == s_stencilBits) {
        VeNode::visit();
        return;
    }
    ++s_currentStencilLayer;
    const GLint layer = s_currentStencilLayer;
    // Each nesting level owns one bit. At layer 2, maskLayer is 4, maskLayerL is 3 (the enclosing
    // layers' bits), and maskLayerLE is 7.
    const GLuint maskLayer = 1u << layer;
    const GLuint maskLayerL = maskLayer - 1;
    const GLuint maskLayerLE = maskLayer | maskLayerL;

    // The caller's stencil state is saved and restored after the children draw, because enclosing
    // clips rely on it.
    const GLboolean stencilWasOn = glIsEnabled(GL_STENCIL_TEST);
    GLint writeMask = 0, func = 0, ref = 0, valueMask = 0, fail = 0, passDepthFail = 0, passDepthPass = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &passDepthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &passDepthPass);

    glEnable(GL_STENCIL_TEST);
    glStencilMask(maskLayer);
    GLboolean depthWriteMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    // Depth writes are off while the stencil shape draws, so the invisible shape leaves no depth
    // behind. The saved depth mask is restored before the children draw.
    glDepthMask(GL_FALSE);

    // Clear this layer's bit over the whole surface (the write mask limits the clear to it).
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);

    // Write the layout's rectangle into the bit; nothing reaches the colour buffer.
    glStencilFunc(GL_NEVER, static_cast<GLint>(maskLayer), maskLayer);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    kmGLPushMatrix();
    // The stencil node is not a child, so the layout's own transform is pushed around its draw.
    transform();
    m_pClippingStencil->visit();
    kmGLPopMatrix();

    glDepthMask(depthWriteMask);
    // Children now draw only where this bit and every enclosing layer's bit are set, so nested
    // clips intersect. The stencil values themselves are left untouched.
    glStencilFunc(GL_EQUAL, static_cast<GLint>(maskLayerLE), maskLayerLE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    VeNode::visit();

    glStencilFunc(static_cast<GLenum>(func), ref, static_cast<GLuint>(valueMask));
    glStencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(passDepthFail), static_cast<GLenum>(passDepthPass));
    glStencilMask(static_cast<GLuint>(writeMask));
    if (!stencilWasOn) glDisable(GL_STENCIL_TEST);
    // Restores the caller's state and frees this bit for the next sibling.
    --s_currentStencilLayer;
}

// Worked out at every call: the layout or any ancestor may have moved, scaled or been
// re-parented since the last one.
const VeRect& Layout::getClippingRect()
{
    // This layout starts as the one that switches the scissor test on and off. The flag turns
    // false when an enclosing scissor layout already does so.
    m_bHandleScissor = true;
    const VePoint world = convertToWorldSpace(VePointZero);
    const VeAffineTransform t = nodeToWorldTransform();
    // The size in world units takes only the x and y scale terms of the transform.
    const float scissorWidth = m_size.width * t.a;
    const float scissorHeight = m_size.height * t.d;
    Layout* clippingParent = nullptr;
    // The walk climbs only through layouts; the first ancestor that is not a layout ends it. The
    // nearest clipping layout supplies the rect to clip against, and any scissor-clipping one
    // above also owns the scissor test.
    for (VeNode* parent = getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (!layout) break;
        if (layout->isClippingEnabled()) {
            if (!clippingParent) clippingParent = layout;
            if (layout->getClippingType() == LAYOUT_CLIPPING_SCISSOR) {
                m_bHandleScissor = false;
                break;
            }
        }
    }
    const VePoint& anchor = getAnchorPoint();
    // Shifting by the anchor makes x, y the bottom-left corner in world space.
    float x = world.x - scissorWidth * anchor.x;
    float y = world.y - scissorHeight * anchor.y;
    float w = scissorWidth;
    float h = scissorHeight;
    if (clippingParent) {
        // The parent's rect is worked out recursively, so the result narrows all the way up the
        // chain. For example, with a parent rect from x 0 to 100 and this layout at world x -20
        // with width 50, leftOffset is -20, so x becomes 0 and w becomes 30. rightOffset is -70,
        // so w stays 30.
        const VeRect r = clippingParent->getClippingRect();
        const float leftOffset = world.x - r.origin.x;
        if (leftOffset < 0) {
            x = r.origin.x;
            w += leftOffset;
        }
        const float rightOffset = (world.x + scissorWidth) - (r.origin.x + r.size.width);
        if (rightOffset > 0) w -= rightOffset;
        const float topOffset = (world.y + scissorHeight) - (r.origin.y + r.size.height);
        if (topOffset > 0) h -= topOffset;
        const float bottomOffset = world.y - r.origin.y;
        if (bottomOffset < 0) {
            y = r.origin.y;
            h += bottomOffset;
        }
        // A layout wholly outside its parent's clip gets an empty rect rather than a negative one.
        if (w < 0) w = 0;
        if (h < 0) h = 0;
    }
    m_clippingRect = VeRect(x, y, w, h);
    return m_clippingRect;
}

void Layout::visitWithScissor()
{
    const VeRect r = getClippingRect();
    // Only the outermost scissor layout switches the test on and off. Nested ones only set a
    // narrower box, which their parent's rect already bounds.
    if (m_bHandleScissor) glEnable(GL_SCISSOR_TEST);
    // With no GL view, the scissor box is left as it was.
    if (VeEGLViewProtocol* view = VeDirector::sharedDirector()->getOpenGLView()) {
        view->setScissorInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
    }
    VeNode::visit();
    if (m_bHandleScissor) glDisable(GL_SCISSOR_TEST);
}

// --- background -------------------------------------------------------------------------------

void Layout::setBackGroundColorType(int type)
{
    // Setting the same type keeps the existing renderer and its settings.
    if (type == m_eColorType) return;
    auto dropColour = [this] {
        if (m_pColorRender) removeRenderer(m_pColorRender);
        m_pColorRender = nullptr;
    };
    auto dropGradient = [this] {
        if (m_pGradientRender) removeRenderer(m_pGradientRender);
        m_pGradientRender = nullptr;
    };
    // The old type's renderers are removed. The stored colours, opacity and vector stay, so a new
    // renderer starts with them.
    switch (m_eColorType) {
    case LAYOUT_COLOR_NONE:
        dropColour();
        dropGradient();
        break;
    case LAYOUT_COLOR_SOLID: dropColour(); break;
    case LAYOUT_COLOR_GRADIENT: dropGradient(); break;
    default: break;
    }
    m_eColorType = type;
    switch (m_eColorType) {
    case LAYOUT_COLOR_SOLID:
        m_pColorRender = VeLayerColor::create();
        // A new renderer takes the stored size, opacity and colours at once.
        m_pColorRender->setContentSize(m_size);
        m_pColorRender->setOpacity(m_cBackGroundColorOpacity);
        m_pColorRender->setColor(m_backGroundColor);
        // Z order -2 keeps the colour layer behind the background image, which is added at -1.
        addRenderer(m_pColorRender, -2);
        break;
    case LAYOUT_COLOR_GRADIENT:
        m_pGradientRender = VeLayerGradient::create();
        m_pGradientRender->setContentSize(m_size);
        m_pGradientRender->setOpacity(m_cBackGroundColorOpacity);
        m_pGradientRender->setStartColor(m_backGroundStartColor);
        m_pGradientRender->setEndColor(m_backGroundEndColor);
        m_pGradientRender->setVector(m_backGroundColorVector);
        addRenderer(m_pGradientRender, -2);
        break;
    default: break;
    }
}

void Layout::setBackGroundColor(const VeColor3B& color)
{
    m_backGroundColor = color;
    if (m_pColorRender) m_pColorRender->setColor(color);
}

void Layout::setBackGroundGradientColors(const VeColor3B& start, const VeColor3B& end)
{
    m_backGroundStartColor = start;
    if (m_pGradientRender) m_pGradientRender->setStartColor(start);
    m_backGroundEndColor = end;
    if (m_pGradientRender) m_pGradientRender->setEndColor(end);
}

void Layout::setBackGroundColorOpacity(unsigned char opacity)
{
    // The stored opacity also reaches any renderer created by a later type change.
    m_cBackGroundColorOpacity = opacity;
    switch (m_eColorType) {
    case LAYOUT_COLOR_SOLID: m_pColorRender->setOpacity(opacity); break;
    case LAYOUT_COLOR_GRADIENT: m_pGradientRender->setOpacity(opacity); break;
    default: break;
    }
}

void Layout::setBackGroundColorVector(const VePoint& vector)
{
    m_backGroundColorVector = vector;
    if (m_pGradientRender) m_pGradientRender->setVector(vector);
}

void Layout::addBackGroundImage()
{
    // The kind of image node follows the nine-slice setting. Either kind is centred in the layout.
    if (m_bBackGroundScale9Enabled) {
        auto* nine = extension::VeScale9Sprite::create();
        m_pBackGroundImage = nine;
        addRenderer(nine, -1);
        // A nine-slice image is stretched to the layout size. A plain sprite keeps the size of its
        // image.
        nine->setPreferredSize(m_size);
    } else {
        m_pBackGroundImage = VeSprite::createEmpty();
        addRenderer(m_pBackGroundImage, -1);
    }
    m_pBackGroundImage->setPosition(VePoint(m_size.width / 2, m_size.height / 2));
}

void Layout::setBackGroundImage(const char* fileName, int texType)
{
    // A null or empty name changes nothing, so setBackGroundImageScale9Enabled still works with no
    // file set.
    if (!fileName || !*fileName) return;
    if (!m_pBackGroundImage) addBackGroundImage();
    m_strBackGroundImageFileName = fileName;
    m_eBackGroundImageTexType = texType;
    if (m_bBackGroundScale9Enabled) {
        auto* nine = static_cast<extension::VeScale9Sprite*>(m_pBackGroundImage);
        // Other texture types load nothing, but the name and type are still stored.
        if (texType == UI_TEX_TYPE_PLIST) {
            nine->initWithSpriteFrameName(fileName);
        } else if (texType == UI_TEX_TYPE_LOCAL) {
            nine->initWithFile(fileName);
        }
        nine->setPreferredSize(m_size);
    } else {
        auto* sprite = static_cast<VeSprite*>(m_pBackGroundImage);
        if (texType == UI_TEX_TYPE_PLIST) {
            sprite->initWithSpriteFrameName(fileName);
        } else if (texType == UI_TEX_TYPE_LOCAL) {
            sprite->initWithFile(fileName);
        }
    }
    m_backGroundImageTextureSize = m_pBackGroundImage->getContentSize();
    m_pBackGroundImage->setPosition(VePoint(m_size.width / 2, m_size.height / 2));
    updateBackGroundImageRGBA();
}

void Layout::setBackGroundImageCapInsets(const VeRect& capInsets)
{
    m_backGroundImageCapInsets = capInsets;
    if (m_bBackGroundScale9Enabled && m_pBackGroundImage) {
        static_cast<extension::VeScale9Sprite*>(m_pBackGroundImage)->setCapInsets(capInsets);
    }
}

void Layout::setBackGroundImageScale9Enabled(bool enabled)
{
    // Rebuilds the image node as the other kind, then reloads the stored file and cap insets into
    // it.
    if (enabled == m_bBackGroundScale9Enabled) return;
    if (m_pBackGroundImage) removeRenderer(m_pBackGroundImage);
    m_pBackGroundImage = nullptr;
    m_bBackGroundScale9Enabled = enabled;
    addBackGroundImage();
    setBackGroundImage(m_strBackGroundImageFileName.c_str(), m_eBackGroundImageTexType);
    setBackGroundImageCapInsets(m_backGroundImageCapInsets);
}

void Layout::updateBackGroundImageRGBA()
{
    // Colour and opacity apply only if the image node exposes the RGBA protocol.
    if (auto* rgba = m_pBackGroundImage ? m_pBackGroundImage->getRGBAProtocol() : nullptr) {
        rgba->setColor(m_backGroundImageColor);
        rgba->setOpacity(m_cBackGroundImageOpacity);
    }
}

// --- placing the children ---------------------------------------------------------------------

void Layout::setLayoutType(int type)
{
    m_eLayoutType = type;
    VeObject* obj = nullptr;
    // Children gain a default parameter for the new type, and parameters they already hold are
    // kept.
    VEARRAY_FOREACH(m_pWidgetChildren, obj) { supplyDefaultLayoutParameter(static_cast<Widget*>(obj)); }
    m_bDoLayoutDirty = true;
    markPictureChanged();
}

void Layout::supplyDefaultLayoutParameter(Widget* child)
{
    if (!child) return;
    switch (m_eLayoutType) {
    case LAYOUT_RELATIVE:
        // Only a child that lacks a parameter of the matching kind gets a new default one.
        if (!child->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE)) {
            child->setLayoutParameter(RelativeLayoutParameter::create());
        }
        break;
    case LAYOUT_LINEAR_VERTICAL:
    case LAYOUT_LINEAR_HORIZONTAL:
        if (!child->getLayoutParameter(LAYOUT_PARAMETER_LINEAR)) {
            child->setLayoutParameter(LinearLayoutParameter::create());
        }
        break;
    default: break;
    }
}

void Layout::doLayout()
{
    // The flag is cleared only after placing, so one change leads to one pass. Other layout types
    // leave the children where they are.
    if (!m_bDoLayoutDirty) return;
    switch (m_eLayoutType) {
    case LAYOUT_LINEAR_VERTICAL: doLinearVertical(); break;
    case LAYOUT_LINEAR_HORIZONTAL: doLinearHorizontal(); break;
    case LAYOUT_RELATIVE: doRelative(); break;
    default: break;
    }
    m_bDoLayoutDirty = false;
}

namespace {

// Places the children that carry a linear parameter in list order: place answers the anchor
// position before margins; the left and top margins are applied here, and after each child
// advance moves the running edge past it.
template <class Place, class Advance>
void placeLinear(VeArray* children, const Place& place, const Advance& advance)
{
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(children, obj)
    {
        auto* child = static_cast<Widget*>(obj);
        auto* p = static_cast<LinearLayoutParameter*>(child->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
        // Children without a linear parameter are skipped and do not move the running edge.
        if (!p) continue;
        const VePoint pos = place(p->getGravity(), child->getAnchorPoint(), child->getSize());
        const Margin& m = p->getMargin();
        // The left margin moves the child right. The top margin moves it down, since y grows
        // upward.
        child->setPosition(VePoint(pos.x + m.left, pos.y - m.top));
        advance(child, m);
    }
}

} // namespace

void Layout::doLinearVertical()
{
    const VeSize l = m_size;
    // Children stack downward from the top edge. For example, with height 100 and a child 40 by
    // 20, anchor 0.5, 0.5, left gravity and top margin 5: x is 20 and y is 100 - 10 - 5 = 85. The
    // next top is the child's bottom, 75, less its bottom margin.
    float top = l.height;
    placeLinear(
        m_pWidgetChildren,
        [&](int gravity, const VePoint& a, const VeSize& s) {
            float x = a.x * s.width;
            // Gravity picks x, and any other gravity leaves the child at the left edge.
            if (gravity == LINEAR_GRAVITY_CENTER_HORIZONTAL) x = l.width / 2.0f - s.width * (0.5f - a.x);
            if (gravity == LINEAR_GRAVITY_RIGHT) x = l.width - (1.0f - a.x) * s.width;
            return VePoint(x, top - (1.0f - a.y) * s.height);
        },
        [&](Widget* child, const Margin& m) { top = child->getBottomInParent() - m.bottom; });
}

void Layout::doLinearHorizontal()
{
    const VeSize l = m_size;
    // Children run rightward from x 0. Gravity picks y, and anything other than bottom or
    // centre-vertical aligns the child to the top.
    float left = 0.0f;
    placeLinear(
        m_pWidgetChildren,
        [&](int gravity, const VePoint& a, const VeSize& s) {
            float y = l.height - (1.0f - a.y) * s.height;
            if (gravity == LINEAR_GRAVITY_BOTTOM) y = a.y * s.height;
            if (gravity == LINEAR_GRAVITY_CENTER_VERTICAL) y = l.height / 2.0f - s.height * (0.5f - a.y);
            return VePoint(left + a.x * s.width, y);
        },
        [&](Widget* child, const Margin& m) { left = child->getRightInParent() + m.right; });
}

namespace {

// Position of a child against the layout (align 0 to 9) or against a placed sibling (10 to 21).
VePoint relativePosition(int align, const VeSize& l, const VePoint& a, const VeSize& s, Widget* r)
{
    // Each candidate places the child's anchor so that its box meets that edge. For example, with
    // layout 100 by 50, child 20 by 10 and anchor 0.5, 0.5: centreX is 50, centreY is 25, right is
    // 90 and top is 45.
    const float left = a.x * s.width;
    const float centreX = l.width * 0.5f - s.width * (0.5f - a.x);
    const float right = l.width - (1.0f - a.x) * s.width;
    const float top = l.height - (1.0f - a.y) * s.height;
    const float centreY = l.height * 0.5f - s.height * (0.5f - a.y);
    const float bottom = a.y * s.height;
    // Aligns 0 and 1 both give the top-left corner.
    switch (align) {
    case 0:
    case 1: return VePoint(left, top);
    case 2: return VePoint(centreX, top);
    case 3: return VePoint(right, top);
    case 4: return VePoint(left, centreY);
    case 5: return VePoint(centreX, centreY);
    case 6: return VePoint(right, centreY);
    case 7: return VePoint(left, bottom);
    case 8: return VePoint(centreX, bottom);
    case 9: return VePoint(right, bottom);
    default: break;
    }
    // Sibling aligns need a found sibling. Without one, or past 21, the child goes to the origin.
    if (!r || align > 21) return VePointZero;
    const float rl = r->getLeftInParent(), rb = r->getBottomInParent();
    const float rr = r->getRightInParent(), rt = r->getTopInParent();
    const VeSize rs = r->getSize();
    // These candidates use the sibling's edges in the layout. For example, a sibling spanning y 10
    // to 30 and a child 20 tall with anchor y 0.5 give aboveY 40 and belowY 0.
    const float aboveY = rt + a.y * s.height;
    const float belowY = rb - (1.0f - a.y) * s.height;
    const float topAlignedY = rt - (1.0f - a.y) * s.height;
    const float centredY = rb + rs.height * 0.5f + a.y * s.height - s.height * 0.5f;
    const float bottomAlignedY = rb + a.y * s.height;
    const float leftAlignedX = rl + a.x * s.width;
    const float centredX = rl + rs.width * 0.5f + a.x * s.width - s.width * 0.5f;
    const float rightAlignedX = rr - (1.0f - a.x) * s.width;
    const float leftOfX = rl - (1.0f - a.x) * s.width;
    const float rightOfX = rr + a.x * s.width;
    switch (align) {
    case 10: return VePoint(leftAlignedX, aboveY);
    case 11: return VePoint(centredX, aboveY);
    case 12: return VePoint(rightAlignedX, aboveY);
    case 13: return VePoint(leftOfX, topAlignedY);
    case 14: return VePoint(leftOfX, centredY);
    case 15: return VePoint(leftOfX, bottomAlignedY);
    case 16: return VePoint(rightOfX, topAlignedY);
    case 17: return VePoint(rightOfX, centredY);
    case 18: return VePoint(rightOfX, bottomAlignedY);
    case 19: return VePoint(leftAlignedX, belowY);
    case 20: return VePoint(centredX, belowY);
    // Only 21 reaches the default, since larger values returned earlier.
    default: return VePoint(rightAlignedX, belowY);
    }
}

// The child's own margin by align: which of left/right moves x, which of top/bottom moves y.
VePoint relativeMargin(int align, const Margin& m)
{
    // x: +1 left margin, -1 right margin, 0 none; y: -1 top margin, +1 bottom margin, 0 none.
    static const signed char kX[22] = {1, 1, 0, -1, 1, 0, -1, 1, 0, -1, 1, 0, -1, -1, -1, -1, 1, 1, 1, 1, 0, -1};
    static const signed char kY[22] = {-1, -1, -1, -1, 0, 0, 0, 1, 1, 1, 1, 1, 1, -1, 0, 1, -1, 0, 1, -1, -1, -1};
    // Aligns outside 0 to 21 get no margin.
    if (align < 0 || align > 21) return VePointZero;
    const float dx = kX[align] > 0 ? m.left : (kX[align] < 0 ? -m.right : 0.0f);
    const float dy = kY[align] > 0 ? m.bottom : (kY[align] < 0 ? -m.top : 0.0f);
    return VePoint(dx, dy);
}

} // namespace

void Layout::doRelative()
{
    // Every child with a relative parameter is reset to unplaced, so each layout run places them
    // all afresh.
    int unplaced = 0;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(m_pWidgetChildren, obj)
    {
        auto* p = static_cast<RelativeLayoutParameter*>(
            static_cast<Widget*>(obj)->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
        if (p) {
            p->m_bPut = false;
            ++unplaced;
        }
    }
    bool cycleBreak = false;
    // Each pass places the children whose sibling is already placed, so list order matters only
    // for how many passes are needed. For example, with A relative to B listed before B, which is
    // relative to the layout, the first pass places B and the second places A.
    while (unplaced > 0) {
        int placedThisPass = 0;
        VEARRAY_FOREACH(m_pWidgetChildren, obj)
        {
            auto* child = static_cast<Widget*>(obj);
            auto* p = static_cast<RelativeLayoutParameter*>(child->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
            if (!p || p->m_bPut) continue;
            const int align = p->getAlign();
            Widget* r = nullptr;
            const char* relativeTo = p->getRelativeToWidgetName();
            // A missing or empty name leaves no sibling, and sibling aligns then give the origin.
            if (relativeTo && *relativeTo) r = findChildByRelativeName(this, relativeTo);
            // Once a cycle is found, sibling references are dropped, so the next pass places every
            // remaining child.
            if (align >= 10 && align <= 21 && r && cycleBreak) r = nullptr;
            if (align >= 10 && align <= 21 && r) {
                auto* rp = static_cast<RelativeLayoutParameter*>(r->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
                // A sibling without a relative parameter counts as placed and is used where it
                // stands.
                if (rp && !rp->m_bPut) continue;
            }
            VePoint pos = relativePosition(align, m_size, child->getAnchorPoint(), child->getSize(), r);
            const VePoint margin = relativeMargin(align, p->getMargin());
            child->setPosition(VePoint(pos.x + margin.x, pos.y + margin.y));
            p->m_bPut = true;
            --unplaced;
            ++placedThisPass;
        }
        if (placedThisPass == 0) {
            // References that form a cycle can never be placed against each other: the rest go
            // to the layout's origin plus their margins rather than spin for ever.
            std::fprintf(stderr, "ui: layout \"%s\" has relative references in a cycle\n", getName());
            cycleBreak = true;
        }
    }
}

// --- cloning ----------------------------------------------------------------------------------

void Layout::copyClassProperties(Widget* widget)
{
    // Order matters here. The nine-slice flag comes first so the image loads into the right kind
    // of node. Clipping is enabled before its type is set, so setClippingType rebuilds any stencil
    // node under the model's type.
    auto* model = dynamic_cast<Layout*>(widget);
    if (!model) return;
    setBackGroundImageScale9Enabled(model->m_bBackGroundScale9Enabled);
    setBackGroundImage(model->m_strBackGroundImageFileName.c_str(), model->m_eBackGroundImageTexType);
    setBackGroundImageCapInsets(model->m_backGroundImageCapInsets);
    setBackGroundColorType(model->m_eColorType);
    setBackGroundColor(model->m_backGroundColor);
    setBackGroundGradientColors(model->m_backGroundStartColor, model->m_backGroundEndColor);
    setBackGroundColorOpacity(model->m_cBackGroundColorOpacity);
    setBackGroundColorVector(model->m_backGroundColorVector);
    // Setting the type also gives existing children default parameters and marks the layout dirty.
    setLayoutType(model->m_eLayoutType);
    setClippingEnabled(model->m_bClippingEnabled);
    setClippingType(model->m_eClippingType);
}

} // namespace ve::ui
