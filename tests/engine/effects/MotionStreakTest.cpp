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

}  // namespace
}  // namespace ve
