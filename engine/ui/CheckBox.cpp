/*
 * Implements the check box as five plain sprites kept in m_pParts and indexed by Part.
 * initRenderer creates the sprites, and loadPart fills one of them, refits it and re-applies
 * anchor, flips and color. The press-state hooks swap which box image is visible. setSelectedState
 * only toggles the cross, and onTouchEnded is the one place that flips the state and calls the
 * select listener. Cloning replays each part's stored file name and kind, then copies the
 * selection.
 */
#include "engine/ui/CheckBox.h"

#include "engine/render/VeSprite.h"
#include "engine/ui/ImageLoading.h"
#include "engine/ui/ObjectFactory.h"

namespace ve::ui {

VE_UI_REGISTER_CLASS(CheckBox, "CheckBox")

CheckBox::~CheckBox()
{
    m_pSelectEventListener = nullptr;
    m_pfnSelectEventSelector = nullptr;
}

CheckBox* CheckBox::create() { return createWidgetOf<CheckBox>(); }

bool CheckBox::init()
{
    if (!Widget::init()) return false;
    // Dereferences m_pParts[kCross], so the parts must already exist when init reaches this line.
    setSelectedState(false);
    setTouchEnabled(true);
    return true;
}

void CheckBox::initRenderer()
{
    // The loop variable is a reference so that each array slot keeps the new renderer; every part
    // is a plain sprite.
    for (VeNode*& part : m_pParts) {
        part = makeImageRenderer(false);
        addRenderer(part, -1);
    }
}

// Each part loads on its own, so a null or empty name leaves only that part unchanged.
void CheckBox::loadTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                            const char* backGroundDisabled, const char* frontCrossDisabled, int texType)
{
    loadBackGroundBoxTexture(backGround, texType);
    loadBackGroundBoxSelectedTexture(backGroundSelected, texType);
    loadFrontCrossTexture(cross, texType);
    loadBackGroundBoxDisabledTexture(backGroundDisabled, texType);
    loadFrontCrossDisabledTexture(frontCrossDisabled, texType);
}

void CheckBox::loadBackGroundBoxTexture(const char* name, int texType) { loadPart(kBox, name, texType); }
void CheckBox::loadBackGroundBoxSelectedTexture(const char* name, int texType) { loadPart(kBoxSelected, name, texType); }
void CheckBox::loadFrontCrossTexture(const char* name, int texType) { loadPart(kCross, name, texType); }
void CheckBox::loadBackGroundBoxDisabledTexture(const char* name, int texType) { loadPart(kBoxDisabled, name, texType); }
void CheckBox::loadFrontCrossDisabledTexture(const char* name, int texType) { loadPart(kCrossDisabled, name, texType); }

void CheckBox::loadPart(int part, const char* name, int texType)
{
    // Skipping here also keeps the earlier stored name and kind, so a clone still replays the last
    // real image.
    if (!name || !*name) return;
    m_strFileNames[part] = name;
    m_eTexTypes[part] = texType;
    loadImageInto(m_pParts[part], false, name, texType, VeRectZero);
    // Refit after loading, because the new image brings a new content size; anchor, flips and
    // color are then pushed onto the fresh image.
    fitPart(part);
    updateAnchorPoint();
    updateRendererFlipX();
    updateRendererFlipY();
    applyRGBAToRenderer(m_pParts[part]);
}

void CheckBox::fitPart(int part)
{
    VeNode* r = m_pParts[part];
    // While the widget ignores its size, only the box image sets the widget size; the other parts
    // stay at scale 1 even if their images differ.
    if (m_bIgnoreSize) {
        r->setScale(1.0f);
        if (part == kBox) m_size = r->getContentSize();
        return;
    }
    // Each part is stretched independently, e.g. a 40x40 cross in an 80x60 widget gets scale 2 by
    // 1.5.
    fitSpriteToSize(r, r->getContentSize(), m_size);
}

void CheckBox::onSizeChanged()
{
    Widget::onSizeChanged();
    // fitPart does not check for null, so this relies on initRenderer having filled every slot.
    for (int part = 0; part < kPartCount; ++part) fitPart(part);
}

const VeSize& CheckBox::getContentSize() const
{
    // Before initRenderer there is no box, so the zero size is returned.
    return m_pParts[kBox] ? m_pParts[kBox]->getContentSize() : VeSizeZero;
}

VeNode* CheckBox::getRenderer() { return m_pParts[kBox]; }

void CheckBox::setAnchorPoint(const VePoint& pt)
{
    VeNode::setAnchorPoint(pt);
    // Every part takes the same anchor so that the stacked images line up.
    for (VeNode* part : m_pParts) {
        if (part) part->setAnchorPoint(pt);
    }
}

void CheckBox::setSelectedState(bool selected)
{
    // Repeating the current state does nothing, and this setter never notifies the listener.
    if (selected == m_bSelected) return;
    m_bSelected = selected;
    m_pParts[kCross]->setVisible(m_bSelected);
}

void CheckBox::addSelectEventListener(VeObject* target, SEL_SelectedStateEvent selector)
{
    // Only one listener is kept; a later call replaces the earlier target and selector.
    m_pSelectEventListener = target;
    m_pfnSelectEventSelector = selector;
}

void CheckBox::selectedEvent(CheckBoxEventType type)
{
    // Both parts of the pair must be set before the member function is called on the target.
    if (m_pSelectEventListener && m_pfnSelectEventSelector) (m_pSelectEventListener->*m_pfnSelectEventSelector)(this, type);
}

void CheckBox::onTouchEnded(VeTouch* touch, VeEvent* event)
{
    m_touchEndPos = touch->getLocation();
    if (m_bFocused) {
        // The touch listener is called before the toggle, so it still sees the old selection.
        dispatchTouchEnded();
        if (m_bSelected) {
            setSelectedState(false);
            selectedEvent(CHECKBOX_STATE_EVENT_UNSELECTED);
        } else {
            setSelectedState(true);
            selectedEvent(CHECKBOX_STATE_EVENT_SELECTED);
        }
    }
    setFocused(false);
    // The parent hears about the release whether or not the box toggled.
    if (Widget* parent = getParentWidget()) parent->onChildTouchEvent(TOUCH_EVENT_ENDED, this, m_touchEndPos);
}

void CheckBox::onPressStateNormal()
{
    m_pParts[kBox]->setVisible(true);
    m_pParts[kBoxSelected]->setVisible(false);
    m_pParts[kBoxDisabled]->setVisible(false);
    m_pParts[kCrossDisabled]->setVisible(false);
}

void CheckBox::onPressStatePressed()
{
    m_pParts[kBox]->setVisible(false);
    m_pParts[kBoxSelected]->setVisible(true);
    m_pParts[kBoxDisabled]->setVisible(false);
    m_pParts[kCrossDisabled]->setVisible(false);
}

// When disabled, the disabled cross replaces the normal cross, and only while the box is selected.
void CheckBox::onPressStateDisabled()
{
    m_pParts[kBox]->setVisible(false);
    m_pParts[kBoxSelected]->setVisible(false);
    m_pParts[kBoxDisabled]->setVisible(true);
    m_pParts[kCross]->setVisible(false);
    m_pParts[kCrossDisabled]->setVisible(m_bSelected);
}

void CheckBox::updateRendererColor()
{
    for (VeNode* part : m_pParts) applyColorToRenderer(part);
}

void CheckBox::updateRendererOpacity()
{
    for (VeNode* part : m_pParts) applyOpacityToRenderer(part);
}

void CheckBox::updateRendererRGBA()
{
    for (VeNode* part : m_pParts) applyRGBAToRenderer(part);
}

void CheckBox::updateRendererFlipX()
{
    // The parts are never nine-slice, hence false.
    for (VeNode* part : m_pParts) flipRendererX(part, false, m_bFlipX);
}

void CheckBox::updateRendererFlipY()
{
    for (VeNode* part : m_pParts) flipRendererY(part, false, m_bFlipY);
}

void CheckBox::copyClassProperties(Widget* widget)
{
    auto* model = dynamic_cast<CheckBox*>(widget);
    // A model of any other widget kind copies nothing.
    if (!model) return;
    for (int part = 0; part < kPartCount; ++part) {
        // Parts whose model name is empty are skipped by loadPart and keep this box's current
        // image.
        loadPart(part, model->m_strFileNames[part].c_str(), model->m_eTexTypes[part]);
    }
    // Applied after the images, so the cross visibility follows the model's selection.
    setSelectedState(model->m_bSelected);
}

} // namespace ve::ui
