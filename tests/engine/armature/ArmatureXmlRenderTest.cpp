// An XML export of the generated hero (bones without bind poses, every key frame in world space)
// plays its translation movement to the same bone poses and the same pixels as the JSON export.
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeBone.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/engine/ResourceRoot.h"
#include "tests/engine/armature/ArmatureFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace ve;
using namespace ve::extension;

namespace {

// The hero's "move" as the XML exporter writes it: y down, the body rising 40 points over 20
// frames, the arm and the hand 60 and 120 points to its right in world space.
const char* kXmlHero = R"(<skeleton name="xhero" version="2.0">
  <armatures><armature name="xhero">
    <b name="body" parent="" z="0"><d name="body.png" isArmature="0"/></b>
    <b name="arm" parent="body" z="1"><d name="arm.png" isArmature="0"/></b>
    <b name="hand" parent="arm" z="2"><d name="hand.png" isArmature="0"/></b>
  </armature></armatures>
  <animations><animation name="xhero">
    <mov name="move" dr="21" to="0" drTW="21" lp="0" twE="0">
      <b name="body" sc="1" dl="0">
        <f ve_x="0" ve_y="0" cX="1" cY="1" kX="0" kY="0" dr="20" dI="0" z="0"/>
        <f ve_x="0" ve_y="-40" cX="1" cY="1" kX="0" kY="0" dr="1" dI="0" z="0"/>
      </b>
      <b name="arm" sc="1" dl="0"><f ve_x="60" ve_y="0" cX="1" cY="1" kX="0" kY="0" dr="21" dI="0" z="1"/></b>
      <b name="hand" sc="1" dl="0"><f ve_x="120" ve_y="0" cX="1" cY="1" kX="0" kY="0" dr="21" dI="0" z="2"/></b>
    </mov>
  </animation></animations>
  <TextureAtlas name="xhero">
    <SubTexture name="body" ve_pX="16" ve_pY="16" width="32" height="32"/>
    <SubTexture name="arm" ve_pX="16" ve_pY="16" width="32" height="32"/>
    <SubTexture name="hand" ve_pX="16" ve_pY="16" width="32" height="32"/>
  </TextureAtlas>
</skeleton>
)";

class ArmatureXmlRenderTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        if (HasFatalFailure()) return;
        drawFrame();  // the scene enters
        // The JSON export loads the shared sheet; the XML reader loads none.
        VeArmatureDataManager::instance()->addArmatureFile(test::writeHero(dir).c_str());
        VeArmatureDataManager::instance()->addArmatureFile(dir.write("char/xhero.xml", kXmlHero).c_str());
    }
    void TearDown() override
    {
        VeArmatureDataManager::purge();
        VeSpriteFrameCache::purge();
        VeTextureCache::purge();
        GLDirectorTest::TearDown();
    }
    // The named armature alone in the scene, paused at a frame of "move", and what it drew.
    test::Frame pose(const char* name, int frame, VeArmature** out)
    {
        VeArmature* armature = VeArmature::create(name);
        EXPECT_NE(armature, nullptr) << name;
        if (!armature) return {};
        armature->setPosition(VePoint(300, 200));
        scene->addChild(armature);
        armature->getAnimation()->play("move");
        armature->getAnimation()->gotoAndPause(frame);
        test::Frame f = drawFrame();
        *out = armature;
        return f;
    }

    test::TempDir dir;
    test::ResourceRoot root{dir.path()};
};

} // namespace

TEST_F(ArmatureXmlRenderTest, TranslationPosesMatchTheJsonExport)
{
    for (int frame : {0, 10, 20}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        VeArmature* json = nullptr;
        const test::Frame a = pose("hero", frame, &json);
        ASSERT_NE(json, nullptr);
        VeAffineTransform want[3];
        const char* bones[] = {"body", "arm", "hand"};
        for (int i = 0; i < 3; ++i) want[i] = json->getBone(bones[i])->getNodeToArmatureTransform();
        json->removeFromParentAndCleanup(true);

        VeArmature* xml = nullptr;
        const test::Frame b = pose("xhero", frame, &xml);
        ASSERT_NE(xml, nullptr);
        for (int i = 0; i < 3; ++i) {
            const VeAffineTransform got = xml->getBone(bones[i])->getNodeToArmatureTransform();
            EXPECT_NEAR(got.tx, want[i].tx, 1e-3f) << bones[i];
            EXPECT_NEAR(got.ty, want[i].ty, 1e-3f) << bones[i];
            EXPECT_NEAR(got.a, want[i].a, 1e-3f) << bones[i];
            EXPECT_NEAR(got.d, want[i].d, 1e-3f) << bones[i];
        }
        xml->removeFromParentAndCleanup(true);

        // Same pixels, and something was drawn: the body's red at its pose.
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i)
            if (std::abs(a.rgba[i] - b.rgba[i]) > 2) ++differing;
        EXPECT_EQ(differing, 0u);
        const test::Rgba body = b.at(300, h - 1 - (200 + 2 * frame));
        EXPECT_EQ(body.r, 255);
        EXPECT_EQ(body.g, 0);
    }
}
