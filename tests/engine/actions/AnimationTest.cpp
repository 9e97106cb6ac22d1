// Sprite-frame animations from property lists of both formats over a generated sprite sheet:
// what the cache holds, when each frame shows (split times, loops, restore, reverse), and an
// animated sprite drawn through the director and read back by pixels at chosen times.
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionManager.h"
#include "engine/actions/VeAnimate.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeString.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeAnimation.h"
#include "engine/sprites/VeAnimationCache.h"
#include "engine/sprites/VeSpriteFrame.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "platform/image/Image.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ve {
namespace {

std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

std::string frameEntry(const char* name, const char* units, const std::string& extra = "")
{
    return std::string("<dict><key>spriteframe</key><string>") + name + "</string><key>delayUnits</key><real>" + units +
           "</real>" + extra + "</dict>";
}

// Format 2, found beside the sheet it names: "hit" plays red 1, green 2, blue 1 units of 0.1 s
// three times and restores; a missing frame in it is skipped. "once" has no loop count; "empty"
// names no frame that exists.
const std::string kVersion2 = plist(
    "<key>properties</key><dict><key>format</key><integer>2</integer>"
    "<key>spritesheets</key><array><string>sheet.plist</string></array></dict>"
    "<key>animations</key><dict>"
    "<key>hit</key><dict><key>delayPerUnit</key><real>0.1</real><key>loops</key><integer>3</integer>"
    "<key>restoreOriginalFrame</key><true/><key>frames</key><array>" +
    frameEntry("red.png", "1") +
    frameEntry("green.png", "2", "<key>notification</key><dict><key>sound</key><string>clang</string></dict>") +
    frameEntry("missing.png", "5") + frameEntry("blue.png", "1") +
    "</array></dict>"
    "<key>once</key><dict><key>delayPerUnit</key><real>0.2</real><key>frames</key><array>" +
    frameEntry("blue.png", "1") +
    "</array></dict>"
    "<key>empty</key><dict><key>delayPerUnit</key><real>0.1</real><key>frames</key><array>" +
    frameEntry("nope.png", "1") + "</array></dict></dict>");

// Format 1 (no properties): frame names and one delay.
const std::string kVersion1 = plist(
    "<key>animations</key><dict>"
    "<key>walk</key><dict><key>delay</key><real>0.1</real><key>frames</key><array>"
    "<string>red.png</string><string>missing.png</string><string>green.png</string><string>blue.png</string>"
    "</array></dict>"
    "<key>ghost</key><dict><key>delay</key><real>0.1</real><key>frames</key><array><string>nope.png</string>"
    "</array></dict></dict>");

// Lists the cache must ignore: an unknown format, and no "animations" at all.
const std::string kFormat3 = plist(
    "<key>properties</key><dict><key>format</key><integer>3</integer></dict>"
    "<key>animations</key><dict><key>odd</key><dict><key>delayPerUnit</key><real>0.1</real><key>frames</key>"
    "<array>" +
    frameEntry("red.png", "1") + "</array></dict></dict>");
const std::string kNoAnimations = plist("<key>walk2</key><dict></dict>");

constexpr int kScale = 8;

class AnimationTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        if (HasFatalFailure()) return;
        director->setTimeSource([this] { return clock; });

        // A 12 x 4 sheet of three 4 x 4 frames: red, green, blue.
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 12; ++x) {
                const int cell = x / 4;
                rgba.insert(rgba.end(), {static_cast<std::uint8_t>(cell == 0 ? 255 : 0),
                                         static_cast<std::uint8_t>(cell == 1 ? 255 : 0),
                                         static_cast<std::uint8_t>(cell == 2 ? 255 : 0), 255});
            }
        }
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(platform::encodePng(rgba.data(), 12, 4, png, error)) << error;
        dir.write("sheets/sheet.png", png);
        std::string frames;
        const char* names[] = {"red.png", "green.png", "blue.png"};
        for (int i = 0; i < 3; ++i) {
            frames += std::string("<key>") + names[i] + "</key><dict><key>frame</key><string>{{" +
                      std::to_string(i * 4) +
                      ",0},{4,4}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                      "<key>sourceSize</key><string>{4,4}</string></dict>";
        }
        dir.write("sheets/sheet.plist", plist("<key>frames</key><dict>" + frames +
                                              "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                                              "<key>textureFileName</key><string>sheet.png</string></dict>"));
        cache = VeAnimationCache::instance();
        addList("sheets/anims-v2.plist", kVersion2);
        addList("anims-v1.plist", kVersion1);
        addList("anims-v3.plist", kFormat3);
        addList("anims-none.plist", kNoAnimations);
        ASSERT_NE(frame("red.png"), nullptr) << "the format 2 list loads its sheet";
        frame("red.png")->getTexture()->setNearestFiltering();
        manager = new VeActionManager();
    }
    void TearDown() override
    {
        if (manager) manager->release();
        VeAnimationCache::purge();
        VeSpriteFrameCache::purge();
        VeTextureCache::purge();
        GLDirectorTest::TearDown();
    }

    void addList(const char* name, const std::string& text)
    {
        const std::string path = dir.write(name, text);
        VeDictionary* list = VeDictionary::createWithContentsOfFile(path.c_str());
        ASSERT_NE(list, nullptr) << name;
        cache->addAnimationsWithDictionary(list, path.c_str());
    }
    static VeSpriteFrame* frame(const char* name) { return VeSpriteFrameCache::instance()->getSpriteFrameByName(name); }
    void advance(double seconds)
    {
        const long long us = clock.tv_sec * 1000000LL + clock.tv_usec + static_cast<long long>(seconds * 1e6 + 0.5);
        clock.tv_sec = static_cast<long>(us / 1000000);
        clock.tv_usec = static_cast<long>(us % 1000000);
    }
    // The colour at the middle of a sprite placed by place().
    test::Rgba middle(const test::Frame& f) const { return f.at(100 + 2 * kScale, h - (100 + 2 * kScale)); }
    static void place(VeSprite* sprite)
    {
        sprite->setAnchorPoint(VePoint(0, 0));
        sprite->setScale(kScale);
        sprite->setPosition(VePoint(100, 100));
    }
    // Which of the three frames the sprite shows, by name.
    static std::string shown(VeSprite* sprite)
    {
        for (const char* name : {"red.png", "green.png", "blue.png"})
            if (sprite->isFrameDisplayed(frame(name))) return name;
        return "?";
    }

    test::TempDir dir;
    VeTimeval clock{1000, 0};
    VeAnimationCache* cache = nullptr;
    VeActionManager* manager = nullptr;
};

TEST_F(AnimationTest, PropertyListsOfBothFormatsFillTheCache)
{
    struct Row {
        const char* name;
        bool present;
        unsigned int frames = 0;
        float totalUnits = 0, delayPerUnit = 0;
        unsigned int loops = 0;
        bool restore = false;
    };
    const Row rows[] = {
        {"hit", true, 3, 4, 0.1f, 3, true},
        {"once", true, 1, 1, 0.2f, 1, false},
        {"empty", true, 0, 0, 0.1f, 1, false},  // format 2 keeps an animation without frames
        {"walk", true, 3, 3, 0.1f, 1, false},
        {"ghost", false, 0, 0, 0, 0, false},  // format 1 drops it
        {"odd", false, 0, 0, 0, 0, false},    // unknown format
        {"walk2", false, 0, 0, 0, 0, false},  // no "animations"
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        VeAnimation* a = cache->getAnimationByName(r.name);
        ASSERT_EQ(a != nullptr, r.present);
        if (!a) continue;
        EXPECT_EQ(a->getFrames()->count(), r.frames);
        EXPECT_FLOAT_EQ(a->getTotalDelayUnits(), r.totalUnits);
        EXPECT_FLOAT_EQ(a->getDelayPerUnit(), r.delayPerUnit);
        EXPECT_EQ(a->getLoops(), r.loops);
        EXPECT_EQ(a->getRestoreOriginalFrame(), r.restore);
    }
    auto* green = static_cast<VeAnimationFrame*>(cache->getAnimationByName("hit")->getFrames()->objectAtIndex(1));
    EXPECT_TRUE(green->getSpriteFrame()->getRect().equals(frame("green.png")->getRect()));
    ASSERT_NE(green->getUserInfo(), nullptr);
    EXPECT_EQ(green->getUserInfo()->valueForKey("sound")->getString(), "clang");

    // A name added again replaces the earlier animation.
    VeAnimation* replacement = VeAnimation::createWithSpriteFrames(nullptr, 0.5f);
    cache->addAnimation(replacement, "walk");
    EXPECT_EQ(cache->getAnimationByName("walk"), replacement);
}

TEST_F(AnimationTest, FramesShowAtTheirSplitTimesLoopAndRestore)
{
    VeSprite* sprite = VeSprite::createWithSpriteFrameName("blue.png");
    ASSERT_NE(sprite, nullptr);
    VeAnimate* animate = VeAnimate::create(cache->getAnimationByName("hit"));
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.2f);  // 4 units x 0.1 s x 3 loops
    manager->addAction(animate, sprite, false);

    // Elapsed time after each frame and the frame shown: units 1, 2, 1 start at 0, 0.25 and 0.75
    // of each 0.4 s loop.
    const struct {
        float dt;
        const char* want;
    } steps[] = {
        {0, "red.png"},     {0.09f, "red.png"},   {0.02f, "green.png"}, {0.18f, "green.png"},
        {0.02f, "blue.png"}, {0.1f, "red.png"},    {0.1f, "green.png"},  {0.3f, "red.png"},
        {0.44f, "blue.png"},  // done at 1.25: the frame from before the start is back
    };
    float elapsed = 0;
    for (const auto& s : steps) {
        elapsed += s.dt;
        manager->update(s.dt);
        EXPECT_EQ(shown(sprite), s.want) << "at " << elapsed << " s";
    }
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(sprite), 0u);

    // The reverse shows the frames last to first with the same time per frame.
    VeAnimation* walk = cache->getAnimationByName("walk");
    VeFiniteTimeAction* back = VeAnimate::create(walk)->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 0.3f);
    manager->addAction(back, sprite, false);
    std::vector<std::string> seen;
    for (float dt : {0.0f, 0.15f, 0.1f}) {
        manager->update(dt);
        seen.push_back(shown(sprite));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"blue.png", "green.png", "red.png"}));

    // A sprite shows frame n of a named animation; a missing name or index changes nothing.
    sprite->setDisplayFrameWithAnimationName("walk", 1);
    EXPECT_EQ(shown(sprite), "green.png");
    sprite->setDisplayFrameWithAnimationName("walk", 3);
    sprite->setDisplayFrameWithAnimationName("walk", -1);
    sprite->setDisplayFrameWithAnimationName("nope", 0);
    sprite->setDisplayFrameWithAnimationName(nullptr, 0);
    EXPECT_EQ(shown(sprite), "green.png");
}

TEST_F(AnimationTest, AnimatedSpriteDrawsEachFrameAtItsTime)
{
    drawFrame();  // the scene enters on the first frame; a sprite added after runs at once
    VeSprite* sprite = VeSprite::createWithSpriteFrameName("blue.png");
    ASSERT_NE(sprite, nullptr);
    place(sprite);
    scene->addChild(sprite);
    sprite->runAction(VeRepeatForever::create(VeAnimate::create(cache->getAnimationByName("walk"))));

    // Clock steps and the colour drawn: 0.1 s per frame, and the fourth picture starts the next
    // cycle with the 0.05 s overshoot carried.
    const struct {
        double advance;
        test::Rgba want;
    } frames[] = {
        {0, {255, 0, 0, 255}}, {0.15, {0, 255, 0, 255}}, {0.1, {0, 0, 255, 255}}, {0.1, {255, 0, 0, 255}},
        {0.1, {0, 255, 0, 255}},
    };
    for (const auto& f : frames) {
        advance(f.advance);
        const test::Frame picture = drawFrame();
        const test::Rgba got = middle(picture);
        EXPECT_TRUE(test::regionMatches(picture, {100 + 4, h - (100 + 4 * kScale) + 4, 4 * kScale - 8, 4 * kScale - 8},
                                        f.want, 8))
            << "after " << f.advance << " s: " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

} // namespace
} // namespace ve
