#pragma once
// The platform-neutral half of the GL view: frame size in pixels, the design resolution and its
// scale factors and viewport, and the entry points through which the platform delivers touches
// (frame pixels, origin top left). The platform half presents frames and shows the keyboard.

#include "engine/core/VeGeometry.h"
#include "engine/input/VeTouch.h"

#include <string>

namespace ve {

class EGLTouchDelegate;

enum ResolutionPolicy {
    kResolutionIndependentScale = 0,
    kResolutionLargerScale = 1,
    kResolutionSmallerScale = 2,
    kResolutionFixedHeight = 3,
    kResolutionFixedWidth = 4,
    kResolutionUnKnown = 5,
};

constexpr int VE_MAX_TOUCHES = 5;

class VeEGLViewProtocol {
public:
    VeEGLViewProtocol() = default;
    virtual ~VeEGLViewProtocol();
    VeEGLViewProtocol(const VeEGLViewProtocol&) = delete;
    VeEGLViewProtocol& operator=(const VeEGLViewProtocol&) = delete;

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool bOpen) = 0;

    virtual const VeSize& getFrameSize() const { return m_obScreenSize; }
    virtual void setFrameSize(float width, float height);
    virtual VeSize getVisibleSize() const;
    virtual VePoint getVisibleOrigin() const;
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const VeSize& getDesignResolutionSize() const { return m_obDesignResolutionSize; }
    virtual void setTouchDelegate(EGLTouchDelegate* pDelegate) { m_pDelegate = pDelegate; }
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    virtual VeRect getScissorRect();
    virtual void setViewName(const char* pszViewName);
    const char* getViewName() const { return m_szViewName.c_str(); }

    // `madeAt`, when given, holds when each press was made (VeTouch::getMadeAt), on `clock`;
    // without it the presses are timed when handled.
    virtual void handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[],
                                    const double madeAt[] = nullptr, VeTouch::Clock clock = VeTouch::Clock::Frame);
    virtual void handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[]);
    // The mouse wheel at (x, y) in frame pixels, origin top left; notches right and up.
    virtual void handleWheel(float x, float y, float notchesRight, float notchesUp);
    // The frame (a window the player resized) has a new size in pixels: the design resolution
    // is fitted over it again by its policy, so layouts keep their design points.
    void frameSizeChanged(float width, float height);

    const VeRect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }

    // Forgets every touch slot (the bookkeeping is process-wide, like the platform's fingers).
    static void resetTouches();

protected:
    VePoint frameToDesign(float x, float y) const;
    void handleTouchesOfEndOrCancel(bool bEnd, int num, const int ids[], const float xs[], const float ys[]);

    EGLTouchDelegate* m_pDelegate = nullptr;
    VeSize m_obScreenSize;
    VeSize m_obDesignResolutionSize;
    VeRect m_obViewPortRect;
    std::string m_szViewName;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    ResolutionPolicy m_eResolutionPolicy = kResolutionUnKnown;
};

} // namespace ve
