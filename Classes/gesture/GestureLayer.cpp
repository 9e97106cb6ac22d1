/*
 * Connects the engine's touches to the recogniser and the finger trail. A touch's begin restarts
 * both, and each move feeds both. Its end runs the match, whose listener callback stores the sign
 * that takeMatchedSign hands out once.
 */
#include "Classes/gesture/GestureLayer.h"

#include <cstdlib>

#include "Classes/gesture/RazerLayer.h"

#include "engine/core/VeDirector.h"
#include "engine/input/VeTouch.h"
#include "platform/base/VeAssert.h"

GestureLayer* GestureLayer::create(std::vector<int> signs) {
    auto* layer = new GestureLayer();
    // On failure the new layer is released instead of autoreleased, and null is returned.
    if (layer->init(std::move(signs))) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool GestureLayer::init(std::vector<int> signs) {
    if (!ve::VeLayer::init()) return false;
    m_gesture.Init(this);
    for (int sign : signs) {
        const std::string moves = gestureMovesForSign(sign);
        // The template name is the sign in decimal, which notifyMatch turns back into the number.
        if (!moves.empty()) m_gesture.AddGesture(std::to_string(sign), moves, nullptr);
    }
    m_pTrail = RazerLayer::create();
    if (m_pTrail) addChild(m_pTrail);
    return true;
}

void GestureLayer::onEnter() {
    ve::VeLayer::onEnter();
    // Not swallowing: whatever lies behind the layer still gets the same touches.
    ve::VeDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void GestureLayer::onExit() {
    // This pairs with the registration in onEnter, so a layer off the stage gets no touches.
    ve::VeDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    ve::VeLayer::onExit();
}

bool GestureLayer::touchBegan(ve::VeTouch* touch, ve::VeEvent*) {
    const ve::VePoint at = touch->getLocation();
    // Location components are truncated toward zero into the recogniser's integer coordinates.
    m_gesture.StartCapture(static_cast<int>(at.x), static_cast<int>(at.y));
    if (m_pTrail) m_pTrail->beginTrail(touch);
    return true;
}

void GestureLayer::touchMoved(ve::VeTouch* touch, ve::VeEvent*) {
    const ve::VePoint at = touch->getLocation();
    m_gesture.Capturing(static_cast<int>(at.x), static_cast<int>(at.y));
    if (m_pTrail) m_pTrail->moveTrail(touch);
}

void GestureLayer::touchEnded(ve::VeTouch* touch, ve::VeEvent*) {
    // Matching runs first, so any notifyMatch for this stroke has already happened when the trail
    // ends. A stroke that matches nothing leaves the stored sign unchanged.
    m_gesture.StopCapture();
    if (m_pTrail) m_pTrail->endTrail(touch);
}

void GestureLayer::notifyMatch(std::string name) {
    const int value = std::atoi(name.c_str());
    // Template names are the catalogue's positive signs.
    VE_ASSERT(value > 0, "false");
    m_nMatchedSign = value;
}

int GestureLayer::takeMatchedSign() {
    const int sign = m_nMatchedSign;
    // -1 marks a sign already taken, distinct from the 0 held before any match.
    m_nMatchedSign = -1;
    return sign;
}
