/*
 * Declares the layer classes: an input-taking base layer, a layer with colour and opacity, a
 * solid-colour rectangle, and a two-colour gradient, each built on the one before it. Instances
 * are made through the static create functions, which return autoreleased objects or nullptr when
 * init fails. The colour and gradient layers keep their geometry and corner colours in protected
 * arrays, which draw reads and which updateColor refills.
 */
#pragma once
// Layers: nodes that take input. A layer registers with the touch dispatcher (one touch at a time
// or all at once), the keypad dispatcher and the accelerometer while it is running; enabling an
// input while it is not running only records the wish until the next onEnter.

#include "engine/core/VeNode.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/input/VeAccelerometer.h"
#include "engine/input/VeKeypadDispatcher.h"
#include "engine/input/VeTouchDispatcher.h"
#include "engine/render/VeProtocols.h"

#include <climits>

namespace ve {

class VeTouchScriptHandlerEntry;
class VeScriptHandlerEntry;

// One-by-one registers the layer as a targeted delegate, and all-at-once as a standard delegate at
// priority 0.
enum { kVeTouchesAllAtOnce = 0, kVeTouchesOneByOne = 1 };

class VeLayer : public VeNode,
                public VeTouchDelegate,
                public VeAccelerometerDelegate,
                public VeKeypadDelegate {
public:
    VeLayer();
    ~VeLayer() override;
    static VeLayer* create();
    bool init() override;

    bool touchBegan(VeTouch* pTouch, VeEvent* pEvent) override;
    void touchMoved(VeTouch* pTouch, VeEvent* pEvent) override;
    void touchEnded(VeTouch* pTouch, VeEvent* pEvent) override;
    void touchCancelled(VeTouch* pTouch, VeEvent* pEvent) override;
    void touchesBegan(VeSet* pTouches, VeEvent* pEvent) override;
    void touchesMoved(VeSet* pTouches, VeEvent* pEvent) override;
    void touchesEnded(VeSet* pTouches, VeEvent* pEvent) override;
    void touchesCancelled(VeSet* pTouches, VeEvent* pEvent) override;
    void didAccelerate(VeAcceleration* pAccelerationValue) override;

    virtual void registerWithTouchDispatcher();
    // An entry registered here outranks the layer's touch mode and priority the next time the
    // layer registers with the dispatcher.
    virtual void registerScriptTouchHandler(int nHandler, bool bIsMultiTouches = false, int nPriority = INT_MIN,
                                            bool bSwallowsTouches = false);
    virtual void unregisterScriptTouchHandler();
    virtual bool isTouchEnabled() { return m_bTouchEnabled; }
    virtual void setTouchEnabled(bool value);
    // Takes kVeTouchesAllAtOnce or kVeTouchesOneByOne; any other value is treated as all-at-once.
    virtual void setTouchMode(int mode);
    virtual int getTouchMode() { return m_eTouchMode; }
    // Only used for a one-by-one layer without a script touch entry.
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() { return m_nTouchPriority; }
    virtual bool isAccelerometerEnabled() { return m_bAccelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool value);
    // Reaches the accelerometer only while the layer is enabled and running.
    virtual void setAccelerometerInterval(double interval);
    virtual bool isKeypadEnabled() { return m_bKeypadEnabled; }
    virtual void setKeypadEnabled(bool value);
    void keyBackClicked() override;
    void keyMenuClicked() override;

    void onEnter() override;
    void onEnterTransitionFinished() override;
    void onExit() override;

    // The layer keeps the reference; the caller does not release it.
    VeTouchScriptHandlerEntry* getScriptTouchHandlerEntry() const { return m_pScriptTouchHandlerEntry; }

protected:
    // Subclasses that write these flags directly skip the dispatcher calls that the setters make.
    bool m_bTouchEnabled = false;
    bool m_bAccelerometerEnabled = false;
    bool m_bKeypadEnabled = false;

private:
    // Retained while set, and released in the destructor.
    VeTouchScriptHandlerEntry* m_pScriptTouchHandlerEntry = nullptr;
    VeScriptHandlerEntry* m_pScriptKeypadHandlerEntry = nullptr;
    VeScriptHandlerEntry* m_pScriptAccelerateHandlerEntry = nullptr;
    int m_nTouchPriority = 0;
    int m_eTouchMode = kVeTouchesAllAtOnce;
};

// A layer with colour and opacity that can cascade to its children.
class VeLayerRGBA : public VeRGBAImpl<VeLayer> {
public:
    VeLayerRGBA() = default;
    static VeLayerRGBA* create();
    bool init() override;
};

// Fills its content rectangle with one colour.
class VeLayerColor : public VeLayerRGBA, public VeBlendProtocol {
public:
    VeLayerColor();
    static VeLayerColor* create();
    static VeLayerColor* create(const _veColor4B& color, float width, float height);
    static VeLayerColor* create(const _veColor4B& color);
    bool init() override;
    virtual bool initWithColor(const _veColor4B& color, float width, float height);
    virtual bool initWithColorFullWindow(const _veColor4B& color);

    _veBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    // Marks the picture as changed so the new blend is taken into account.
    void setBlendFunc(_veBlendFunc blendFunc) override
    {
        m_tBlendFunc = blendFunc;
        markPictureChanged();
    }
    void setContentSize(const VeSize& size) override;
    void draw() override;
    void setColor(const VeColor3B& color) override;
    void setOpacity(unsigned char opacity) override;

    // Vertex i as (x, y): lower left, lower right, upper left, upper right.
    const GLfloat* getSquareVertex(int i) const { return m_pSquareVertices[i]; }
    // i must lie in 0..3; it is not checked. Colours use the same corner order as the vertices,
    // with channels from 0 to 1.
    const _veColor4F& getSquareColor(int i) const { return m_pSquareColors[i]; }

protected:
    // Virtual, and called from initWithColor, so a subclass override runs during init as well.
    virtual void updateColor();

    // Corner positions as (x, y), in the order listed at getSquareVertex.
    GLfloat m_pSquareVertices[4][2];
    _veColor4F m_pSquareColors[4];
    _veBlendFunc m_tBlendFunc;
};

// A two-colour gradient along a vector; the start colour is the layer's own colour.
class VeLayerGradient : public VeLayerColor {
public:
    VeLayerGradient() = default;
    static VeLayerGradient* create();
    static VeLayerGradient* create(const _veColor4B& start, const _veColor4B& end);
    static VeLayerGradient* create(const _veColor4B& start, const _veColor4B& end, const VePoint& v);
    bool init() override;
    virtual bool initWithColors(const _veColor4B& start, const _veColor4B& end);
    virtual bool initWithColorsAndVector(const _veColor4B& start, const _veColor4B& end, const VePoint& v);

    // Returns the real colour, which is not the displayed colour that a cascade may change.
    virtual const VeColor3B& getStartColor() { return m_tRealColor; }
    // Goes through setColor so the corner colours are recomputed.
    virtual void setStartColor(const VeColor3B& color) { setColor(color); }
    virtual const VeColor3B& getEndColor() { return m_endColor; }
    virtual void setEndColor(const VeColor3B& color);
    virtual unsigned char getStartOpacity() { return m_cStartOpacity; }
    virtual void setStartOpacity(unsigned char o);
    virtual unsigned char getEndOpacity() { return m_cEndOpacity; }
    virtual void setEndOpacity(unsigned char o);
    virtual const VePoint& getVector() { return m_AlongVector; }
    virtual void setVector(const VePoint& var);
    // With compression on, the ends of the gradient fall right at the corners.
    virtual void setCompressedInterpolation(bool compress);
    virtual bool isCompressedInterpolation() { return m_bCompressedInterpolation; }

protected:
    void updateColor() override;

    VeColor3B m_endColor = veBLACK;
    // Scaled by the layer's displayed opacity when the corner colours are worked out.
    unsigned char m_cStartOpacity = 0;
    unsigned char m_cEndOpacity = 0;
    VePoint m_AlongVector;
    bool m_bCompressedInterpolation = false;
};

} // namespace ve
