/*
 * Turns layers into input-taking nodes and coloured rectangles. VeLayer keeps an enabled flag for
 * touch, accelerometer and keypad, hands itself to the director's dispatchers in onEnter and takes
 * itself off in onExit, and passes input events on to the script engine when it has a script type.
 * VeLayerColor keeps four corner vertices and four corner colours: setContentSize moves the
 * corners, updateColor refills the colours, and draw sends both arrays as a triangle strip.
 * VeLayerGradient overrides updateColor to blend the corners between the layer's colour and an end
 * colour.
 */
#include "engine/layers/VeLayer.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/core/VeDirector.h"
#include "engine/core/VeScriptSupport.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeShaderCache.h"

#include <cmath>

namespace ve {

namespace {
// Callers test the result for null and then skip the event.
VeScriptEngine* scriptEngine()
{
    return VeScriptEngineManager::sharedManager()->getScriptEngine();
}

} // namespace

// Sets the flag field directly and centres the anchor. Every layer built through this constructor
// starts this way.
VeLayer::VeLayer()
{
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(VePoint(0.5f, 0.5f));
}

// Gives back the references the layer holds on script handler entries. The touch entry is released
// through unregisterScriptTouchHandler, which also nulls it.
VeLayer::~VeLayer()
{
    unregisterScriptTouchHandler();
    if (m_pScriptKeypadHandlerEntry) m_pScriptKeypadHandlerEntry->release();
    if (m_pScriptAccelerateHandlerEntry) m_pScriptAccelerateHandlerEntry->release();
}

// A failed init releases the object and returns nullptr. On success the layer is autoreleased, so
// a caller that keeps it must retain it or add it to a parent.
VeLayer* VeLayer::create()
{
    auto* pRet = new VeLayer();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

// Fails when there is no director. The content size is taken from the window once, here, and does
// not follow later changes to the window size. Touch and accelerometer are switched off here; the
// keypad flag keeps its value.
bool VeLayer::init()
{
    if (!VeDirector::hasSharedDirector()) return false;
    setContentSize(VeDirector::sharedDirector()->getWinSize());
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

// A script touch handler entry wins over the layer's own mode and priority. A multi-touch script,
// or the all-at-once mode, registers a standard delegate at priority 0. Otherwise a targeted
// delegate is added. For example, one-by-one mode with priority -5 and no script gives
// addTargetedDelegate(this, -5, true), so the layer always swallows the touches it claims.
void VeLayer::registerWithTouchDispatcher()
{
    VeTouchDispatcher* pDispatcher = VeDirector::sharedDirector()->getTouchDispatcher();
    if (m_pScriptTouchHandlerEntry) {
        if (m_pScriptTouchHandlerEntry->isMultiTouches()) {
            pDispatcher->addStandardDelegate(this, 0);
        } else {
            pDispatcher->addTargetedDelegate(this, m_pScriptTouchHandlerEntry->getPriority(),
                                             m_pScriptTouchHandlerEntry->getSwallowsTouches());
        }
        return;
    }
    if (m_eTouchMode == kVeTouchesOneByOne) {
        pDispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    } else {
        pDispatcher->addStandardDelegate(this, 0);
    }
}

// Replaces any earlier entry and retains the new one until unregister or the destructor. The layer
// is not registered again with the dispatcher here, so a running, touch-enabled layer keeps its
// old registration until touch is toggled or the layer re-enters.
void VeLayer::registerScriptTouchHandler(int nHandler, bool bIsMultiTouches, int nPriority, bool bSwallowsTouches)
{
    unregisterScriptTouchHandler();
    m_pScriptTouchHandlerEntry =
        VeTouchScriptHandlerEntry::create(nHandler, bIsMultiTouches, nPriority, bSwallowsTouches);
    m_pScriptTouchHandlerEntry->retain();
}

void VeLayer::unregisterScriptTouchHandler()
{
    if (m_pScriptTouchHandlerEntry) m_pScriptTouchHandlerEntry->release();
    m_pScriptTouchHandlerEntry = nullptr;
}

// When the layer is not running only the flag changes; onEnter or onExit act on it later.
void VeLayer::setTouchEnabled(bool enabled)
{
    if (m_bTouchEnabled == enabled) return;
    m_bTouchEnabled = enabled;
    if (!m_bRunning) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        VeDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    }
}

// Switching touch off and on again registers the layer anew under the new mode. When the layer is
// not running, that second call only stores the flag.
void VeLayer::setTouchMode(int mode)
{
    if (m_eTouchMode == mode) return;
    m_eTouchMode = mode;
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

// Re-registers the same way as setTouchMode, so the new priority applies at once to a running,
// enabled layer.
void VeLayer::setTouchPriority(int priority)
{
    if (m_nTouchPriority == priority) return;
    m_nTouchPriority = priority;
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void VeLayer::setAccelerometerEnabled(bool enabled)
{
    if (m_bAccelerometerEnabled == enabled) return;
    m_bAccelerometerEnabled = enabled;
    // Setting the delegate to null on disable clears the accelerometer's delegate whichever object
    // it held.
    if (m_bRunning) VeDirector::sharedDirector()->getAccelerometer()->setDelegate(enabled ? this : nullptr);
}

// The interval is not stored: a call made while the layer is disabled or not running is lost.
void VeLayer::setAccelerometerInterval(double interval)
{
    if (m_bAccelerometerEnabled && m_bRunning)
        VeDirector::sharedDirector()->getAccelerometer()->setAccelerometerInterval(static_cast<float>(interval));
}

void VeLayer::setKeypadEnabled(bool enabled)
{
    if (m_bKeypadEnabled == enabled) return;
    m_bKeypadEnabled = enabled;
    // Same rule as touch: when the layer is not running only the flag changes.
    if (!m_bRunning) return;
    VeKeypadDispatcher* pDispatcher = VeDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled) {
        pDispatcher->addDelegate(this);
    } else {
        pDispatcher->removeDelegate(this);
    }
}

void VeLayer::onEnter()
{
    VeDirector* pDirector = VeDirector::sharedDirector();
    // Registered before the children enter, so a child at the same priority is asked first.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    VeNode::onEnter();
    // Unlike touch, the accelerometer and keypad are attached after the children have entered.
    if (m_bAccelerometerEnabled) pDirector->getAccelerometer()->setDelegate(this);
    if (m_bKeypadEnabled) pDirector->getKeypadDispatcher()->addDelegate(this);
}

void VeLayer::onEnterTransitionFinished()
{
    // Sets the layer as the accelerometer delegate once more when a scene transition ends, on top
    // of the call in onEnter.
    if (m_bAccelerometerEnabled) VeDirector::sharedDirector()->getAccelerometer()->setDelegate(this);
    VeNode::onEnterTransitionFinished();
}

// Undoes onEnter but leaves the flags set, so the next onEnter registers the layer again.
void VeLayer::onExit()
{
    VeDirector* pDirector = VeDirector::sharedDirector();
    if (m_bTouchEnabled) pDirector->getTouchDispatcher()->removeDelegate(this);
    if (m_bAccelerometerEnabled) pDirector->getAccelerometer()->setDelegate(nullptr);
    if (m_bKeypadEnabled) pDirector->getKeypadDispatcher()->removeDelegate(this);
    VeNode::onExit();
}

// With no script type the layer claims every touch that reaches it in targeted mode. With a
// script, it claims the touch only when the engine returns nonzero; a missing engine means not
// claimed.
bool VeLayer::touchBegan(VeTouch* pTouch, VeEvent* pEvent)
{
    if (m_eScriptType != 0) {
        VeScriptEngine* pEngine = scriptEngine();
        return pEngine && pEngine->layerTouchEvent(this, kVeTouchBegan, pTouch) != 0;
    }
    return true;
}

// The moved, ended and cancelled calls reach the script engine only when the layer has a script
// type; otherwise the event is dropped.
void VeLayer::touchMoved(VeTouch* pTouch, VeEvent* pEvent)
{
    if (m_eScriptType == 0) return;
    if (VeScriptEngine* pEngine = scriptEngine()) pEngine->layerTouchEvent(this, kVeTouchMoved, pTouch);
}

void VeLayer::touchEnded(VeTouch* pTouch, VeEvent* pEvent)
{
    if (m_eScriptType == 0) return;
    if (VeScriptEngine* pEngine = scriptEngine()) pEngine->layerTouchEvent(this, kVeTouchEnded, pTouch);
}

void VeLayer::touchCancelled(VeTouch* pTouch, VeEvent* pEvent)
{
    if (m_eScriptType == 0) return;
    if (VeScriptEngine* pEngine = scriptEngine()) pEngine->layerTouchEvent(this, kVeTouchCancelled, pTouch);
}

// The all-at-once variants follow the same rule and pass the whole touch set.
void VeLayer::touchesBegan(VeSet* pTouches, VeEvent* pEvent)
{
    if (m_eScriptType == 0) return;
    if (VeScriptEngine* pEngine = scriptEngine()) pEngine->layerTouchesEvent(this, kVeTouchBegan, pTouches);
}

void VeLayer::touchesMoved(VeSet* pTouches, VeEvent* pEvent)
{
    if (m_eScriptType == 0) return;
    if (VeScriptEngine* pEngine = scriptEngine()) pEngine->layerTouchesEvent(this, kVeTouchMoved, pTouches);
}

void VeLayer::touchesEnded(VeSet* pTouches, VeEvent* pEvent)
{
    if (m_eScriptType == 0) return;
    if (VeScriptEngine* pEngine = scriptEngine()) pEngine->layerTouchesEvent(this, kVeTouchEnded, pTouches);
}

void VeLayer::touchesCancelled(VeSet* pTouches, VeEvent* pEvent)
{
    if (m_eScriptType == 0) return;
    if (VeScriptEngine* pEngine = scriptEngine()) pEngine->layerTouchesEvent(this, kVeTouchCancelled, pTouches);
}

// Accelerometer samples reach scripts only when the layer has a script type.
void VeLayer::didAccelerate(VeAcceleration* pAccelerationValue)
{
    if (m_eScriptType == 0) return;
    if (VeScriptEngine* pEngine = scriptEngine()) pEngine->accelerometerEvent(this, pAccelerationValue);
}

// Back reaches the script engine with a keypad entry or with script type 2; menu needs the entry.
// The event codes are 1 for back and 2 for menu.
void VeLayer::keyBackClicked()
{
    if (!m_pScriptKeypadHandlerEntry && m_eScriptType != 2) return;
    if (VeScriptEngine* pEngine = scriptEngine()) pEngine->layerKeypadEvent(this, 1);
}

void VeLayer::keyMenuClicked()
{
    if (!m_pScriptKeypadHandlerEntry) return;
    if (VeScriptEngine* pEngine = scriptEngine()) pEngine->layerKeypadEvent(this, 2);
}

// ---------------------------------------------------------------------------------------------

VeLayerRGBA* VeLayerRGBA::create()
{
    auto* pRet = new VeLayerRGBA();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

// Colour and opacity are reset, and cascading is switched off, so by default the layer's colour
// does not tint its children.
bool VeLayerRGBA::init()
{
    if (!VeLayer::init()) return false;
    resetColorAndOpacity();
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

// ---------------------------------------------------------------------------------------------

VeLayerColor::VeLayerColor() : m_pSquareVertices{}, m_pSquareColors{}, m_tBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} {}

VeLayerColor* VeLayerColor::create()
{
    auto* pRet = new VeLayerColor();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

VeLayerColor* VeLayerColor::create(const _veColor4B& color, float width, float height)
{
    auto* pRet = new VeLayerColor();
    if (pRet->initWithColor(color, width, height)) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

VeLayerColor* VeLayerColor::create(const _veColor4B& color)
{
    auto* pRet = new VeLayerColor();
    if (pRet->initWithColorFullWindow(color)) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

// A fully transparent black layer the size of the window.
bool VeLayerColor::init()
{
    if (!VeDirector::hasSharedDirector()) return false;
    const VeSize s = VeDirector::sharedDirector()->getWinSize();
    return initWithColor(_veColor4B{0, 0, 0, 0}, s.width, s.height);
}

bool VeLayerColor::initWithColor(const _veColor4B& color, float width, float height)
{
    // The plain layer's init, so the cascade flags keep their constructor values. A failed init
    // is reported: a layer without a director has nothing to draw into.
    if (!VeLayer::init()) return false;
    // Replaces the constructor's premultiplied blend. updateColor stores the colour channels
    // unscaled by alpha, so the source alpha has to scale them here.
    m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // Real and displayed values are both set, so the layer starts out showing exactly the given
    // colour.
    m_tDisplayedColor.r = m_tRealColor.r = color.r;
    m_tDisplayedColor.g = m_tRealColor.g = color.g;
    m_tDisplayedColor.b = m_tRealColor.b = color.b;
    m_cDisplayedOpacity = m_cRealOpacity = color.a;
    // All corners start at the origin. setContentSize then fills only the width and height parts:
    // for 100x50 the corners become (0,0), (100,0), (0,50), (100,50).
    for (auto& v : m_pSquareVertices) v[0] = v[1] = 0.0f;
    // The call is virtual, so a gradient recomputes its corners here from the end values it set
    // before calling this init.
    updateColor();
    setContentSize(VeSize(width, height));
    setShaderProgram(VeShaderCache::instance()->getProgram(kVeShader_PositionColor));
    return true;
}

bool VeLayerColor::initWithColorFullWindow(const _veColor4B& color)
{
    if (!VeDirector::hasSharedDirector()) return false;
    const VeSize s = VeDirector::sharedDirector()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

// Corners 0, the y of corner 1 and the x of corner 2 stay at zero, so the rectangle always starts
// at the node's origin.
void VeLayerColor::setContentSize(const VeSize& size)
{
    m_pSquareVertices[1][0] = size.width;
    m_pSquareVertices[2][1] = size.height;
    m_pSquareVertices[3][0] = size.width;
    m_pSquareVertices[3][1] = size.height;
    VeLayerRGBA::setContentSize(size);
}

// Gives all four corners the same colour, with channels scaled from 0-255 to 0-1 and the displayed
// opacity as alpha.
void VeLayerColor::updateColor()
{
    markPictureChanged();
    for (_veColor4F& c : m_pSquareColors) {
        c.r = m_tDisplayedColor.r / 255.0f;
        c.g = m_tDisplayedColor.g / 255.0f;
        c.b = m_tDisplayedColor.b / 255.0f;
        c.a = m_cDisplayedOpacity / 255.0f;
    }
}

// The vertex and colour arrays are read straight from the members at draw time. In strip order
// (lower left, lower right, upper left, upper right) the two triangles cover the whole rectangle.
void VeLayerColor::draw()
{
    veGLEnableServerState(m_eGLServerState);
    VeGLProgram* program = getShaderProgram();
    program->use();
    program->setBuiltinUniforms();
    veGLEnableVertexAttribs(kVeVertexAttribFlag_Position | kVeVertexAttribFlag_Color);
    glVertexAttribPointer(kVeVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pSquareVertices);
    glVertexAttribPointer(kVeVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_pSquareColors);
    veGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    veAddDrawCalls(1);
}

// The base setter updates the displayed colour first, so updateColor reads the new value.
void VeLayerColor::setColor(const VeColor3B& color)
{
    VeLayerRGBA::setColor(color);
    updateColor();
}

void VeLayerColor::setOpacity(unsigned char opacity)
{
    VeLayerRGBA::setOpacity(opacity);
    updateColor();
}

// ---------------------------------------------------------------------------------------------

VeLayerGradient* VeLayerGradient::create()
{
    auto* pRet = new VeLayerGradient();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

VeLayerGradient* VeLayerGradient::create(const _veColor4B& start, const _veColor4B& end)
{
    auto* pRet = new VeLayerGradient();
    if (pRet->initWithColors(start, end)) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

VeLayerGradient* VeLayerGradient::create(const _veColor4B& start, const _veColor4B& end, const VePoint& v)
{
    auto* pRet = new VeLayerGradient();
    if (pRet->initWithColorsAndVector(start, end, v)) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

bool VeLayerGradient::init()
{
    return initWithColors(_veColor4B{0, 0, 0, 255}, _veColor4B{0, 0, 0, 255});
}

bool VeLayerGradient::initWithColors(const _veColor4B& start, const _veColor4B& end)
{
    return initWithColorsAndVector(start, end, VePoint(0, -1));
}

bool VeLayerGradient::initWithColorsAndVector(const _veColor4B& start, const _veColor4B& end, const VePoint& v)
{
    // The start colour becomes the layer's colour at full opacity, and the start alpha is kept
    // apart. The layer's own opacity therefore scales both ends of the gradient.
    m_endColor = VeColor3B{end.r, end.g, end.b};
    m_cEndOpacity = end.a;
    m_cStartOpacity = start.a;
    m_AlongVector = v;
    m_bCompressedInterpolation = true;
    return initWithColorFullWindow(_veColor4B{start.r, start.g, start.b, 255});
}

void VeLayerGradient::updateColor()
{
    VeLayerColor::updateColor();

    // The base call first paints every corner the start colour. A zero vector returns here and
    // leaves the layer that solid colour.
    const float h = std::sqrt(m_AlongVector.x * m_AlongVector.x + m_AlongVector.y * m_AlongVector.y);
    if (h == 0) return;

    const float c = std::sqrt(2.0f);
    VePoint u(m_AlongVector.x / h, m_AlongVector.y / h);
    // Compression scales u so that |x|+|y| equals sqrt 2, which puts the ends of the gradient
    // right at the corners. For (0,-1), u becomes (0,-1.414): the lower corners get t=0 (pure end)
    // and the upper corners t=1 (pure start). Without compression they would get about 0.146 and
    // 0.854.
    if (m_bCompressedInterpolation) {
        const float h2 = 1 / (std::fabs(u.x) + std::fabs(u.y));
        u = VePoint(u.x * h2 * c, u.y * h2 * c);
    }

    const float opacityf = m_cDisplayedOpacity / 255.0f;
    const _veColor4F S = {m_tDisplayedColor.r / 255.0f, m_tDisplayedColor.g / 255.0f, m_tDisplayedColor.b / 255.0f,
                          m_cStartOpacity * opacityf / 255.0f};
    const _veColor4F E = {m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                          m_cEndOpacity * opacityf / 255.0f};
    // t is the share of the start colour at each corner, in vertex order. For the vector (1,1), t
    // is 1 at the lower left and 0 at the upper right, so the colour runs from start towards end
    // along the vector.
    const float t[4] = {(c + u.x + u.y) / (2.0f * c), (c - u.x + u.y) / (2.0f * c), (c + u.x - u.y) / (2.0f * c),
                        (c - u.x - u.y) / (2.0f * c)};
    for (int i = 0; i < 4; ++i) {
        m_pSquareColors[i].r = E.r + (S.r - E.r) * t[i];
        m_pSquareColors[i].g = E.g + (S.g - E.g) * t[i];
        m_pSquareColors[i].b = E.b + (S.b - E.b) * t[i];
        m_pSquareColors[i].a = E.a + (S.a - E.a) * t[i];
    }
}

// Each gradient setter stores its value and recomputes all four corner colours at once.
void VeLayerGradient::setEndColor(const VeColor3B& color)
{
    m_endColor = color;
    updateColor();
}

void VeLayerGradient::setStartOpacity(unsigned char o)
{
    m_cStartOpacity = o;
    updateColor();
}

void VeLayerGradient::setEndOpacity(unsigned char o)
{
    m_cEndOpacity = o;
    updateColor();
}

void VeLayerGradient::setVector(const VePoint& var)
{
    m_AlongVector = var;
    updateColor();
}

void VeLayerGradient::setCompressedInterpolation(bool compress)
{
    m_bCompressedInterpolation = compress;
    updateColor();
}

} // namespace ve
