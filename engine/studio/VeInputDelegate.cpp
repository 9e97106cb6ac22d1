/*
 * Each switch keeps a flag and registers or unregisters this object with the director's
 * dispatchers only when the value changes. Touch mode and priority are fixed when the object is
 * registered. Changing them while touches are on therefore re-registers by turning touches off and
 * on again. While touches are off, the new value is only stored and takes effect on the next
 * enable.
 */
#include "engine/studio/VeInputDelegate.h"

#include "engine/core/VeDirector.h"

namespace ve::extension {

void VeInputDelegate::setTouchEnabled(bool enabled)
{
    // Repeating the current value does nothing, so the object is never added twice.
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    VeTouchDispatcher* dispatcher = VeDirector::sharedDirector()->getTouchDispatcher();
    // Mode 0 registers as a standard delegate at priority 0 whatever _touchPriority holds. Other
    // modes register as a targeted delegate that swallows claimed touches.
    if (!enabled)
        dispatcher->removeDelegate(this);
    else if (_touchMode == 0)
        dispatcher->addStandardDelegate(this, 0);
    else
        dispatcher->addTargetedDelegate(this, _touchPriority, true);
}

void VeInputDelegate::setAccelerometerEnabled(bool enabled)
{
    if (enabled == _accelerometerEnabled) return;
    _accelerometerEnabled = enabled;
    // Turning it off clears the accelerometer's delegate slot.
    VeDirector::sharedDirector()->getAccelerometer()->setDelegate(enabled ? this : nullptr);
}

void VeInputDelegate::setKeypadEnabled(bool enabled)
{
    if (enabled == _keypadEnabled) return;
    _keypadEnabled = enabled;
    VeKeypadDispatcher* dispatcher = VeDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled)
        dispatcher->addDelegate(this);
    else
        dispatcher->removeDelegate(this);
}

void VeInputDelegate::setTouchMode(int mode)
{
    if (mode == _touchMode) return;
    _touchMode = mode;
    if (_touchEnabled) {
        // Removes the old registration and adds one that uses the new mode.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void VeInputDelegate::setTouchPriority(int priority)
{
    if (priority == _touchPriority) return;
    _touchPriority = priority;
    if (_touchEnabled) {
        // Same re-registration, so the new priority takes effect at once.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

} // namespace ve::extension
