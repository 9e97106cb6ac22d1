#pragma once
// Touch, accelerometer and keypad switches for scene controllers: turning one on registers the
// object with the director's dispatcher at once, turning it off unregisters it. The touch and
// keypad dispatchers keep a registered object alive until it is unregistered.

#include "engine/input/VeAccelerometer.h"
#include "engine/input/VeKeypadDispatcher.h"
#include "engine/input/VeTouchDispatcher.h"

namespace ve::extension {

class VeInputDelegate : public VeTouchDelegate, public VeAccelerometerDelegate, public VeKeypadDelegate {
public:
    // A controller taking touches one at a time claims every touch that reaches it.
    bool touchBegan(VeTouch* pTouch, VeEvent* pEvent) override { return true; }

    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool enabled);
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    virtual bool isKeypadEnabled() const { return _keypadEnabled; }
    virtual void setKeypadEnabled(bool enabled);
    // 0: all touches at once; anything else: one touch at a time, swallowed when claimed.
    virtual void setTouchMode(int mode);
    virtual int getTouchMode() const { return _touchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return _touchPriority; }

private:
    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
    bool _keypadEnabled = false;
    int _touchPriority = 0;
    int _touchMode = 0;
};

} // namespace ve::extension
