/*
 * Drives the director's main loop frame by frame against a counting view and a test clock. The
 * tests check the delta times the scheduler passes on, pause and resume, when the autorelease pool
 * drains, which frames are drawn, screen-to-GL conversion and class type hashes. SetUp attaches
 * the view, schedules a Ticker that records each dt and hands the director an empty scene. tick
 * moves the clock and then runs one main-loop pass.
 */
#include "engine/core/VeDirector.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeScheduler.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/layers/VeScene.h"
#include "tests/engine/EngineTestFixture.h"

#include <utility>
#include <vector>

using namespace ve;
using ve::test::EngineTest;

namespace {


// Records every dt the scheduler passes to update, one entry per frame in which the scheduler
// runs.
class Ticker : public VeObject {
public:
    void update(float dt) override { dts.push_back(dt); }
    std::vector<float> dts;
};

// Sets the flag it was given when it is destroyed, so a test can see when the pool frees it.
class Mortal : public VeObject {
public:
    explicit Mortal(bool* dead) : m_dead(dead) {}
    ~Mortal() override { *m_dead = true; }
    bool* m_dead;
};

class DirectorTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The view is sized and attached before its design resolution is set, and the frame and
        // design sizes match, so points and pixels agree.
        view = new ve::test::CountingView();
        view->setFrameSize(1024, 614);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(1024, 614, kResolutionIndependentScale);
        ticker = new Ticker();
        // With priority 0 and not paused, the ticker is updated on every frame the scheduler runs.
        director->getScheduler()->scheduleUpdateForTarget(ticker, 0, false);
        director->runWithScene(VeScene::create());
    }
    void TearDown() override
    {
        // Unscheduled before its release, so the scheduler no longer refers to the ticker once it
        // is gone.
        director->getScheduler()->unscheduleUpdateForTarget(ticker);
        ticker->release();
        EngineTest::TearDown();
    }
    void tick(double seconds)
    {
        // The clock moves first, so this main-loop pass sees the elapsed time.
        advance(seconds);
        director->mainLoop();
    }

    ve::test::CountingView* view = nullptr;
    Ticker* ticker = nullptr;
};

} // namespace

TEST_F(DirectorTest, FrameTimeStartsAtZeroAndIsNeverNegative)
{
    director->mainLoop(); // first frame after start: no time has passed
    tick(0.02);
    advance(-5); // the clock stepped back
    director->mainLoop();
    tick(0.01);
    // Four passes give four updates: the second gets 0.02, the backward step is clamped to 0, and
    // the last gets 0.01.
    ASSERT_EQ(ticker->dts.size(), 4u);
    EXPECT_FLOAT_EQ(ticker->dts[0], 0.0f);
    EXPECT_NEAR(ticker->dts[1], 0.02f, 1e-6);
    EXPECT_FLOAT_EQ(ticker->dts[2], 0.0f);
    EXPECT_NEAR(ticker->dts[3], 0.01f, 1e-6);
    EXPECT_EQ(director->getTotalFrames(), 4u);
    EXPECT_EQ(view->swaps, 1); // the empty scene never changed: drawn once
    EXPECT_EQ(director->getDrawnFrames(), 1u);
}

TEST_F(DirectorTest, PauseDrawsWithoutSchedulingAndResumeRestartsTheClock)
{
    tick(0.016);
    director->pause();
    director->pause(); // remembered once
    // While paused the animation interval is 0.25 s, and resume restores the earlier 1/60.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    size_t before = ticker->dts.size();
    director->getRunningScene()->setPosition(VePoint(1, 0));
    // Moving the scene marks it changed, so the paused frame still draws it.
    tick(0.25);
    director->getRunningScene()->setPosition(VePoint(2, 0));
    tick(0.25);
    EXPECT_EQ(ticker->dts.size(), before); // no scheduler while paused
    EXPECT_EQ(view->swaps, 3);             // but what changes is drawn
    advance(10);
    director->resume();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    director->mainLoop();
    EXPECT_FLOAT_EQ(ticker->dts.back(), 0.0f); // the ten paused seconds are not counted
}

TEST_F(DirectorTest, PoolIsDrainedOncePerDrawnFrameOnly)
{
    tick(0.016);
    bool dead = false;
    (new Mortal(&dead))->autorelease();
    // stopAnimation is called through the display-link director, hence the cast.
    static_cast<VeDisplayLinkDirector*>(director)->stopAnimation();
    tick(0.016); // stopped: nothing drawn, nothing drained
    EXPECT_FALSE(dead);
    EXPECT_EQ(view->swaps, 1);
    director->startAnimation();
    tick(0.016);
    // With animation back on, the next pass drains the pool and destroys the Mortal.
    EXPECT_TRUE(dead);
    EXPECT_EQ(view->swaps, 1); // drained on a frame run without drawing too (nothing changed)
    director->getRunningScene()->setPosition(VePoint(1, 0));
    tick(0.016);
    EXPECT_EQ(view->swaps, 2);
}

TEST_F(DirectorTest, RunningSceneEntersOnFirstFrame)
{
    // runWithScene only queues the scene; it becomes the running scene during the first main-loop
    // pass.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    director->mainLoop();
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_TRUE(director->getRunningScene()->isRunning());
    // The scene takes the design size, 1024 by 614, when it enters.
    EXPECT_TRUE(director->getRunningScene()->getContentSize().equals(VeSize(1024, 614)));
}

TEST_F(DirectorTest, ConvertToGLFlipsTheYAxis)
{
    // The 3D camera's constants (a truncated degree factor, z = h / 1.1566) are approximate,
    // so its mapping is only good to about a point.
    const std::pair<VeDirectorProjection, float> cases[] = {{kVeDirectorProjection2D, 0.01f},
                                                            {kVeDirectorProjection3D, 1.0f}};
    // Screen y grows downward and GL y upward, so the top-left (0, 0) maps to (0, 614), and the
    // centre (512, 307) maps to itself because 614 / 2 is 307.
    for (auto [p, tolerance] : cases) {
        director->setProjection(p);
        VePoint topLeft = director->convertToGL(VePoint(0, 0));
        EXPECT_NEAR(topLeft.x, 0, tolerance) << p;
        EXPECT_NEAR(topLeft.y, 614, tolerance) << p;
        VePoint mid = director->convertToGL(VePoint(512, 307));
        EXPECT_NEAR(mid.x, 512, tolerance) << p;
        EXPECT_NEAR(mid.y, 307, tolerance) << p;
    }
}

TEST_F(DirectorTest, TypeInfoIsTheHashOfTheClassName)
{
    const std::pair<TypeInfo*, const char*> cases[] = {
        {director, "N2VE10VEDIRECTORE"},
        {VeFileUtils::sharedFileUtils(), "N2VE11VEFILEUTILSE"},
    };
    for (const auto& [object, upperName] : cases) {
        unsigned int h = 0;
        // Builds the expected value from each upper-case name one byte at a time: multiply by the
        // constant with unsigned wrap-around, then xor in the byte. getClassTypeInfo must equal
        // the result cast to long.
        for (const char* p = upperName; *p; ++p) h = (h * 16777619u) ^ static_cast<unsigned char>(*p);
        EXPECT_EQ(object->getClassTypeInfo(), static_cast<long>(h)) << upperName;
    }
}
