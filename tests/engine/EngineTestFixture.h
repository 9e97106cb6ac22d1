#pragma once
// A fresh director per test, torn down the way the game ends it (end + one more tick), so every
// test starts from empty pools, schedulers and dispatchers. The clock is manual.

#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/core/VeTime.h"
#include "engine/input/VeEGLViewProtocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ve::test {

// The platform half of the GL view reduced to records of what was asked of it: tests feed
// touches straight in. A test that draws sets `present` to hand each frame to its surface.
class CountingView : public VeEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override
    {
        ++swaps;
        if (present)
            present();
    }
    void setIMEKeyboardState(bool bOpen) override
    {
        keyboardOpen = bOpen;
        keyboardStateCalls.push_back(bOpen);
    }
    int swaps = 0;
    std::function<void()> present;
    bool keyboardOpen = false;
    std::vector<bool> keyboardStateCalls;
};

// A frame drawn and presented now through the director's view, `view`: a press made from then on
// can be aimed at what it shows.
inline void presentFrame(CountingView& view)
{
    const int before = view.swaps;
    veSceneChanged();
    VeDirector::sharedDirector()->mainLoop();
    ASSERT_EQ(view.swaps, before + 1);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director = VeDirector::sharedDirector();
        director->setTimeSource([this] { return clockNow; });
    }
    void TearDown() override
    {
        director->end();
        director->mainLoop();
        ASSERT_FALSE(VeDirector::hasSharedDirector());
    }
    void advance(double seconds)
    {
        long long us = static_cast<long long>(clockNow.tv_sec) * 1000000 + clockNow.tv_usec +
                       static_cast<long long>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
        clockNow.tv_sec = static_cast<long>(us / 1000000);
        clockNow.tv_usec = static_cast<long>(us % 1000000);
    }

    VeDirector* director = nullptr;
    VeTimeval clockNow{1000, 0};
};

} // namespace ve::test
