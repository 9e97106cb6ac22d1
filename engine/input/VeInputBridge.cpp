#include "engine/input/VeInputBridge.h"

#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/input/VeIMEDispatcher.h"

namespace ve {

platform::InputCallbacks veEngineInputCallbacks()
{
    platform::InputCallbacks callbacks;
    callbacks.touches = [](platform::TouchPhase phase, int count, const int ids[], const float xs[],
                           const float ys[]) {
        if (!VeDirector::hasSharedDirector()) return;
        VeEGLViewProtocol* view = VeDirector::sharedDirector()->getOpenGLView();
        if (!view) return;
        switch (phase) {
        case platform::TouchPhase::Began: view->handleTouchesBegin(count, ids, xs, ys); break;
        case platform::TouchPhase::Moved: view->handleTouchesMove(count, ids, xs, ys); break;
        case platform::TouchPhase::Ended: view->handleTouchesEnd(count, ids, xs, ys); break;
        case platform::TouchPhase::Cancelled: view->handleTouchesCancel(count, ids, xs, ys); break;
        }
    };
    callbacks.text = [](const char* utf8, int length) {
        VeIMEDispatcher::sharedDispatcher()->dispatchInsertText(utf8, length);
    };
    callbacks.backspace = [] { VeIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); };
    return callbacks;
}

} // namespace ve
