#include "engine/input/VeInputBridge.h"

#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/input/VeIMEDispatcher.h"
#include "engine/input/VeKeypadDispatcher.h"
#include "engine/input/VeTouch.h"

#include <algorithm>
#include <vector>

namespace ve {

namespace {

VeEGLViewProtocol* directorView()
{
    return VeDirector::hasSharedDirector() ? VeDirector::sharedDirector()->getOpenGLView() : nullptr;
}

// A game that stands still (sent to the background, or paused) takes no new presses: they
// would wait and act when it moves again, long after the player made them. Touches already down
// still move and end, so no widget stays pressed.
bool takesPresses()
{
    if (!VeDirector::hasSharedDirector()) return false;
    VeDirector* director = VeDirector::sharedDirector();
    const auto* displayLink = dynamic_cast<const VeDisplayLinkDirector*>(director);
    return !director->isPaused() && !(displayLink && displayLink->isAnimationStopped());
}

// The platform's touch times are on the monotonic clock (which velm's director reads its frame
// time from too), and the touches say so.
void deliverTouches(platform::TouchPhase phase, int count, const int ids[], const float xs[], const float ys[],
                    double madeAt)
{
    VeEGLViewProtocol* view = directorView();
    if (!view) return;
    if (phase == platform::TouchPhase::Began && !takesPresses()) return;
    switch (phase) {
    case platform::TouchPhase::Began: {
        const std::vector<double> times(static_cast<size_t>(std::max(count, 0)), madeAt);
        view->handleTouchesBegin(count, ids, xs, ys, madeAt >= 0 ? times.data() : nullptr, VeTouch::Clock::Platform);
        break;
    }
    case platform::TouchPhase::Moved: view->handleTouchesMove(count, ids, xs, ys); break;
    case platform::TouchPhase::Ended: view->handleTouchesEnd(count, ids, xs, ys); break;
    case platform::TouchPhase::Cancelled: view->handleTouchesCancel(count, ids, xs, ys); break;
    }
}

void deliverWheel(float x, float y, float notchesRight, float notchesUp)
{
    if (!takesPresses()) return;
    if (VeEGLViewProtocol* view = directorView()) view->handleWheel(x, y, notchesRight, notchesUp);
}

void deliverResize(int width, int height)
{
    if (VeEGLViewProtocol* view = directorView())
        view->frameSizeChanged(static_cast<float>(width), static_cast<float>(height));
}

void deliverText(const char* utf8, int length)
{
    if (!takesPresses()) return;
    VeIMEDispatcher::sharedDispatcher()->dispatchInsertText(utf8, length);
}

void deliverBackspace()
{
    if (!takesPresses()) return;
    VeIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

void deliverKeyBack()
{
    if (!takesPresses()) return;
    VeDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadEvent(kVeKeypadBack);
}

void deliverKeyboardNotice(platform::KeyboardNotice notice)
{
    // A desktop keyboard has no on-screen rectangle and no animation.
    VeIMEKeyboardNotificationInfo info;
    VeIMEDispatcher* dispatcher = VeIMEDispatcher::sharedDispatcher();
    switch (notice) {
    case platform::KeyboardNotice::WillShow: dispatcher->dispatchKeyboardWillShow(info); break;
    case platform::KeyboardNotice::DidShow: dispatcher->dispatchKeyboardDidShow(info); break;
    case platform::KeyboardNotice::WillHide: dispatcher->dispatchKeyboardWillHide(info); break;
    case platform::KeyboardNotice::DidHide: dispatcher->dispatchKeyboardDidHide(info); break;
    }
}

} // namespace

platform::InputCallbacks veEngineInputCallbacks()
{
    platform::InputCallbacks callbacks;
    callbacks.touches = deliverTouches;
    callbacks.text = deliverText;
    callbacks.backspace = deliverBackspace;
    callbacks.back = deliverKeyBack;
    callbacks.wheel = deliverWheel;
    return callbacks;
}

void veConnectWindowInput(platform::SurfaceEvents& events)
{
    events.touch = [](platform::TouchPhase phase, int id, float x, float y, double madeAt) {
        deliverTouches(phase, 1, &id, &x, &y, madeAt);
    };
    events.insertText = [](const std::string& utf8) { deliverText(utf8.data(), static_cast<int>(utf8.size())); };
    events.deleteBackward = deliverBackspace;
    events.keyBack = deliverKeyBack;
    events.wheel = deliverWheel;
    events.resized = deliverResize;
    // A frame that changed nothing is not drawn; a window that lost its picture needs one.
    events.redraw = veSceneChanged;
}

void veConnectKeyboardNotices(platform::GLSurface& surface)
{
    surface.setKeyboardListener(deliverKeyboardNotice);
}

} // namespace ve
