#include "engine/input/VeInputBridge.h"

#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/input/VeIMEDispatcher.h"
#include "engine/input/VeKeypadDispatcher.h"

namespace ve {

namespace {

VeEGLViewProtocol* directorView()
{
    return VeDirector::hasSharedDirector() ? VeDirector::sharedDirector()->getOpenGLView() : nullptr;
}

void deliverTouches(platform::TouchPhase phase, int count, const int ids[], const float xs[], const float ys[])
{
    VeEGLViewProtocol* view = directorView();
    if (!view) return;
    switch (phase) {
    case platform::TouchPhase::Began: view->handleTouchesBegin(count, ids, xs, ys); break;
    case platform::TouchPhase::Moved: view->handleTouchesMove(count, ids, xs, ys); break;
    case platform::TouchPhase::Ended: view->handleTouchesEnd(count, ids, xs, ys); break;
    case platform::TouchPhase::Cancelled: view->handleTouchesCancel(count, ids, xs, ys); break;
    }
}

void deliverWheel(float x, float y, float notchesRight, float notchesUp)
{
    if (VeEGLViewProtocol* view = directorView()) view->handleWheel(x, y, notchesRight, notchesUp);
}

void deliverResize(int width, int height)
{
    if (VeEGLViewProtocol* view = directorView())
        view->frameSizeChanged(static_cast<float>(width), static_cast<float>(height));
}

void deliverText(const char* utf8, int length)
{
    VeIMEDispatcher::sharedDispatcher()->dispatchInsertText(utf8, length);
}

void deliverBackspace()
{
    VeIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

void deliverKeyBack()
{
    if (!VeDirector::hasSharedDirector()) return;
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
    events.touch = [](platform::TouchPhase phase, int id, float x, float y) { deliverTouches(phase, 1, &id, &x, &y); };
    events.insertText = [](const std::string& utf8) { deliverText(utf8.data(), static_cast<int>(utf8.size())); };
    events.deleteBackward = deliverBackspace;
    events.keyBack = deliverKeyBack;
    events.wheel = deliverWheel;
    events.resized = deliverResize;
}

void veConnectKeyboardNotices(platform::GLSurface& surface)
{
    surface.setKeyboardListener(deliverKeyboardNotice);
}

} // namespace ve
