// Motion streak: point budget, recording rules, fading, reset and the drawn ribbon.
#include "engine/effects/VeMotionStreak.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "platform/image/Image.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace ve {
extern unsigned int g_uNumberOfDraws;
namespace {

class MotionStreakTest : public test::GLDirectorTest {
protected:
    void TearDown() override
    {
        VeTextureCache::purge();
        GLDirectorTest::TearDown();
    }

    // A streak over a white texture written to a real PNG file.
    VeMotionStreak* streak(float fade, float minSeg, float stroke, VeColor3B colour = {255, 0, 0})
    {
        std::vector<std::uint8_t> rgba(8 * 8 * 4, 255), png;
        std::string error;
        EXPECT_TRUE(platform::encodePng(rgba.data(), 8, 8, png, error)) << error;
        VeMotionStreak* s = VeMotionStreak::create(fade, minSeg, stroke, colour, dir.write("white.png", png).c_str());
        EXPECT_NE(s, nullptr);
        EXPECT_NE(s->getTexture(), nullptr);
        return s;
    }

    // Moves the followed point and runs one frame of dt seconds.
    void moveTo(VeMotionStreak* s, float x, float y, float dt = 0.0f)
    {
        s->setPosition(VePoint(x, y));
        s->update(dt);
    }

    test::TempDir dir;
};

TEST_F(MotionStreakTest, PointBudgetAndRecordingRules)
{
    EXPECT_EQ(streak(0.5f, -1, 10)->getMaxPoints(), 32u);
    EXPECT_EQ(streak(2.0f, -1, 10)->getMaxPoints(), 122u);
    // A fade that is not positive has no budget: refused rather than sized from a wrapped value.
    EXPECT_EQ(VeMotionStreak::create(-1.0f, -1, 10, {255, 0, 0}, dir.file("white.png").c_str()), nullptr);
    EXPECT_EQ(VeMotionStreak::create(0.0f, -1, 10, {255, 0, 0}, dir.file("white.png").c_str()), nullptr);

    // Stroke 10, minimum segment -1: 2 units from the newest point, sqrt(8) from the one before.
    struct Step {
        float x, y;
        unsigned int points;
    };
    const Step steps[] = {
        {0, 0, 1},    // the first position is always recorded
        {1, 0, 1},    // 1 unit: too close
        {2, 0, 2},    // exactly 2 units
        {0, 2, 2},    // far enough from (2, 0) but only 2 from (0, 0)
        {3.9f, 0, 2}, // 1.9 from the newest
        {4, 0, 3},
    };
    VeMotionStreak* s = streak(1.0f, -1, 10);
    s->update(0.1f);
    EXPECT_EQ(s->getPointCount(), 0u) << "nothing is recorded before the first position";
    for (const Step& step : steps) {
        moveTo(s, step.x, step.y);
        EXPECT_EQ(s->getPointCount(), step.points) << step.x << "," << step.y;
    }
    EXPECT_EQ(s->getPosition().x, 0.0f) << "the node itself stays at the origin";

    // The ribbon is the stroke wide across a horizontal run.
    const float* v = s->getVertices();
    for (unsigned int i = 0; i < 4; ++i) EXPECT_NEAR(std::fabs(v[i * 2 + 1]), 5.0f, 1e-4) << i;
    // Texture coordinates run along the ribbon by point index.
    EXPECT_FLOAT_EQ(s->getTexCoords()[2 * 2 + 1], 1.0f / 3.0f);
}

TEST_F(MotionStreakTest, PointsFadeAndDieAndResetDropsThem)
{
    VeMotionStreak* s = streak(0.5f, -1, 10);
    s->setOpacity(10);
    EXPECT_EQ(s->getOpacity(), 0);
    moveTo(s, 0, 0);
    EXPECT_EQ(s->getColours()[3], 255);
    EXPECT_EQ(s->getColours()[0], 255) << "colour comes from the node colour";
    moveTo(s, 10, 0, 0.25f);  // half the fade time for the first point
    ASSERT_EQ(s->getPointCount(), 2u);
    EXPECT_EQ(s->getColours()[3], 127);
    EXPECT_EQ(s->getColours()[7], 127);
    EXPECT_EQ(s->getColours()[8 + 3], 255);

    moveTo(s, 10, 0, 0.26f);  // the first point's time is over; the second moves down
    ASSERT_EQ(s->getPointCount(), 1u);
    EXPECT_FLOAT_EQ(s->getPoints()[0].x, 10.0f);

    s->reset();
    EXPECT_EQ(s->getPointCount(), 0u);
    moveTo(s, 50, 50);
    EXPECT_EQ(s->getPointCount(), 1u);
    const unsigned int draws = g_uNumberOfDraws;
    s->draw();
    EXPECT_EQ(g_uNumberOfDraws, draws) << "one point draws nothing";
}

TEST_F(MotionStreakTest, RibbonIsDrawnAlongThePath)
{
    VeMotionStreak* s = streak(1.0f, -1, 20);
    scene->addChild(s);
    for (int x = 100; x <= 400; x += 10) moveTo(s, static_cast<float>(x), 300, 0.001f);
    const test::Frame frame = drawFrame();
    const test::Region along{150, frame.height - 300 - 5, 200, 10};
    EXPECT_TRUE(test::regionMatches(frame, along, {255, 0, 0, 255}, 8));
    EXPECT_TRUE(test::regionMatches(frame, {150, frame.height - 300 - 40, 200, 20}, {0, 0, 0, 255}, 0));
}

// While its ribbon shows, every frame of a streak is drawn (the ribbon fades). With fewer than
// two points it draws nothing and moves the scene revision no more, until the followed point
// moves on; a ribbon reset is gone in the next frame.
TEST_F(MotionStreakTest, AStreakWithNothingToDrawDrawsNoFrames)
{
    // Frames of 1/20 s: whether the loop drew one, and whether the ribbon shows at (200, 300)
    // (red, fading towards its tail).
    auto step = [&] {
        const auto [drawn, frame] = nextFrame(50000);
        const test::Rgba mid = frame.at(200, frame.height - 1 - 300);
        return std::make_pair(drawn, mid.r > 128 && mid.g < 40 && mid.b < 40);
    };
    drawFrame();  // the scene enters
    VeMotionStreak* s = streak(0.5f, -1, 20);
    scene->addChild(s);
    s->setPosition(VePoint(100, 300));
    step();
    s->setPosition(VePoint(300, 300));
    const auto [drawnRibbon, redRibbon] = step();
    EXPECT_TRUE(drawnRibbon);
    EXPECT_TRUE(redRibbon);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(step().first) << "fading, frame " << i;
    for (int i = 0; i < 6; ++i) step();
    ASSERT_LE(s->getPointCount(), 1u) << "faded";
    const std::uint64_t revision = veSceneRevision();
    for (int i = 0; i < 5; ++i) {
        const auto [drawn, red] = step();
        EXPECT_FALSE(drawn);
        EXPECT_FALSE(red);
    }
    EXPECT_EQ(veSceneRevision(), revision);

    // Moved on: two points again, and the ribbon is drawn.
    bool shown = false;
    for (float x : {150.0f, 250.0f}) {
        s->setPosition(VePoint(x, 300));
        shown = step().second || shown;
    }
    EXPECT_TRUE(shown);
    ASSERT_GT(s->getPointCount(), 1u);
    s->reset();
    s->setPosition(VePoint(250, 300));  // standing where it was: nothing new to draw
    const auto [drawnReset, redReset] = step();
    EXPECT_TRUE(drawnReset);
    EXPECT_FALSE(redReset) << "the reset ribbon is gone";
    EXPECT_FALSE(step().first);
}

}  // namespace
}  // namespace ve
