#pragma once
// A director drawing into the shared headless GL surface through an injected view whose design
// size equals the surface, with the flat projection so that points are pixels.

#include "engine/core/VeDirector.h"
#include "engine/layers/VeScene.h"
#include "engine/render/VeGLStateCache.h"
#include "tests/engine/InputInjection.h"
#include "tests/support/GLTestSupport.h"

#include <utility>

namespace ve::test {

class GLDirectorTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        // The shared surface outlives each test: the state cache must not trust what an
        // earlier test left in it.
        veGLInvalidateStateCache();
        director = VeDirector::sharedDirector();
        director->setTimeSource([this] { return loopClock; });
        w = surface().width();
        h = surface().height();
        view = installInjectedView(static_cast<float>(w), static_cast<float>(h), static_cast<float>(w),
                                   static_cast<float>(h));
        view->present = [this] { surface().swapBuffers(); };
        director->setProjection(kVeDirectorProjection2D);
        scene = VeScene::create();
        director->runWithScene(scene);
    }
    void TearDown() override
    {
        if (director) {
            director->end();
            director->mainLoop();
        }
    }
    Frame drawFrame()
    {
        director->mainLoop();
        return readBack();
    }
    // The next frame of the loop after loopClock moved on by `micros`: whether the loop drew
    // it, and what is on screen after it.
    std::pair<bool, Frame> nextFrame(long micros)
    {
        loopClock.tv_usec += micros;
        loopClock.tv_sec += loopClock.tv_usec / 1000000;
        loopClock.tv_usec %= 1000000;
        const unsigned drawn = director->getDrawnFrames();
        Frame frame = drawFrame();
        return {director->getDrawnFrames() > drawn, std::move(frame)};
    }

    VeDirector* director = nullptr;
    InjectedGLView* view = nullptr;
    VeScene* scene = nullptr;
    int w = 0, h = 0;
    VeTimeval loopClock{1000, 0};  // the director's time; it stands until moved
};

} // namespace ve::test
