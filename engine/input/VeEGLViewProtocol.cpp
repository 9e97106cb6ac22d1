/*
 * Implements the platform-neutral view: it maps frame pixels to design points and turns platform
 * touch events into touch sets for the delegate. setFrameSize resets the design size to the frame.
 * setDesignResolutionSize derives the two scale factors and a centred viewport from frame, design
 * size and policy, then tells the director. frameToDesign, the viewport and scissor setters and
 * getScissorRect all convert through those scales and the viewport origin. Touch bookkeeping is
 * file-level state that every view shares: VE_MAX_TOUCHES slots, a bitmask of taken slots and a
 * map from platform id to slot. A begin fills a slot, a move updates it, an end or cancel frees
 * it, and resetTouches clears all three.
 */
#include "engine/input/VeEGLViewProtocol.h"

#include "engine/core/VeDictionary.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeInteger.h"
#include "engine/core/VeSet.h"
#include "engine/input/VeTouch.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace ve {

namespace {

// Slot i holds a live touch exactly while bit i of s_indexBitsUsed is set and some platform id
// maps to i.
VeTouch* s_pTouches[VE_MAX_TOUCHES] = {};
unsigned int s_indexBitsUsed = 0;
// Platform touch id -> slot index.
VeDictionary* s_touchIdMap = nullptr;

// Created on first use, so the map can be released by resetTouches and rebuilt by the next touch.
VeDictionary* touchIdMap()
{
    if (!s_touchIdMap) s_touchIdMap = new VeDictionary();
    return s_touchIdMap;
}

// Claims the lowest clear bit, so freed slots are reused smallest first. For example, a mask of
// 0b1011 stops at i = 2 and becomes 0b1111. Returns -1 when all VE_MAX_TOUCHES bits are set.
int getUnUsedIndex()
{
    unsigned int temp = s_indexBitsUsed;
    for (int i = 0; i < VE_MAX_TOUCHES; ++i) {
        if (!(temp & 0x00000001)) {
            s_indexBitsUsed |= (1u << i);
            return i;
        }
        temp >>= 1;
    }
    return -1;
}

void removeUsedIndexBit(int index)
{
    // Out-of-range indices, including the -1 of a full mask, leave the mask untouched.
    if (index < 0 || index >= VE_MAX_TOUCHES) return;
    s_indexBitsUsed &= ~(1u << index);
}

} // namespace

VeEGLViewProtocol::~VeEGLViewProtocol() = default;

void VeEGLViewProtocol::resetTouches()
{
    // Slots, mask and id map are cleared together so that no id is left pointing at an emptied
    // slot.
    for (VeTouch*& t : s_pTouches) VE_SAFE_RELEASE_NULL(t);
    s_indexBitsUsed = 0;
    VE_SAFE_RELEASE_NULL(s_touchIdMap);
}

void VeEGLViewProtocol::setFrameSize(float width, float height)
{
    // Until a design resolution is set, the design size equals the frame, so design points are
    // frame pixels at the current scales (1 by default).
    m_obDesignResolutionSize = m_obScreenSize = VeSize(width, height);
}

void VeEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy)
{
    // A zero side would make the scale divisions below divide by zero; the call is ignored and all
    // state kept.
    if (width == 0.0f || height == 0.0f) return;
    m_obDesignResolutionSize.setSize(width, height);
    // Example with a 1280x720 frame and a 960x640 design: scaleX = 1.333 and scaleY = 1.125.
    // IndependentScale keeps both, so the viewport fills the frame with stretching.
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;

    if (resolutionPolicy == kResolutionLargerScale) {
        // LargerScale in the example gives 1.333 for both, a 1280x853.3 viewport and origin y =
        // -66.7, so the design's top and bottom are cropped.
        m_fScaleX = m_fScaleY = std::fmax(m_fScaleX, m_fScaleY);
    } else if (resolutionPolicy == kResolutionSmallerScale) {
        // SmallerScale in the example gives 1.125 for both, a 1080x720 viewport and origin x =
        // 100, leaving bars at the sides.
        m_fScaleX = m_fScaleY = std::fmin(m_fScaleX, m_fScaleY);
    } else if (resolutionPolicy == kResolutionFixedHeight) {
        m_fScaleX = m_fScaleY;
        // The design width is widened to fill the frame: 1280 / 1.125 = 1137.8, rounded up to
        // 1138, so the viewport is never narrower than the frame.
        m_obDesignResolutionSize.width = std::ceil(m_obScreenSize.width / m_fScaleX);
    } else if (resolutionPolicy == kResolutionFixedWidth) {
        m_fScaleY = m_fScaleX;
        m_obDesignResolutionSize.height = std::ceil(m_obScreenSize.height / m_fScaleY);
    }

    float viewPortW = m_obDesignResolutionSize.width * m_fScaleX;
    float viewPortH = m_obDesignResolutionSize.height * m_fScaleY;
    m_obViewPortRect.setRect((m_obScreenSize.width - viewPortW) / 2, (m_obScreenSize.height - viewPortH) / 2,
                             viewPortW, viewPortH);
    // The policy is stored last; setContentScaleFactor and frameSizeChanged read it to decide
    // whether a design resolution is in force.
    m_eResolutionPolicy = resolutionPolicy;

    // The director is told only after every field is updated, so it sees the final design size.
    VeDirector::sharedDirector()->designResolutionChanged(m_obDesignResolutionSize);
}

void VeEGLViewProtocol::frameSizeChanged(float width, float height)
{
    // A non-positive side would yield zero or negative scales, so the size is ignored.
    if (width <= 0.0f || height <= 0.0f) return;
    // The design size as it stands: policies that derive one side from the frame derive it
    // again, the others keep it.
    const VeSize design = m_obDesignResolutionSize;
    // Both values are read before setFrameSize, which overwrites the design size with the frame.
    const ResolutionPolicy policy = m_eResolutionPolicy;
    setFrameSize(width, height);
    // With no policy set, the design size simply follows the frame.
    if (policy != kResolutionUnKnown) setDesignResolutionSize(design.width, design.height, policy);
}

VeSize VeEGLViewProtocol::getVisibleSize() const
{
    // Only LargerScale crops, so only then is the visible area smaller than the design. In the
    // 1280x720 example, 1280 / 1.333 = 960 and 720 / 1.333 = 540.
    if (m_eResolutionPolicy == kResolutionLargerScale)
        return VeSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    return m_obDesignResolutionSize;
}

VePoint VeEGLViewProtocol::getVisibleOrigin() const
{
    // In the same example, the origin is (0, (640 - 540) / 2) = (0, 50).
    if (m_eResolutionPolicy == kResolutionLargerScale)
        return VePoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    return VePointZero;
}

void VeEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h)
{
    // Converts design points to pixels by scaling and then adding the viewport origin. In the
    // SmallerScale example, x = 0 lands on pixel 100.
    glViewport(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
               static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y), static_cast<GLsizei>(w * m_fScaleX),
               static_cast<GLsizei>(h * m_fScaleY));
}

void VeEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h)
{
    glScissor(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
              static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y), static_cast<GLsizei>(w * m_fScaleX),
              static_cast<GLsizei>(h * m_fScaleY));
}

bool VeEGLViewProtocol::isScissorEnabled()
{
    return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

VeRect VeEGLViewProtocol::getScissorRect()
{
    GLfloat params[4];
    glGetFloatv(GL_SCISSOR_BOX, params);
    // Inverse of setScissorInPoints, applied to the scissor box currently held by GL.
    float x = (params[0] - m_obViewPortRect.origin.x) / m_fScaleX;
    float y = (params[1] - m_obViewPortRect.origin.y) / m_fScaleY;
    return VeRect(x, y, params[2] / m_fScaleX, params[3] / m_fScaleY);
}

void VeEGLViewProtocol::setViewName(const char* pszViewName)
{
    // A null or empty name keeps the previous one; longer names are cut to their first 50 bytes.
    if (pszViewName && *pszViewName) m_szViewName.assign(pszViewName, std::min<size_t>(50, std::strlen(pszViewName)));
}

VePoint VeEGLViewProtocol::frameToDesign(float x, float y) const
{
    // There is no y flip, so design y grows in the same direction as the frame's.
    return VePoint((x - m_obViewPortRect.origin.x) / m_fScaleX, (y - m_obViewPortRect.origin.y) / m_fScaleY);
}

void VeEGLViewProtocol::handleWheel(float x, float y, float notchesRight, float notchesUp)
{
    if (m_pDelegate) m_pDelegate->wheelScrolled(frameToDesign(x, y), notchesRight, notchesUp);
}

void VeEGLViewProtocol::handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[],
                                           const double madeAt[], VeTouch::Clock clock)
{
    VeSet set;
    for (int i = 0; i < num; ++i) {
        int id = ids[i];
        // An id that is already down is a repeated begin; it is skipped so the live touch keeps
        // its slot.
        if (touchIdMap()->objectForIntKey(id)) continue;
        int nUnusedIndex = getUnUsedIndex();
        if (nUnusedIndex == -1) continue; // a sixth finger is never reported

        VeTouch* pTouch = s_pTouches[nUnusedIndex] = new VeTouch();
        const VePoint p = frameToDesign(xs[i], ys[i]);
        pTouch->setTouchInfo(nUnusedIndex, p.x, p.y);
        // Without madeAt, setMadeAt is not called for this touch.
        if (madeAt) pTouch->setMadeAt(madeAt[i], clock);
        auto* pInterObj = new VeInteger(nUnusedIndex);
        touchIdMap()->setObjectForIntKey(pInterObj, id);
        pInterObj->release();
        set.addObject(pTouch);
    }
    // Touches are registered even without a delegate, so later moves and ends still find their
    // slots.
    if (set.count() == 0 || !m_pDelegate) return;
    m_pDelegate->touchesBegan(&set, nullptr);
}

void VeEGLViewProtocol::handleTouchesMove(int num, const int ids[], const float xs[], const float ys[])
{
    VeSet set;
    for (int i = 0; i < num; ++i) {
        // Ids that never began (for instance, beyond the slot limit) have no map entry and are
        // ignored.
        auto* pIndex = static_cast<VeInteger*>(touchIdMap()->objectForIntKey(ids[i]));
        if (!pIndex) continue;
        VeTouch* pTouch = s_pTouches[pIndex->getValue()];
        if (!pTouch) return;
        const VePoint p = frameToDesign(xs[i], ys[i]);
        // The slot index, not the platform id, becomes the touch's id, so delegates see ids 0 to
        // VE_MAX_TOUCHES - 1.
        pTouch->setTouchInfo(pIndex->getValue(), p.x, p.y);
        set.addObject(pTouch);
    }
    if (set.count() == 0 || !m_pDelegate) return;
    m_pDelegate->touchesMoved(&set, nullptr);
}

void VeEGLViewProtocol::handleTouchesOfEndOrCancel(bool bEnd, int num, const int ids[], const float xs[],
                                                   const float ys[])
{
    VeSet set;
    for (int i = 0; i < num; ++i) {
        auto* pIndex = static_cast<VeInteger*>(touchIdMap()->objectForIntKey(ids[i]));
        if (!pIndex) continue;
        int slot = pIndex->getValue();
        VeTouch* pTouch = s_pTouches[slot];
        if (!pTouch) break;
        const VePoint p = frameToDesign(xs[i], ys[i]);
        pTouch->setTouchInfo(slot, p.x, p.y);
        // The set's reference keeps the touch alive through the dispatch.
        set.addObject(pTouch);
        // After the set has taken the touch, the slot, its bit and the id mapping are all freed,
        // so the same platform id can begin again.
        s_pTouches[slot]->release();
        s_pTouches[slot] = nullptr;
        removeUsedIndexBit(slot);
        touchIdMap()->removeObjectForIntKey(ids[i]);
    }
    // Unlike begin and move, the delegate is called here even when the set is empty.
    if (!m_pDelegate) return;
    if (bEnd)
        m_pDelegate->touchesEnded(&set, nullptr);
    else
        m_pDelegate->touchesCancelled(&set, nullptr);
}

void VeEGLViewProtocol::handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[])
{
    handleTouchesOfEndOrCancel(true, num, ids, xs, ys);
}

void VeEGLViewProtocol::handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[])
{
    handleTouchesOfEndOrCancel(false, num, ids, xs, ys);
}

} // namespace ve
