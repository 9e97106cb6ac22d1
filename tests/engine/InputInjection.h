#pragma once
// Test input: a GL view without a window whose touches and keyboard text are injected by the
// test. Touches are given in frame pixels (origin top left), exactly as the platform delivers
// them, and go through the view's slots and the director's touch dispatcher. Text goes through
// the text-input dispatcher like typed text.

#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/input/VeIMEDispatcher.h"
#include "engine/layers/VeScene.h"
#include "tests/engine/EngineTestFixture.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace ve::test {

using InjectedGLView = CountingView;

struct Finger {
    int id;
    float x, y; // frame pixels, origin top left
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Installs an InjectedGLView on the director (which owns it from then on) with the given frame
// and design resolution.
inline InjectedGLView* installInjectedView(float frameW, float frameH, float designW, float designH,
                                           ResolutionPolicy policy = kResolutionIndependentScale)
{
    auto* view = new InjectedGLView();
    view->setFrameSize(frameW, frameH);
    VeDirector::sharedDirector()->setOpenGLView(view);
    view->setDesignResolutionSize(designW, designH, policy);
    return view;
}

inline void injectTouches(TouchPhase phase, std::initializer_list<Finger> fingers)
{
    VeEGLViewProtocol* view = VeDirector::sharedDirector()->getOpenGLView();
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (const Finger& f : fingers) {
        ids.push_back(f.id);
        xs.push_back(f.x);
        ys.push_back(f.y);
    }
    const int n = static_cast<int>(ids.size());
    switch (phase) {
    case TouchPhase::Began: view->handleTouchesBegin(n, ids.data(), xs.data(), ys.data()); break;
    case TouchPhase::Moved: view->handleTouchesMove(n, ids.data(), xs.data(), ys.data()); break;
    case TouchPhase::Ended: view->handleTouchesEnd(n, ids.data(), xs.data(), ys.data()); break;
    case TouchPhase::Cancelled: view->handleTouchesCancel(n, ids.data(), xs.data(), ys.data()); break;
    }
}

inline void touchBegan(int id, float x, float y) { injectTouches(TouchPhase::Began, {{id, x, y}}); }
inline void touchMoved(int id, float x, float y) { injectTouches(TouchPhase::Moved, {{id, x, y}}); }
inline void touchEnded(int id, float x, float y) { injectTouches(TouchPhase::Ended, {{id, x, y}}); }
inline void touchCancelled(int id, float x, float y) { injectTouches(TouchPhase::Cancelled, {{id, x, y}}); }

inline void tap(float x, float y, int id = 0)
{
    touchBegan(id, x, y);
    touchEnded(id, x, y);
}

// Text as the keyboard types it (UTF-8, length in bytes, may hold NULs and newlines).
inline void injectText(const std::string& text)
{
    VeIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), static_cast<int>(text.size()));
}

inline void injectBackspace()
{
    VeIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

// A director with an injected view of 480 x 320 pixels and design points, and a running scene.
class InputTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        VeEGLViewProtocol::resetTouches();
        view = installInjectedView(480, 320, 480, 320);
        scene = VeScene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }
    void TearDown() override
    {
        VeEGLViewProtocol::resetTouches();
        EngineTest::TearDown();
    }
    void present() { presentFrame(*view); }

    InjectedGLView* view = nullptr;
    VeScene* scene = nullptr;
};

} // namespace ve::test
