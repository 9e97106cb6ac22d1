// XML armature exports: an export read in both attribute namings gives the same records as its
// JSON twin (bones, displays, movements, every key frame with child frames brought into their
// parent's space, textures and contours); single attributes decode as the exporter means them;
// and broken exports add what they can without failing.
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeDataReaderHelper.h"
#include "engine/armature/VeDatas.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/TempDir.h"
#include "tests/engine/ResourceRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace ve;
using namespace ve::extension;

namespace {

// Attribute names of one export version: the current exporter prefixes positions and pivots
// with "ve_"; older files use the plain names. Each file also carries the other naming with
// wrong values, which must be ignored.
struct Naming {
    // Version string written into the skeleton element; the tests pair "2.0" with the "ve_" names
    // and "1.5" with the plain ones.
    const char* version;
    const char* pos;    // prefix read
    // Prefix whose attributes carry 999 on every position and 1 on the pivots, so any read of them
    // shows up as a mismatch with the JSON twin.
    const char* decoy;  // prefix ignored
};

// Builds a full export named name: bones root and arm, where arm has a second display flagged as
// an armature; one movement whose root and arm tracks match the twin frame for frame, plus an
// extra arm track; and one texture with a two-point contour. Every position and pivot is written
// under both namings.
std::string xmlExport(const std::string& name, const Naming& n)
{
    // Writes one position as x and y under the read prefix, followed by 999 under the decoy
    // prefix; an empty prefix gives the plain names x and y.
    auto pos = [&](const char* x, const char* y) {
        return std::string(" ") + n.pos + "x=\"" + x + "\" " + n.pos + "y=\"" + y + "\" " + n.decoy + "x=\"999\" " +
               n.decoy + "y=\"999\"";
    };
    // Values are in the exporter's frame, with y down and skews in degrees: the root's second
    // frame at y -20 with kX and kY of -90 appears in the twin as y 20 with kX about -1.5708 and
    // kY about +1.5708.
    return std::string("<?xml version=\"1.0\"?>\n<skeleton name=\"") + name + "\" version=\"" + n.version + "\">\n" +
           "<armatures><armature name=\"" + name + "\">\n"
           "  <b name=\"root\" parent=\"\" z=\"0\"><d name=\"body.png\" isArmature=\"0\"/></b>\n"
           "  <b name=\"arm\" parent=\"root\" z=\"1\"><d name=\"arm.png\"/><d name=\"sub\" isArmature=\"1\"/></b>\n"
           "</armature></armatures>\n"
           "<animations><animation name=\"" + name + "\">\n"
           "  <mov name=\"move\" dr=\"20\" to=\"2\" drTW=\"20\" lp=\"0\" twE=\"NaN\">\n"
           "    <b name=\"root\" sc=\"1\" dl=\"0\">\n"
           "      <f" + pos("0", "0") + " cX=\"1\" cY=\"1\" kX=\"0\" kY=\"0\" dr=\"10\" dI=\"0\" z=\"0\" evt=\"hit\" twE=\"NaN\"/>\n"
           "      <f" + pos("0", "-20") + " cX=\"1\" cY=\"1\" kX=\"-90\" kY=\"-90\" dr=\"10\" dI=\"0\" z=\"0\"/>\n"
           "    </b>\n"
           "    <b name=\"arm\" sc=\"1\" dl=\"0\">\n"
           "      <f" + pos("30", "-20") + " cX=\"1\" cY=\"1\" kX=\"0\" kY=\"0\" dr=\"4\" dI=\"0\" z=\"1\" bd=\"8\"/>\n"
           "      <f" + pos("30", "-24") + " cX=\"2\" cY=\"1\" kX=\"0\" kY=\"0\" dr=\"8\" dI=\"1\" z=\"1\" twE=\"2\"/>\n"
           "      <f" + pos("10", "-20") + " cX=\"1\" cY=\"1\" kX=\"0\" kY=\"0\" dr=\"8\" dI=\"0\" z=\"1\"/>\n"
           "    </b>\n"
           "    <b name=\"arm\"><f" + pos("5", "5") + " dr=\"1\"/></b>\n"
           "  </mov>\n"
           "</animation></animations>\n"
           "<TextureAtlas name=\"" + name + "\">\n"
           "  <SubTexture name=\"" + name + "_body\" " + n.pos + "pX=\"16\" " + n.pos + "pY=\"8\" " + n.decoy +
           "pX=\"1\" " + n.decoy + "pY=\"1\" width=\"32\" height=\"32\">"
           "<con><con_vt x=\"1\" y=\"2\"/><con_vt x=\"3\" y=\"4\"/></con></SubTexture>\n"
           "</TextureAtlas>\n</skeleton>\n";
}

// The same armature as the JSON exporter writes it for old data (durations, not start frames),
// with y up, radians, and the arm's key frames already in the root's space: its last frame
// falls in the root's second frame, turned a quarter, so it lands at (0, -10) turned back.
const char* kJsonTwin = R"({
  "armature_data": [{"name": "twin", "version": 0.2, "bone_data": [
    {"name": "root", "parent": "", "z": 0, "display_data": [{"displayType": 0, "name": "body.png"}]},
    {"name": "arm", "parent": "root", "z": 1, "display_data": [{"displayType": 0, "name": "arm.png"},
                                                              {"displayType": 1, "name": "sub"}]}]}],
  "animation_data": [{"name": "twin", "mov_data": [
    {"name": "move", "dr": 20, "to": 2, "drTW": 20, "lp": false, "twE": 0, "mov_bone_data": [
      {"name": "root", "dl": 0, "frame_data": [
        {"x": 0, "y": 0, "kX": 0, "kY": 0, "dr": 10, "evt": "hit"},
        {"x": 0, "y": 20, "kX": -1.5707963, "kY": 1.5707963, "dr": 10}]},
      {"name": "arm", "dl": 0, "frame_data": [
        {"x": 30, "y": 20, "z": 1, "dr": 4, "bd_src": 770, "bd_dst": 1},
        {"x": 30, "y": 24, "z": 1, "cX": 2, "dr": 8, "dI": 1, "twE": 3},
        {"x": 0, "y": -10, "z": 1, "kX": 1.5707963, "kY": -1.5707963, "dr": 8}]}]}]}],
  "texture_data": [{"name": "twin_body", "pX": 0.5, "pY": 0.75,
                    "contour_data": [{"vertex": [{"x": 3, "y": -4}, {"x": 1, "y": -2}]}]}]
})";

// Absolute tolerance for floats that pass through degree-to-radian conversion or the move into the
// parent's space; integer and flag fields are compared exactly.
constexpr float kTol = 1e-4f;

// Compares a key frame field by field, with positions, skews and scales within kTol and the rest
// exact; where tags each failure with the export, bone and frame index.
void expectSameFrame(VeFrameData* a, VeFrameData* b, const std::string& where)
{
    EXPECT_EQ(a->frameIndex, b->frameIndex) << where;
    EXPECT_EQ(a->duration, b->duration) << where;
    EXPECT_NEAR(a->x, b->x, kTol) << where;
    EXPECT_NEAR(a->y, b->y, kTol) << where;
    EXPECT_NEAR(a->skewX, b->skewX, kTol) << where;
    EXPECT_NEAR(a->skewY, b->skewY, kTol) << where;
    EXPECT_NEAR(a->scaleX, b->scaleX, kTol) << where;
    EXPECT_NEAR(a->scaleY, b->scaleY, kTol) << where;
    EXPECT_EQ(a->zOrder, b->zOrder) << where;
    EXPECT_EQ(a->tweenEasing, b->tweenEasing) << where;
    EXPECT_EQ(a->displayIndex, b->displayIndex) << where;
    EXPECT_EQ(a->blendFunc.src, b->blendFunc.src) << where;
    EXPECT_EQ(a->blendFunc.dst, b->blendFunc.dst) << where;
    EXPECT_EQ(a->isTween, b->isTween) << where;
    EXPECT_EQ(a->eventName, b->eventName) << where;
    EXPECT_EQ(a->useColor, b->useColor) << where;
}

// Gives each test the shared armature data manager and a fresh temporary directory as resource
// root; TearDown purges the manager before the engine fixture tears down, so records added in one
// test are not seen by the next.
class ArmatureXmlTest : public test::EngineTest {
protected:
    void TearDown() override
    {
        VeArmatureDataManager::purge();
        EngineTest::TearDown();
    }
    VeArmatureDataManager* manager = VeArmatureDataManager::instance();
    test::TempDir dir;
    // dir is declared before root, so it is constructed first and its path exists when root is
    // built from it.
    test::ResourceRoot root{dir.path()};
};

// Loads the JSON twin once, then each XML naming in turn, and checks bones, movement, every frame
// of both tracks and the texture against the twin; both XML exports and the twin stay loaded side
// by side under different names.
TEST_F(ArmatureXmlTest, BothNamingsMatchTheJsonTwin)
{
    // dir.write returns the path it wrote; the twin sits under char/ beside the XML exports.
    manager->addArmatureFile(dir.write("char/twin.json", kJsonTwin).c_str());
    VeArmatureData* twin = manager->getArmatureData("twin");
    ASSERT_NE(twin, nullptr);
    // 2.0 reads ve_ and treats the plain names as decoys; 1.5 reads the plain names and treats ve_
    // as decoys.
    const Naming namings[] = {{"2.0", "ve_", ""}, {"1.5", "", "ve_"}};
    for (const Naming& n : namings) {
        // Distinct names per version, such as hero2.0 and hero1.5, keep each version's records
        // under their own lookup name.
        const std::string name = std::string("hero") + n.version;
        manager->addArmatureFile(dir.write("char/" + name + ".xml", xmlExport(name, n)).c_str());
        VeArmatureData* hero = manager->getArmatureData(name.c_str());
        ASSERT_NE(hero, nullptr) << name;

        for (const char* boneName : {"root", "arm"}) {
            VeBoneData* a = hero->getBoneData(boneName);
            VeBoneData* b = twin->getBoneData(boneName);
            ASSERT_TRUE(a && b) << boneName;
            EXPECT_EQ(a->parentName, b->parentName);
            EXPECT_EQ(a->zOrder, b->zOrder);
            // Bone elements carry no position in either export, so x stays 0.
            EXPECT_EQ(a->x, 0.0f);
            ASSERT_EQ(a->displayDataList.count(), b->displayDataList.count()) << boneName;
            for (unsigned i = 0; i < a->displayDataList.count(); ++i) {
                EXPECT_EQ(a->getDisplayData(i)->displayType, b->getDisplayData(i)->displayType);
                EXPECT_EQ(a->getDisplayData(i)->displayName, b->getDisplayData(i)->displayName);
            }
        }

        // Movement attributes dr 20, to 2, drTW 20, lp 0 and twE NaN must read as the twin's 20,
        // 2, 20, false and 0.
        VeMovementData* m = manager->getAnimationData(name.c_str())->getMovement("move");
        VeMovementData* t = manager->getAnimationData("twin")->getMovement("move");
        ASSERT_TRUE(m && t) << name;
        EXPECT_EQ(m->duration, t->duration);
        EXPECT_EQ(m->durationTo, t->durationTo);
        EXPECT_EQ(m->durationTween, t->durationTween);
        EXPECT_EQ(m->loop, t->loop);
        EXPECT_EQ(m->tweenEasing, t->tweenEasing);
        EXPECT_EQ(m->movBoneDataDic.count(), 2u);  // the arm's second track is left out
        for (const char* boneName : {"root", "arm"}) {
            VeMovementBoneData* a = m->getMovementBoneData(boneName);
            VeMovementBoneData* b = t->getMovementBoneData(boneName);
            ASSERT_TRUE(a && b) << boneName;
            EXPECT_EQ(a->duration, b->duration) << boneName;
            EXPECT_EQ(a->delay, b->delay);
            EXPECT_EQ(a->scale, b->scale);
            // Counts must agree before frames are compared index by index, so a frame added or
            // lost on the XML side stops the comparison here.
            ASSERT_EQ(a->frameList.count(), b->frameList.count()) << name << " " << boneName;
            // Arm frames start at 0, 4 and 12. The first two fall in the root's first span, 0 to
            // 10, where the root sits at the origin unturned, so only y flips: (30, -20) becomes
            // (30, 20). The third falls in the root's second span and is taken into that frame's
            // space, giving the twin's (0, -10).
            for (int i = 0; i < static_cast<int>(a->frameList.count()); ++i)
                expectSameFrame(a->getFrameData(i), b->getFrameData(i),
                                name + " " + boneName + " frame " + std::to_string(i));
        }

        // Textures are looked up by SubTexture name, not by the atlas name.
        VeTextureData* texture = manager->getTextureData((name + "_body").c_str());
        VeTextureData* twinTexture = manager->getTextureData("twin_body");
        ASSERT_TRUE(texture && twinTexture) << name;
        // Pivot as a fraction of the size: pX 16 over width 32 gives 0.5, and pY 8 over height 32
        // gives 0.25, flipped to 1 - 0.25 = 0.75.
        EXPECT_FLOAT_EQ(texture->pivotX, twinTexture->pivotX);
        EXPECT_FLOAT_EQ(texture->pivotY, twinTexture->pivotY);
        // The export's width of 32 only feeds the pivot; the record's width stays 0.
        EXPECT_EQ(texture->width, 0.0f);
        // The export's points (1, 2), (3, 4) must equal what the twin's (3, -4), (1, -2) read as,
        // so the order is reversed and y negated.
        VeContourData* contour = texture->getContourData(0);
        VeContourData* twinContour = twinTexture->getContourData(0);
        ASSERT_TRUE(contour && twinContour);
        ASSERT_EQ(contour->vertexList.count(), 2u);
        for (unsigned i = 0; i < 2; ++i) {
            auto* v = static_cast<VeContourVertex2*>(contour->vertexList.objectAtIndex(i));
            auto* w = static_cast<VeContourVertex2*>(twinContour->vertexList.objectAtIndex(i));
            EXPECT_EQ(v->x, w->x);
            EXPECT_EQ(v->y, w->y);
        }
    }
}

TEST_F(ArmatureXmlTest, KeyFrameAttributesDecodeAsExported)
{
    // One frame's attributes, in a version-2.0 export, and what the first key frame must hold.
    struct Case {
        const char* attributes;
        const char* children;
        std::function<void(VeFrameData*)> check;
    };
    // kX and kY of 90 degrees give skews of about 1.5708 and -1.5708, so kY's sign flips. ve_y 4
    // reads as y -4 while plain x is ignored. Each bd value maps to one fixed blend pair. twE NaN
    // reads 0, 2 reads 3 and 5 stays 5.
    const Case cases[] = {
        {"kX=\"90\" kY=\"90\"", "", [](VeFrameData* f) {
             EXPECT_NEAR(f->skewX, 1.5708f, 1e-4f);
             EXPECT_NEAR(f->skewY, -1.5708f, 1e-4f);
         }},
        {"x=\"7\" ve_x=\"3\" ve_y=\"4\"", "", [](VeFrameData* f) {
             EXPECT_EQ(f->x, 3.0f);
             EXPECT_EQ(f->y, -4.0f);
         }},
        {"bd=\"8\"", "", [](VeFrameData* f) { EXPECT_EQ(f->blendFunc.src, 770u); EXPECT_EQ(f->blendFunc.dst, 1u); }},
        {"bd=\"3\"", "", [](VeFrameData* f) { EXPECT_EQ(f->blendFunc.src, 774u); EXPECT_EQ(f->blendFunc.dst, 771u); }},
        {"bd=\"5\"", "", [](VeFrameData* f) { EXPECT_EQ(f->blendFunc.src, 1u); EXPECT_EQ(f->blendFunc.dst, 769u); }},
        {"bd=\"4\"", "", [](VeFrameData* f) { EXPECT_EQ(f->blendFunc.src, 1u); EXPECT_EQ(f->blendFunc.dst, 771u); }},
        {"", "<colorTransform a=\"50\" aM=\"10\"/>", [](VeFrameData* f) {
             // With a colorTransform child, useColor is set, a 50 with aM 10 gives alpha 75, and
             // the channels not given read 100.
             EXPECT_TRUE(f->useColor);
             EXPECT_EQ(f->a, 75);
             EXPECT_EQ(f->r, 100);
             EXPECT_EQ(f->g, 100);
             EXPECT_EQ(f->b, 100);
         }},
        {"", "", [](VeFrameData* f) { EXPECT_FALSE(f->useColor); EXPECT_EQ(f->a, 255); }},
        {"twE=\"NaN\"", "", [](VeFrameData* f) { EXPECT_EQ(f->tweenEasing, 0); }},
        {"twE=\"2\"", "", [](VeFrameData* f) { EXPECT_EQ(f->tweenEasing, 3); }},
        {"twE=\"5\"", "", [](VeFrameData* f) { EXPECT_EQ(f->tweenEasing, 5); }},
        {"tweenFrame=\"false\" mov=\"m\" sd=\"s\" sdE=\"e\" twR=\"2\"", "", [](VeFrameData* f) {
             EXPECT_FALSE(f->isTween);
             EXPECT_EQ(f->movementName, "m");
             EXPECT_EQ(f->soundName, "s");
             EXPECT_EQ(f->soundEffectName, "e");
             EXPECT_EQ(f->tweenRotate, 2.0f);
         }},
        // numbers that do not parse, or are not finite, leave the defaults
        {"ve_x=\"ten\" ve_y=\"nan\" cX=\"inf\" dr=\"1.5\" dI=\"x\"", "", [](VeFrameData* f) {
             // Text, nan and inf leave x, y and scaleX at their defaults; dr 1.5 yields duration
             // 1, and dI x leaves index 0.
             EXPECT_EQ(f->x, 0.0f);
             EXPECT_EQ(f->y, 0.0f);
             EXPECT_EQ(f->scaleX, 1.0f);
             EXPECT_EQ(f->duration, 1);
             EXPECT_EQ(f->displayIndex, 0);
         }},
    };
    // n numbers the cases so each gets its own file and armature name.
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "case" + std::to_string(n++);
        // Minimal export: one root bone and a movement m with a single root track holding only the
        // case's frame.
        const std::string xml = "<skeleton version=\"2.0\"><armatures><armature name=\"" + name +
                                "\"><b name=\"root\"/></armature></armatures><animations><animation name=\"" + name +
                                "\"><mov name=\"m\"><b name=\"root\"><f " + c.attributes + ">" + c.children +
                                "</f></b></mov></animation></animations></skeleton>";
        manager->addArmatureFile(dir.write(name + ".xml", xml).c_str());
        VeAnimationData* animation = manager->getAnimationData(name.c_str());
        ASSERT_NE(animation, nullptr) << c.attributes;
        VeMovementBoneData* track = animation->getMovement("m")->getMovementBoneData("root");
        ASSERT_EQ(track->frameList.count(), 2u) << c.attributes;  // the frame and its closing copy
        SCOPED_TRACE(std::string(c.attributes) + c.children);
        // Only the first frame is checked, not the closing copy.
        c.check(track->getFrameData(0));
    }
}

// A 1.5 export with plain names checks delays, durations, start frames and child-into-parent
// placement. It also covers tracks whose parent, frames or armature are missing, and texture
// pivots.
TEST_F(ArmatureXmlTest, TimingTracksAndTextures)
{
    const std::string xml = R"(<skeleton version="1.5">
      <armatures><armature name="a">
        <b name="p"/><b name="c" parent="p"/><b name="orphan" parent="gone"/>
      </armature></armatures>
      <animations><animation name="a"><mov name="m" lp="1">
        <b name="p" sc="2" dl="3"><f x="100" dr="3"/><f x="200" dr="3"/></b>
        <b name="c" dl="0.5"><f x="100" dr="2"/><f x="100" dr="3"/><f x="300" dr="4"/></b>
        <b name="orphan" dl="-1"><f x="5"/></b>
        <b name="empty"/>
      </mov></animation>
      <animation name="nobody"><mov name="m"><b name="c"><f x="9"/></b></mov></animation></animations>
      <TextureAtlas><SubTexture name="t" pX="32" pY="16" width="64" height="64"/>
        <SubTexture name="flat" pX="3" pY="3" width="0" height="10"/></TextureAtlas>
    </skeleton>)";
    manager->addArmatureFile(dir.write("a.xml", xml).c_str());
    VeMovementData* m = manager->getAnimationData("a")->getMovement("m");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->loop);

    // sc 2 reads as scale 2, and dl 3 reads as delay 2, one less, just as c's dl 0.5 reads as -0.5
    // below.
    VeMovementBoneData* p = m->getMovementBoneData("p");
    EXPECT_EQ(p->scale, 2.0f);
    EXPECT_EQ(p->delay, 2.0f);
    // Start frames from summed durations, and a closing copy at the end.
    VeMovementBoneData* c = m->getMovementBoneData("c");
    EXPECT_EQ(c->delay, 0.5f - 1);
    // Duration is the sum of the frame durations, 2 + 3 + 4 = 9; starts are the running sums 0, 2
    // and 5, and the closing copy sits at 9.
    EXPECT_EQ(c->duration, 9.0f);
    ASSERT_EQ(c->frameList.count(), 4u);
    const int starts[] = {0, 2, 5, 9};
    // Each child frame in the space of the parent frame whose span holds its start: frames at 0
    // and 2 under the parent at x 100, the one at 5 under the parent at x 200.
    const float xs[] = {0, 0, 100, 100};
    // Arithmetic behind xs: 100 - 100 = 0 for the frames at 0 and 2, 300 - 200 = 100 for the one
    // at 5, and the closing copy carries that 100.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c->getFrameData(i)->frameIndex, starts[i]) << i;
        EXPECT_NEAR(c->getFrameData(i)->x, xs[i], kTol) << i;
    }
    // The closing copy keeps the last frame's duration of 4 rather than 0.
    EXPECT_EQ(c->getFrameData(3)->duration, 4);

    // A bone whose parent has no track, and a track of an animation without an armature, are
    // read as they stand; a track without frames stays empty.
    EXPECT_EQ(m->getMovementBoneData("orphan")->getFrameData(0)->x, 5.0f);
    // orphan's dl of -1 reads as -1, not one less as for p and c.
    EXPECT_EQ(m->getMovementBoneData("orphan")->delay, -1.0f);
    EXPECT_EQ(m->getMovementBoneData("empty")->frameList.count(), 0u);
    EXPECT_EQ(manager->getAnimationData("nobody")->getMovement("m")->getMovementBoneData("c")->getFrameData(0)->x, 9.0f);

    // 32 / 64 = 0.5 and 1 - 16 / 64 = 0.75, the same rule as the 2.0 export but read from plain pX
    // and pY.
    EXPECT_FLOAT_EQ(manager->getTextureData("t")->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(manager->getTextureData("t")->pivotY, 0.75f);
    EXPECT_FLOAT_EQ(manager->getTextureData("flat")->pivotX, 0.5f);  // no width: stays centred
}

// Feeds text straight to the reader to see which inputs count as read, then checks that the
// manager retries a file that failed.
TEST_F(ArmatureXmlTest, BrokenExportsAreRefusedOrReadInPart)
{
    struct Case {
        const char* text;
        bool read;  // counted as read (not retried)
    };
    // Anything that parses and has a root element counts as read, even with no named records: an
    // empty skeleton passes, and so does one whose animation and SubTexture lack names.
    const Case cases[] = {
        {"", false},
        {"<skeleton", false},
        {"not xml at all", false},
        {"<?xml version=\"1.0\"?>", false},  // no root element
        {"<skeleton version=\"2.0\"/>", true},
        {"<skeleton><armatures/><animations><animation/></animations><TextureAtlas><SubTexture/></TextureAtlas></skeleton>",
         true},
    };
    VeDataReaderHelper* reader = VeDataReaderHelper::instance();
    int n = 0;
    for (const Case& c : cases) {
        _DataInfo info;
        // Each case gets its own filename, since a name counted as read is not retried.
        info.filename = "case" + std::to_string(n++) + ".xml";
        EXPECT_EQ(reader->addDataFromXML(c.text, std::strlen(c.text), &info), c.read) << c.text;
    }
    // Nesting past the parser's limit is refused, not recursed into.
    std::string deep;
    // 100000 opening tags with no closers, each adding one nesting level.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    _DataInfo info;
    info.filename = "deep.xml";
    EXPECT_FALSE(reader->addDataFromXML(deep.c_str(), deep.size(), &info));

    // A file that could not be read is tried again once it is there.
    const std::string path = dir.file("late.xml");
    // The path does not exist yet, so this first add fails and must not be recorded as read.
    manager->addArmatureFile(path.c_str());
    dir.write("late.xml", "<skeleton><armatures><armature name=\"late\"/></armatures></skeleton>");
    // Same path again, now written: this time it is read and adds armature late.
    manager->addArmatureFile(path.c_str());
    EXPECT_NE(manager->getArmatureData("late"), nullptr);
}

} // namespace
