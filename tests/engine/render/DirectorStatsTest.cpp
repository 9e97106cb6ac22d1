// The director's statistics labels: built from the engine's own digit image and drawn in the
// lower left corner only while statistics are on.

#include <GLES2/gl2.h>

#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/layers/VeScene.h"
#include "tests/engine/render/RenderFixture.h"

namespace ve {
namespace {

using test::Rgba;
using test::render::RenderTest;

// Draws into the test's current context; presenting is not needed to read the frame back.
class SharedContextView : public VeEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

class DirectorStatsTest : public RenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DirectorStatsTest, LabelsAppearOnlyWhenEnabled)
{
    const bool enabled = GetParam();
    VeDirector* director = VeDirector::sharedDirector();
    auto* view = new SharedContextView();
    view->setFrameSize(static_cast<float>(surface().width()), static_cast<float>(surface().height()));
    view->setDesignResolutionSize(static_cast<float>(surface().width()), static_cast<float>(surface().height()),
                                  kResolutionIndependentScale);
    director->setOpenGLView(view);
    director->setDisplayStats(enabled);
    director->runWithScene(VeScene::create());
    director->mainLoop();
    const auto frame = readBack();

    // Three labels of 32-pixel digits scaled by 614 / 320, stacked from the bottom-left corner.
    int lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const Rgba p = pixelAt(frame, x, y);
            if (p.r > 64 || p.g > 64 || p.b > 64) ++lit;
        }
    if (enabled) {
        EXPECT_GT(lit, 200);
    } else {
        EXPECT_EQ(lit, 0);
    }
    EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 400, 200, 100, 100), Rgba{0, 0, 0, 255}, 0));

    director->end();
    director->mainLoop();
    EXPECT_FALSE(VeDirector::hasSharedDirector());
}

INSTANTIATE_TEST_SUITE_P(Stats, DirectorStatsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "On" : "Off"; });

}  // namespace
}  // namespace ve
