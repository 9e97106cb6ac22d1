#pragma once
// The touch layer on which the player draws rune gestures during a battle. It feeds every
// stroke to the recogniser, which knows only the templates of the battle's runes, and keeps
// the sign of the last recognised gesture until the rune bar takes it (once per frame). A
// finger trail follows every stroke.
#include <string>
#include <vector>

#include "Classes/gesture/GSMouseGesture.h"
#include "engine/layers/VeLayer.h"

class RazerLayer;

class GestureLayer : public ve::VeLayer, public GSMatchListener {
public:
    // A layer that recognises the catalogue gestures of `signs`, in that order (the order
    // breaks ties); signs outside the catalogue are skipped.
    static GestureLayer* create(std::vector<int> signs);
    virtual bool init(std::vector<int> signs);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(ve::VeTouch* touch, ve::VeEvent* event) override;
    void touchMoved(ve::VeTouch* touch, ve::VeEvent* event) override;
    void touchEnded(ve::VeTouch* touch, ve::VeEvent* event) override;

    void notifyMatch(std::string name) override;

    // The sign of the last recognised gesture, then -1 until the next one; 0 before the
    // first. A value below 1 means nothing was recognised.
    int takeMatchedSign();

    RazerLayer* getTrail() const { return m_pTrail; }

private:
    using ve::VeLayer::init;

    GSMouseGesture m_gesture;
    int m_nMatchedSign = 0;
    RazerLayer* m_pTrail = nullptr;  // a child; null when it could not be made
};
