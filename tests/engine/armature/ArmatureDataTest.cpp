// The armature data model's arithmetic and copies, and the JSON export reader: what each field
// of an export decodes to under every data version, and what malformed or hostile exports do.
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeDataReaderHelper.h"
#include "engine/armature/VeDatas.h"
#include "tests/engine/EngineTestFixture.h"

#include <cmath>
#include <string>

using namespace ve;
using namespace ve::extension;
using ve::test::EngineTest;

namespace {

// The float value of 2π. The unwrapping checks compare against it within 1e-5.
constexpr float kTwoPi = 6.2831855f;

class ArmatureDataTest : public EngineTest {
protected:
    // Decoded data lands in the manager singleton, so purging after each test keeps one test's
    // armatures out of the next.
    void TearDown() override
    {
        VeArmatureDataManager::purge();
        EngineTest::TearDown();
    }
    // Decodes an export's text as the file `name` would be.
    static bool decode(const std::string& json, const std::string& name = "char/test.ExportJson")
    {
        _DataInfo info;
        info.filename = name;
        // Keeps the directory with its trailing slash: "char/test.ExportJson" gives "char/". A
        // name without '/' makes rfind return npos, and npos + 1 wraps to 0, giving an empty base.
        info.baseFilePath = name.substr(0, name.rfind('/') + 1);
        return VeDataReaderHelper::instance()->addDataFromJson(json.data(), json.size(), &info);
    }
    static VeArmatureData* armature(const char* name) { return VeArmatureDataManager::instance()->getArmatureData(name); }
    static VeMovementBoneData* track(const char* animation, const char* movement, const char* bone)
    {
        VeAnimationData* a = VeArmatureDataManager::instance()->getAnimationData(animation);
        // Each step yields nullptr when the level above is missing, so a test can ASSERT on the
        // result instead of crashing.
        VeMovementData* m = a ? a->getMovement(movement) : nullptr;
        return m ? m->getMovementBoneData(bone) : nullptr;
    }
};

// An export with one armature of the given version, one bone, and one movement whose one track
// holds the given key frames.
std::string exportWith(const char* version, const std::string& bone, const std::string& frames,
                       const std::string& extraRoot = "")
{
    // extraRoot goes right after the opening brace, so a non-empty one must end with a comma. The
    // movement is "move" with dr 20, and its single track "root" has delay 0.5.
    return std::string("{") + extraRoot + "\"armature_data\": [{\"name\": \"hero\", \"version\": " + version +
           ", \"bone_data\": [" + bone + "]}], \"animation_data\": [{\"name\": \"hero\", \"mov_data\": [{\"name\": "
           "\"move\", \"dr\": 20, \"mov_bone_data\": [{\"name\": \"root\", \"dl\": 0.5, \"frame_data\": [" +
           frames + "]}]}]}]}";
}

} // namespace

TEST_F(ArmatureDataTest, BaseRecordsSubtractAndCopy)
{
    VeBaseData fresh;
    EXPECT_EQ(fresh.scaleX, 1);
    EXPECT_FALSE(fresh.useColor);
    const _veColor4B white = fresh.getColor();
    // A fresh record reports all four channels at 255, though useColor is off.
    EXPECT_EQ(white.r + white.g + white.b + white.a, 4 * 255);

    struct Case {
        const char* name;
        float fromSkew, toSkew, tweenRotate;
        bool limit, colourOnFrom;
        float wantSkewX, wantSkewY;
        bool wantColour;
    };
    // Skew differences are to − from: 3 to −3 is −6. When limited, −6 is brought back into range
    // by adding 2π once, giving about 0.283. tweenRotate 1 adds a turn to skewX and takes one from
    // skewY: 0.5 becomes 0.5 + 2π and 0.5 − 2π.
    const Case cases[] = {
        {"limited skew comes back into range once", 3.0f, -3.0f, 0, true, false, -6.0f + kTwoPi, -6.0f + kTwoPi,
         false},
        {"unlimited skew stays", 3.0f, -3.0f, 0, false, false, -6.0f, -6.0f, false},
        {"a whole extra turn", 0.5f, 1.0f, 1, true, false, 0.5f + kTwoPi, 0.5f - kTwoPi, false},
        {"colour on one side makes channel differences", 0, 0, 0, true, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VeBaseData from, to, diff;
        from.skewX = from.skewY = c.fromSkew;
        to.skewX = to.skewY = c.toSkew;
        to.tweenRotate = c.tweenRotate;
        from.useColor = c.colourOnFrom;
        // to.a keeps its default 255, so with colour on one side the alpha difference is 255 − 55
        // = 200. Without colour on either side it stays 0.
        from.a = 55;
        diff.subtract(&from, &to, c.limit);
        EXPECT_NEAR(diff.skewX, c.wantSkewX, 1e-5);
        EXPECT_NEAR(diff.skewY, c.wantSkewY, 1e-5);
        EXPECT_EQ(diff.useColor, c.wantColour);
        EXPECT_EQ(diff.a, c.wantColour ? 200 : 0);
        EXPECT_EQ(diff.r, 0);
    }

    // Key-frame copies own their easing parameters; from a plain record only the pose comes over.
    auto* source = new VeFrameData();
    const float params[] = {0.25f, 0.5f, 0.75f};
    source->setEasingParams(params, 3);
    source->duration = 7;
    source->frameIndex = 9;
    source->eventName = "hit";
    source->x = 4;
    auto* copy = new VeFrameData();
    copy->copy(source);
    EXPECT_EQ(copy->duration, 7);
    // copy takes the duration but not the frame index or event name.
    EXPECT_EQ(copy->frameIndex, 0);
    EXPECT_EQ(copy->eventName, "");
    ASSERT_EQ(copy->easingParamCount, 3);
    // The copy holds its own easing buffer: writing to it leaves the source's 0.25 unchanged.
    copy->easingParams[0] = 9;
    EXPECT_EQ(source->easingParams[0], 0.25f);
    auto* plain = new VeFrameData();
    VeBaseData pose;
    pose.x = 12;
    plain->copy(&pose);
    EXPECT_EQ(plain->x, 12);
    // Copying from a plain base record leaves the frame fields at their defaults, with duration 1.
    EXPECT_EQ(plain->duration, 1);
    // These records came from new, so each release balances its starting reference.
    source->release();
    copy->release();
    plain->release();

    // A sprite display copied from an armature display takes name and type, keeps its skin.
    auto* sprite = new VeSpriteDisplayData();
    sprite->skinData.x = 3;
    auto* nested = new VeArmatureDisplayData();
    nested->displayName = "sub";
    // The sprite record takes the display type from the armature record, while its own skinData.x
    // of 3 survives.
    sprite->copy(nested);
    EXPECT_EQ(sprite->displayType, DISPLAY_ARMATURE);
    EXPECT_EQ(sprite->displayName, "sub");
    EXPECT_EQ(sprite->skinData.x, 3);
    sprite->release();
    nested->release();

    // A movement name added twice: the second record is kept, the name listed twice.
    VeAnimationData* animation = VeAnimationData::create();
    for (int i = 0; i < 2; ++i) {
        auto* movement = new VeMovementData();
        movement->name = "run";
        movement->duration = i;
        // The animation does not look up the name first: the lookup ends on the record with
        // duration 1, and movementNames gets "run" twice.
        animation->addMovement(movement);
        movement->release();
    }
    EXPECT_EQ(animation->getMovement("run")->duration, 1);
    EXPECT_EQ(animation->movementNames.size(), 2u);
}

TEST_F(ArmatureDataTest, ExportFieldsDecodeByDataVersion)
{
    // Version 0.2: durations give start frames, and a closing copy ends the track; turns above
    // half a circle are unwrapped.
    ASSERT_TRUE(decode(exportWith("0.2", "{\"name\": \"root\"}",
                                  "{\"dr\": 3, \"kX\": 3.0, \"evt\": \"hit\"}, {\"dr\": 2, \"kX\": -3.0}, "
                                  "{\"dr\": 5, \"kX\": -3.0}")));
    // Durations 3, 2 and 5 give start frames 0, 3 and 5, and the closing copy starts at 3 + 2 + 5
    // = 10, which also becomes the track duration. "dl" 0.5 becomes the delay.
    VeMovementBoneData* old = track("hero", "move", "root");
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(old->frameList.count(), 4u);
    int starts[4];
    for (int i = 0; i < 4; ++i) starts[i] = old->getFrameData(i)->frameIndex;
    EXPECT_EQ(std::vector<int>(starts, starts + 4), (std::vector<int>{0, 3, 5, 10}));
    EXPECT_EQ(old->duration, 10);
    EXPECT_EQ(old->delay, 0.5f);
    // 3.0 is above π, so it is stored as 3 − 2π.
    EXPECT_NEAR(old->getFrameData(0)->skewX, 3.0f - kTwoPi, 1e-5);
    // The closing frame copies the last frame's duration 5 but carries no event.
    EXPECT_EQ(old->getFrameData(3)->eventName, "");
    EXPECT_EQ(old->getFrameData(3)->duration, 5);
    VeArmatureDataManager::purge();

    // Version 0.5: start frames are read; no closing frame; still unwrapped.
    ASSERT_TRUE(decode(exportWith("0.5", "{\"name\": \"root\"}",
                                  "{\"kX\": 3.0}, {\"fi\": 8, \"kX\": -3.0, \"twEP\": [0, 0.5, null, 0.5]}")));
    VeMovementBoneData* mid = track("hero", "move", "root");
    ASSERT_NE(mid, nullptr);
    ASSERT_EQ(mid->frameList.count(), 2u);
    // A frame without "fi" starts at 0.
    EXPECT_EQ(mid->getFrameData(0)->frameIndex, 0);
    EXPECT_EQ(mid->getFrameData(1)->frameIndex, 8);
    // At this version the track duration stays 0, though the movement's dr is 20.
    EXPECT_EQ(mid->duration, 0);
    EXPECT_NEAR(mid->getFrameData(0)->skewX, 3.0f - kTwoPi, 1e-5);
    // A frame without "twEP" has no easing buffer at all.
    EXPECT_EQ(mid->getFrameData(0)->easingParams, nullptr);
    VeFrameData* eased = mid->getFrameData(1);
    ASSERT_EQ(eased->easingParamCount, 4);  // the count travels with the values
    EXPECT_EQ(eased->easingParams[1], 0.5f);
    // The null entry in "twEP" is read as 0.
    EXPECT_EQ(eased->easingParams[2], 0.0f);
    VeArmatureDataManager::purge();

    // Version 1.1 with content scale 0.5: positions halve (not texture values); colour is read.
    const std::string bone =
        "{\"name\": \"root\", \"x\": 10, \"y\": -4, \"z\": 2, \"kX\": 0.5, \"cY\": 2, \"color\": {\"a\": 128},"
        " \"display_data\": [{\"displayType\": 0, \"name\": \"body.png\", \"skin_data\": [{\"x\": 8, \"kY\": 0}]},"
        " {\"displayType\": 1, \"name\": \"sub\"}, {\"displayType\": 5, \"name\": \"odd\"},"
        " {\"displayType\": 0, \"skin_data\": []}]}";
    // The content_scale 0.5 comes in through extraRoot. Bone x 10 and y −4 become 5 and −2, the
    // skin x 8 becomes 4 and the frame x 6 becomes 3. Texture width 32 and pivot 0.25 are kept.
    ASSERT_TRUE(decode(exportWith("1.1", bone, "{\"fi\": 0, \"x\": 6, \"dI\": -1, \"tweenFrame\": false}",
                                  "\"content_scale\": 0.5, \"texture_data\": [{\"name\": \"body.png\", \"width\": 32,"
                                  " \"height\": 16, \"pX\": 0.25, \"contour_data\": [{\"vertex\": [{\"x\": 0, \"y\": 0},"
                                  " {\"x\": 1, \"y\": 0}, {\"x\": 1, \"y\": 1}]}]}],")));
    VeArmatureData* hero = armature("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->dataVersion, 1.1f);
    VeBoneData* root = hero->getBoneData("root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->x, 5);
    EXPECT_EQ(root->y, -2);
    EXPECT_EQ(root->zOrder, 2);
    EXPECT_EQ(root->skewX, 0.5f);
    EXPECT_EQ(root->scaleX, 1);
    // Scales are not touched by content scale: "cY" 2 stays 2, and the absent "cX" stays 1.
    EXPECT_EQ(root->scaleY, 2);
    EXPECT_TRUE(root->useColor);
    EXPECT_EQ(root->a, 128);
    // A colour object gives only the channels it names; here r keeps 255 next to a of 128.
    EXPECT_EQ(root->r, 255);
    ASSERT_EQ(root->displayDataList.count(), 4u);
    auto* skin = static_cast<VeSpriteDisplayData*>(root->getDisplayData(0));
    EXPECT_EQ(skin->displayName, "body.png");
    EXPECT_EQ(skin->skinData.x, 4);
    EXPECT_EQ(skin->skinData.skewX, 1);  // a skin without "kX" turns by one radian
    EXPECT_EQ(skin->skinData.skewY, 0);
    EXPECT_EQ(root->getDisplayData(1)->displayType, DISPLAY_ARMATURE);
    // An unknown display type 5 still yields a sprite display record. That record keeps the type
    // but not the name.
    EXPECT_NE(dynamic_cast<VeSpriteDisplayData*>(root->getDisplayData(2)), nullptr);
    EXPECT_EQ(root->getDisplayData(2)->displayType, 5);
    EXPECT_EQ(root->getDisplayData(2)->displayName, "");
    // An empty skin_data list leaves skew 0, unlike a skin object without "kX", which gives 1.
    EXPECT_EQ(static_cast<VeSpriteDisplayData*>(root->getDisplayData(3))->skinData.skewX, 0);
    VeFrameData* frame = track("hero", "move", "root")->getFrameData(0);
    EXPECT_EQ(frame->x, 3);
    // "dI" −1 is kept as read, and "tweenFrame" false clears isTween.
    EXPECT_EQ(frame->displayIndex, -1);
    EXPECT_FALSE(frame->isTween);
    EXPECT_FALSE(frame->useColor);
    VeTextureData* texture = VeArmatureDataManager::instance()->getTextureData("body.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 32);
    EXPECT_EQ(texture->pivotX, 0.25f);
    // A texture without "pY" gets pivot 0.
    EXPECT_EQ(texture->pivotY, 0);
    ASSERT_EQ(texture->contourDataList.count(), 1u);
    VeArray& vertices = texture->getContourData(0)->vertexList;
    ASSERT_EQ(vertices.count(), 3u);
    // Of the input vertices, only the last has y 1 and only the first has x 0. So these checks
    // expect the list stored last to first, with content scale not applied.
    EXPECT_EQ(static_cast<VeContourVertex2*>(vertices.objectAtIndex(0))->y, 1);
    EXPECT_EQ(static_cast<VeContourVertex2*>(vertices.objectAtIndex(2))->x, 0);
    VeArmatureDataManager::purge();

    // Version 1.0 takes no colour from bones; a movement's "sc" counts only beside a "dr".
    ASSERT_TRUE(decode("{\"armature_data\": [{\"name\": \"a\", \"version\": 1.0, \"bone_data\": [{\"name\": \"b\","
                       " \"color\": {\"a\": 1}}]}], \"animation_data\": [{\"name\": \"a\", \"mov_data\": ["
                       "{\"name\": \"with\", \"dr\": 5, \"sc\": 2, \"lp\": false, \"to\": 6, \"drTW\": 30},"
                       " {\"name\": \"without\", \"sc\": 2}]}]}"));
    // The bone's "color" is ignored here, so useColor stays false.
    EXPECT_FALSE(armature("a")->getBoneData("b")->useColor);
    VeAnimationData* a = VeArmatureDataManager::instance()->getAnimationData("a");
    // "sc" 2 is read next to "dr" 5, while "without" has no "dr" and keeps scale 1. "lp", "to" and
    // "drTW" are read as given.
    EXPECT_EQ(a->getMovement("with")->scale, 2);
    EXPECT_FALSE(a->getMovement("with")->loop);
    EXPECT_EQ(a->getMovement("with")->durationTo, 6);
    EXPECT_EQ(a->getMovement("with")->durationTween, 30);
    EXPECT_EQ(a->getMovement("without")->scale, 1);
    // Names are listed in the order the export gives them.
    EXPECT_EQ(a->movementNames, (std::vector<std::string>{"with", "without"}));
}

TEST_F(ArmatureDataTest, MalformedExportsAddNothingOrDefaults)
{
    struct Case {
        const char* name;
        std::string json;
        bool parses;
    };
    // Only unparsable text and nesting 300 levels deep are expected to fail. Wrong types and
    // out-of-range numbers must still decode, with defaults in place of the bad values.
    const Case cases[] = {
        {"not JSON", "{\"armature_data\": [", false},
        {"nested too deep", std::string(300, '[') + std::string(300, ']'), false},
        {"wrong types everywhere",
         "{\"content_scale\": \"big\", \"armature_data\": [7, {\"name\": 5, \"version\": \"x\", \"bone_data\": {}},"
         " {\"name\": \"w\", \"bone_data\": [{\"name\": \"b\", \"x\": \"far\", \"display_data\": [null, 3,"
         " {\"skin_data\": [5]}]}]}], \"animation_data\": {\"name\": \"w\"}, \"texture_data\": [null],"
         " \"config_file_path\": [\"a.png\"]}",
         true},
        {"huge numbers saturate",
         "{\"armature_data\": [{\"name\": \"h\", \"version\": 0.1, \"bone_data\": [{\"name\": \"b\", \"x\": 1e300}]}],"
         " \"animation_data\": [{\"name\": \"h\", \"mov_data\": [{\"name\": \"m\", \"mov_bone_data\": [{\"name\":"
         " \"b\", \"frame_data\": [{\"dr\": 2147483647}, {\"dr\": 2147483647}]}]}]}]}",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every successful decode adds to the manager, and the checks below read what these cases
        // left there.
        EXPECT_EQ(decode(c.json), c.parses);
    }
    // What the malformed ones left is usable and at its defaults.
    VeBoneData* bone = armature("w")->getBoneData("b");
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->x, 0);
    // The skin_data entry 5 is not an object, so the third display's skin keeps scale 1.
    EXPECT_EQ(static_cast<VeSpriteDisplayData*>(bone->getDisplayData(2))->skinData.scaleX, 1);
    EXPECT_EQ(armature("")->dataVersion, 0.1f);  // the unnamed record of the wrong-typed armature
    // 1e300 is beyond float range, yet the stored x must be finite.
    EXPECT_TRUE(std::isfinite(armature("h")->getBoneData("b")->x));
    // At version 0.1 the two dr 2147483647 frames start at 0 and 2147483647. The closing copy,
    // index 2, would start at their sum, which overflows int, so it is expected to stay at
    // 2147483647.
    EXPECT_EQ(track("h", "m", "b")->getFrameData(2)->frameIndex, 2147483647);
}
