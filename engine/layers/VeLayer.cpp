#include "engine/layers/VeLayer.h"

#include "engine/core/VeDirector.h"
#include "engine/core/VeScriptSupport.h"

namespace ve {

namespace {
VeScriptEngine* scriptEngine()
{
    return VeScriptEngineManager::sharedManager()->getScriptEngine();
}

} // namespace

VeLayer::VeLayer()
{
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(VePoint(0.5f, 0.5f));
}

VeLayer::~VeLayer()
{
    unregisterScriptTouchHandler();
    if (m_pScriptKeypadHandlerEntry) m_pScriptKeypadHandlerEntry->release();
    if (m_pScriptAccelerateHandlerEntry) m_pScriptAccelerateHandlerEntry->release();
}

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

bool VeLayer::init()
{
    if (!VeDirector::hasSharedDirector()) return false;
    setContentSize(VeDirector::sharedDirector()->getWinSize());
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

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

void VeLayer::setTouchMode(int mode)
{
    if (m_eTouchMode == mode) return;
    m_eTouchMode = mode;
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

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
    if (m_bRunning) VeDirector::sharedDirector()->getAccelerometer()->setDelegate(enabled ? this : nullptr);
}

void VeLayer::setAccelerometerInterval(double interval)
{
    if (m_bAccelerometerEnabled && m_bRunning)
        VeDirector::sharedDirector()->getAccelerometer()->setAccelerometerInterval(static_cast<float>(interval));
}

void VeLayer::setKeypadEnabled(bool enabled)
{
    if (m_bKeypadEnabled == enabled) return;
    m_bKeypadEnabled = enabled;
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
    if (m_bAccelerometerEnabled) pDirector->getAccelerometer()->setDelegate(this);
    if (m_bKeypadEnabled) pDirector->getKeypadDispatcher()->addDelegate(this);
}

void VeLayer::onEnterTransitionFinished()
{
    if (m_bAccelerometerEnabled) VeDirector::sharedDirector()->getAccelerometer()->setDelegate(this);
    VeNode::onEnterTransitionFinished();
}

void VeLayer::onExit()
{
    VeDirector* pDirector = VeDirector::sharedDirector();
    if (m_bTouchEnabled) pDirector->getTouchDispatcher()->removeDelegate(this);
    if (m_bAccelerometerEnabled) pDirector->getAccelerometer()->setDelegate(nullptr);
    if (m_bKeypadEnabled) pDirector->getKeypadDispatcher()->removeDelegate(this);
    VeNode::onExit();
}

bool VeLayer::touchBegan(VeTouch* pTouch, VeEvent* pEvent)
{
    if (m_eScriptType != 0) {
        VeScriptEngine* pEngine = scriptEngine();
        return pEngine && pEngine->layerTouchEvent(this, kVeTouchBegan, pTouch) != 0;
    }
    return true;
}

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

void VeLayer::didAccelerate(VeAcceleration* pAccelerationValue)
{
    if (m_eScriptType == 0) return;
    if (VeScriptEngine* pEngine = scriptEngine()) pEngine->accelerometerEvent(this, pAccelerationValue);
}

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

bool VeLayerRGBA::init()
{
    if (!VeLayer::init()) return false;
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = veWHITE;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

namespace {
unsigned char modulate(unsigned char real, unsigned char parent)
{
    return static_cast<unsigned char>(real * parent / 255.0);
}
} // namespace

void VeLayerRGBA::setOpacity(unsigned char opacity)
{
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    if (m_bCascadeOpacityEnabled) updateDisplayedOpacity(veCascadeParentOpacity(m_pParent));
}

void VeLayerRGBA::updateDisplayedOpacity(unsigned char parentOpacity)
{
    m_cDisplayedOpacity = modulate(m_cRealOpacity, parentOpacity);
    if (m_bCascadeOpacityEnabled) veCascadeOpacityToChildren(this, m_cDisplayedOpacity);
}

void VeLayerRGBA::setColor(const VeColor3B& color)
{
    m_tDisplayedColor = m_tRealColor = color;
    if (m_bCascadeColorEnabled) updateDisplayedColor(veCascadeParentColor(m_pParent));
}

void VeLayerRGBA::updateDisplayedColor(const VeColor3B& parentColor)
{
    m_tDisplayedColor.r = modulate(m_tRealColor.r, parentColor.r);
    m_tDisplayedColor.g = modulate(m_tRealColor.g, parentColor.g);
    m_tDisplayedColor.b = modulate(m_tRealColor.b, parentColor.b);
    if (m_bCascadeColorEnabled) veCascadeColorToChildren(this, m_tDisplayedColor);
}

} // namespace ve
