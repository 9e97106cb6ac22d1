// The scripted runs' check of the frames the loop skips: while every change moves the scene
// revision the run passes; a change that moves none leaves a picture on screen that a fresh
// drawing no longer shows, and the run fails at that frame, naming it, with both pictures.
#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Script.h"
#include "tools/scriptrun/Session.h"
#include "tests/tools/scriptrun/StagedGame.h"

#include "engine/core/VeDirector.h"
#include "engine/effects/VeDrawingPrimitives.h"
#include "engine/layers/VeScene.h"
#include "platform/image/Image.h"
#include "tests/support/TempDir.h"
#include "tools/standin/StandinTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace scriptrun {
namespace {

// A square drawn in a colour it keeps to itself: a change to the colour tells no one.
class SecretColour : public ve::VeNode {
public:
    static SecretColour* create()
    {
        auto* node = new SecretColour();
        node->init();
        node->autorelease();
        return node;
    }
    void draw() override { ve::veDrawSolidRect(ve::VePoint(100, 100), ve::VePoint(300, 300), colour); }
    float colour[4] = {1, 0, 0, 1};
};

// A picture the run wrote.
ve::platform::Image picture(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ve::test::TempDir::read(path);
    ve::platform::Image image;
    std::string error;
    EXPECT_TRUE(ve::platform::decodePng(bytes.data(), bytes.size(), {}, image, error)) << path << ": " << error;
    return image;
}

// Whether the picture shows (r, g, b) at GL point (x, y), origin at the bottom left.
bool colourAt(const ve::platform::Image& image, int x, int y, int r, int g, int b)
{
    if (x >= image.width || y >= image.height) return false;
    const std::uint8_t* p = &image.pixels[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4];
    return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
}

using StaleCheckTest = StagedGame;

TEST_F(StaleCheckTest, AChangeThatMovesNoRevisionFailsTheRunWhereItShows)
{
    SecretColour* square = SecretColour::create();
    scene->addChild(square);

    std::vector<std::string> errors;
    const std::vector<Step> steps = parseScript("stale.run", "idle 0.5\nidle 0.5\n", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    Runner runner(session, out.path());
    EXPECT_TRUE(runner.play(steps, 0, 1)) << "every change so far moved the revision";
    EXPECT_LT(runner.drawnFrames(), runner.loopFrames()) << "frames were skipped, and so checked";

    square->colour[0] = 0;
    square->colour[1] = 1;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(runner.play(steps, 1, 2));
    const std::string said = ::testing::internal::GetCapturedStderr();
    for (const char* words : {"stale.run:2: failed", "pixels differ at frame", "stale_shown.png on screen",
                              "stale_fresh.png drawn anew", "a change moved no scene revision"})
        EXPECT_NE(said.find(words), std::string::npos) << words << " in: " << said;
    EXPECT_TRUE(colourAt(picture(out.file("stale_shown.png")), 200, 200, 255, 0, 0)) << "the picture left on screen";
    EXPECT_TRUE(colourAt(picture(out.file("stale_fresh.png")), 200, 200, 0, 255, 0)) << "the scene drawn anew";
}

} // namespace
} // namespace scriptrun
