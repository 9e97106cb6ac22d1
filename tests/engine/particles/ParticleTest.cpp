// Particle systems: loading particle files, the simulation through an injected random source,
// quad values and drawing through the real GL context.
#include "engine/core/VeDictionary.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeString.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/render/VeTextureCache.h"
#include "platform/image/Image.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/support/EncodedBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <map>
#include <string>
#include <vector>

namespace ve {
extern unsigned int g_uNumberOfDraws;
namespace {

using Keys = std::map<std::string, std::string>;

using test::base64Encode;

std::vector<std::uint8_t> zlibBytes(const std::vector<std::uint8_t>& in) { return test::deflateBytes(in, 15); }

std::vector<std::uint8_t> solidPng(int side, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::vector<std::uint8_t> rgba, png;
    for (int i = 0; i < side * side; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    std::string error;
    EXPECT_TRUE(platform::encodePng(rgba.data(), side, side, png, error)) << error;
    return png;
}

// Text values become <string>, everything else <real>: the reader hands all of them on as text.
std::string plist(const Keys& keys)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : keys) {
        const bool text = key == "textureFileName" || key == "textureImageData";
        out += "<key>" + key + "</key>" + (text ? "<string>" + value + "</string>" : "<real>" + value + "</real>") + "\n";
    }
    return out + "</dict></plist>\n";
}

Keys gravityKeys()
{
    return {{"maxParticles", "10"}, {"angle", "90"}, {"angleVariance", "10"}, {"duration", "-1"},
            {"blendFuncSource", "770"}, {"blendFuncDestination", "1"}, {"startColorRed", "1"},
            {"startColorGreen", "0.5"}, {"startColorBlue", "0.25"}, {"startColorAlpha", "1"},
            {"finishColorAlpha", "0"}, {"startParticleSize", "16"}, {"finishParticleSize", "-1"},
            {"sourcePositionx", "160"}, {"sourcePositiony", "240"}, {"sourcePositionVariancex", "7"},
            {"rotationStart", "30"}, {"emitterType", "0"}, {"gravityx", "0"}, {"gravityy", "-50"},
            {"speed", "100"}, {"speedVariance", "5"}, {"radialAcceleration", "3"}, {"tangentialAcceleration", "4"},
            {"rotationIsDir", "1"}, {"maxRadius", "99"}, {"particleLifespan", "2"}, {"particleLifespanVariance", "0.5"}};
}

// A quad system of n particles, configured by its setters.
VeParticleSystemQuad* quadSystem(unsigned int n)
{
    auto* s = new VeParticleSystemQuad();
    EXPECT_TRUE(s->initWithParticleCount(n));
    s->autorelease();
    return s;
}

class ParticleTest : public test::GLDirectorTest {
protected:
    void TearDown() override
    {
        VeParticleSystem::setRandomSource(nullptr);
        VeTextureCache::purge();
        VeFileUtils::sharedFileUtils()->setSearchPaths({});
        GLDirectorTest::TearDown();
    }

    std::string write(const std::string& name, const Keys& keys) { return dir.write(name, plist(keys)); }

    // Every draw gives R = 0: all variances vanish.
    static void centredRandom() { VeParticleSystem::setRandomSource([] { return 1u << 30; }); }

    // A system configured in code: one white square texture, no variances.
    VeParticleSystemQuad* simple(unsigned int total, int mode = kVeParticleModeGravity)
    {
        centredRandom();
        VeParticleSystemQuad* s = quadSystem(total);
        s->setEmitterMode(mode);
        s->setLifespan(10);
        s->setDuration(kVeParticleDurationInfinity);
        s->setEmissionRate(10);
        s->setStartSize(10);
        s->setEndSize(kVeParticleStartSizeEqualToEndSize);
        s->setStartColor({1, 1, 1, 1});
        s->setEndColor({1, 1, 1, 1});
        return s;
    }

    test::TempDir dir;
};

TEST_F(ParticleTest, ParticleFilesConfigureTheSystem)
{
    // Gravity mode: every key lands in its property; the radius keys are not read.
    VeParticleSystemQuad* g = VeParticleSystemQuad::create(write("gravity.plist", gravityKeys()).c_str());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getTotalParticles(), 10u);
    EXPECT_EQ(g->getAngle(), 90.0f);
    EXPECT_EQ(g->getDuration(), -1.0f);
    EXPECT_EQ(g->getBlendFunc().src, 770u);
    EXPECT_TRUE(g->isBlendAdditive());
    EXPECT_EQ(g->getStartColor().g, 0.5f);
    EXPECT_EQ(g->getEndColor().a, 0.0f);
    EXPECT_EQ(g->getEndSize(), -1.0f);
    EXPECT_EQ(g->getPosition().x, 160.0f);
    EXPECT_EQ(g->getSourcePosition().x, 0.0f);
    EXPECT_EQ(g->getSourcePositionVariance().x, 7.0f);
    EXPECT_EQ(g->getStartSpin(), 30.0f);
    EXPECT_EQ(g->getGravity().y, -50.0f);
    EXPECT_EQ(g->getSpeedVariance(), 5.0f);
    EXPECT_EQ(g->getRadialAccel(), 3.0f);
    EXPECT_EQ(g->getTangentialAccel(), 4.0f);
    EXPECT_TRUE(g->getRotationIsDir());
    EXPECT_EQ(g->getStartRadius(), 0.0f);
    EXPECT_EQ(g->getEmissionRate(), 5.0f);
    EXPECT_EQ(g->getTexture(), nullptr) << "neither a texture file nor embedded data";

    // Radius mode: the radius keys, "minRadius" as the end radius; the gravity keys are not read.
    Keys radius = gravityKeys();
    radius["emitterType"] = "1";
    radius["minRadius"] = "20";
    radius["rotatePerSecond"] = "45";
    VeParticleSystemQuad* r = VeParticleSystemQuad::create(write("radius.plist", radius).c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getEmitterMode(), kVeParticleModeRadius);
    EXPECT_EQ(r->getStartRadius(), 99.0f);
    EXPECT_EQ(r->getEndRadius(), 20.0f);
    EXPECT_EQ(r->getEndRadiusVariance(), 0.0f);
    EXPECT_EQ(r->getRotatePerSecond(), 45.0f);
    EXPECT_EQ(r->getSpeed(), 0.0f);

    // Missing keys read as 0.
    VeParticleSystemQuad* m = VeParticleSystemQuad::create(write("sparse.plist", {{"maxParticles", "3"}}).c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getDuration(), 0.0f);
    EXPECT_EQ(m->getLifespan(), 0.0f);
    EXPECT_EQ(m->getEmitterMode(), kVeParticleModeGravity);
}

TEST_F(ParticleTest, UnusableParticleFilesAreRefused)
{
    const std::string png = base64Encode(zlibBytes(solidPng(4, 255, 0, 0)));
    struct Case {
        const char* name;
        Keys changes;
    };
    const Case cases[] = {
        {"emitter type 2", {{"emitterType", "2"}}},
        {"negative particle count", {{"maxParticles", "-5"}}},
        {"more particles than one system may hold", {{"maxParticles", "1000000000"}}},
        {"embedded data not base64", {{"textureImageData", "="}}},
        {"embedded data not compressed", {{"textureImageData", base64Encode({1, 2, 3, 4, 5, 6})}}},
        {"embedded data not an image", {{"textureImageData", base64Encode(zlibBytes({1, 2, 3, 4, 5, 6, 7, 8}))}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keys keys = gravityKeys();
        for (const auto& [k, v] : c.changes) keys[k] = v;
        EXPECT_EQ(VeParticleSystemQuad::create(write("bad.plist", keys).c_str()), nullptr);
    }
    EXPECT_EQ(VeParticleSystemQuad::create(dir.file("absent.plist").c_str()), nullptr);
    EXPECT_EQ(VeParticleSystemQuad::create(dir.write("junk.plist", "not a plist").c_str()), nullptr);

    // The same keys with a good image load.
    Keys good = gravityKeys();
    good["textureImageData"] = png;
    EXPECT_NE(VeParticleSystemQuad::create(write("good.plist", good).c_str()), nullptr);
}

TEST_F(ParticleTest, TexturesComeFromBesideTheFileOrFromEmbeddedData)
{
    dir.write("effect/spark.png", solidPng(8, 0, 255, 0));
    Keys keys = gravityKeys();
    keys["textureFileName"] = "somewhere/else/spark.png";
    const std::string path = write("effect/fire.plist", keys);

    // The file's own directory replaces the one in the name.
    VeParticleSystemQuad* beside = VeParticleSystemQuad::create(path.c_str());
    ASSERT_NE(beside, nullptr);
    ASSERT_NE(beside->getTexture(), nullptr);
    EXPECT_EQ(beside->getTexture()->getPixelsWide(), 8u);
    EXPECT_EQ(beside->getPlistFile(), path);

    // Through a bare name the directory is dropped and the search paths find both files.
    VeFileUtils::sharedFileUtils()->addSearchPath(dir.file("effect/").c_str());
    VeParticleSystemQuad* bare = VeParticleSystemQuad::create("fire.plist");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTexture(), beside->getTexture());

    // Embedded data only: two files with the same texture name share one cached texture.
    Keys embedded = gravityKeys();
    embedded["textureFileName"] = "glow.png";
    embedded["blendFuncSource"] = "1";
    embedded["blendFuncDestination"] = "771";
    embedded["textureImageData"] = base64Encode(zlibBytes(solidPng(4, 0, 0, 255)));
    VeParticleSystemQuad* a = VeParticleSystemQuad::create(write("a.plist", embedded).c_str());
    VeParticleSystemQuad* b = VeParticleSystemQuad::create(write("b.plist", embedded).c_str());
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->getTexture(), nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 4u);
    // Without a texture name nothing tells two embedded images apart: they are not shared.
    embedded.erase("textureFileName");
    VeParticleSystemQuad* c = VeParticleSystemQuad::create(write("c.plist", embedded).c_str());
    embedded["textureImageData"] = base64Encode(zlibBytes(solidPng(2, 0, 0, 255)));
    VeParticleSystemQuad* d = VeParticleSystemQuad::create(write("d.plist", embedded).c_str());
    ASSERT_TRUE(c && d && c->getTexture() && d->getTexture());
    EXPECT_EQ(c->getTexture()->getPixelsWide(), 4u);
    EXPECT_EQ(d->getTexture()->getPixelsWide(), 2u);
    // An image with alpha decodes premultiplied: the (ONE, ONE_MINUS_SRC_ALPHA) blend stays
    // and the particle colours get multiplied by their alpha.
    ASSERT_TRUE(a->getTexture()->hasPremultipliedAlpha());
    EXPECT_TRUE(a->getOpacityModifyRGB());
    EXPECT_EQ(a->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
}

TEST_F(ParticleTest, SimulationFollowsTheInjectedRandomSource)
{
    // Draws in spawn order: life, x, y, 4 start colours, 4 end colours, size, spin start, spin
    // end, angle, speed, radial, tangential. R = r * 2^-31 * 2 - 1.
    std::vector<std::uint32_t> draws(18, 1u << 30);
    draws[0] = 3u << 29;  // R = +0.5 for the lifespan
    draws[1] = 1u << 29;  // R = -0.5 for x
    draws[15] = 3u << 29; // R = +0.5 for the speed
    size_t next = 0;
    VeParticleSystem::setRandomSource([&] { return draws[next++ % draws.size()]; });

    VeParticleSystemQuad* s = quadSystem(4);
    s->setLifespan(2);
    s->setLifespanVariance(1);
    s->setSourcePositionVariance(VePoint(10, 10));
    s->setSpeed(100);
    s->setSpeedVariance(20);
    s->setGravity(VePoint(0, -10));
    s->setDuration(kVeParticleDurationInfinity);
    s->setEmissionRate(4);  // one particle every 0.25 s
    s->setStartColor({1, 1, 1, 1});
    s->setEndColor({1, 1, 1, 1});
    s->setEndSize(kVeParticleStartSizeEqualToEndSize);

    s->update(0.3f);
    ASSERT_EQ(s->getParticleCount(), 1u);
    EXPECT_EQ(next, 18u) << "one spawn in gravity mode with a fixed end size takes 18 draws";
    const veParticle& p = s->getParticles()[0];
    EXPECT_FLOAT_EQ(p.timeToLive, 2.5f - 0.3f);
    // Speed 110 along angle 0, then gravity: dir = (110, -3), pos = (-5, 0) + dir * 0.3.
    EXPECT_NEAR(p.modeA.dir.x, 110.0f, 1e-3);
    EXPECT_NEAR(p.modeA.dir.y, -3.0f, 1e-4);
    EXPECT_NEAR(p.pos.x, -5.0f + 33.0f, 1e-3);
    EXPECT_NEAR(p.pos.y, -0.9f, 1e-4);

    // Radius mode: the particle circles at a radius that moves to the end radius.
    centredRandom();
    VeParticleSystemQuad* r = simple(1, kVeParticleModeRadius);
    r->setStartRadius(100);
    r->setEndRadius(50);
    r->setRotatePerSecond(90);
    r->setLifespan(1);
    r->setEmissionRate(1000);
    r->update(0.5f);
    ASSERT_EQ(r->getParticleCount(), 1u);
    const veParticle& q = r->getParticles()[0];
    EXPECT_NEAR(q.modeB.radius, 75.0f, 1e-3);
    EXPECT_NEAR(q.pos.x, -std::cos(0.7853982f) * 75.0f, 1e-3);
    EXPECT_NEAR(q.pos.y, -std::sin(0.7853982f) * 75.0f, 1e-3);

    // End radius -1 keeps the radius.
    VeParticleSystemQuad* keep = simple(1, kVeParticleModeRadius);
    keep->setStartRadius(40);
    keep->setEndRadius(kVeParticleStartRadiusEqualToEndRadius);
    keep->update(0.5f);
    EXPECT_FLOAT_EQ(keep->getParticles()[0].modeB.radius, 40.0f);
}

TEST_F(ParticleTest, EmissionLifetimeAndRemoval)
{
    struct Case {
        const char* name;
        float rate, duration;
        bool visible;
        unsigned int afterFirst, afterSecond;
        bool activeAtEnd;
    };
    const Case cases[] = {
        {"rate 0 emits nothing, forever", 0, 1, true, 0, 0, true},
        {"never more than the total", 1000, -1, true, 10, 10, true},
        {"one every 0.25 s", 4, -1, true, 1, 2, true},
        {"duration 0 emits in the first update only", 4, 0, true, 1, 1, false},
        {"invisible keeps emitting", 4, -1, false, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VeParticleSystemQuad* s = simple(10);
        s->setEmissionRate(c.rate);
        s->setDuration(c.duration);
        s->setVisible(c.visible);
        s->update(0.3f);
        EXPECT_EQ(s->getParticleCount(), c.afterFirst);
        s->update(0.3f);
        EXPECT_EQ(s->getParticleCount(), c.afterSecond);
        EXPECT_EQ(s->isActive(), c.activeAtEnd);
        if (c.rate == 0) {
            EXPECT_EQ(s->getElapsed(), 0.0f);
        }
        if (!c.visible) {
            EXPECT_EQ(s->getParticles()[0].timeToLive, 10.0f) << "invisible particles do not age";
        }
    }

    // Reset kills every live particle at the next update and starts emitting again.
    VeParticleSystemQuad* s = simple(10);
    s->setEmissionRate(4);
    s->update(0.6f);
    ASSERT_EQ(s->getParticleCount(), 2u);
    s->resetSystem();
    s->setEmissionRate(0);
    s->update(0.01f);
    EXPECT_EQ(s->getParticleCount(), 0u);

    // Auto remove: the system leaves its parent in the update in which its last particle dies.
    VeParticleSystemQuad* once = simple(1);
    once->setLifespan(0.5f);
    once->setDuration(0.1f);
    once->setAutoRemoveOnFinish(true);
    scene->addChild(once);
    once->update(0.2f);
    EXPECT_EQ(once->getParticleCount(), 1u);
    EXPECT_EQ(once->getParent(), scene);
    once->retain();
    once->update(0.4f);
    EXPECT_EQ(once->getParent(), nullptr);
    once->release();
}

// While a system has particles or emits, each frame of its simulation is drawn. With neither it
// shows nothing and moves the scene revision no more, until it is reset or given a rate to emit.
TEST_F(ParticleTest, ASystemWithNothingToDrawDrawsNoFrames)
{
    // Frames of 1/20 s: whether the loop drew one, and whether a particle shows at (200, 200).
    auto step = [&] {
        const auto [drawn, frame] = nextFrame(50000);
        return std::make_pair(drawn, test::regionMatches(frame, {197, frame.height - 203, 6, 6}, {255, 255, 255, 255}, 8));
    };
    drawFrame();  // the scene enters
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    auto* texture = new VeTexture2D();  // held here: each system in turn releases it
    ASSERT_TRUE(texture->initWithData(pixels.data(), kVeTexture2DPixelFormat_RGBA8888, 4, 4, VeSize(4, 4)));

    struct Case {
        const char* name;
        float rate, duration;
        std::function<void(VeParticleSystemQuad*)> wake;
    };
    const Case cases[] = {
        {"emission over, then reset", 100, 0.1f, [](VeParticleSystemQuad* s) { s->resetSystem(); }},
        {"no rate, then given one", 0, kVeParticleDurationInfinity,
         [](VeParticleSystemQuad* s) { s->setEmissionRate(100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VeParticleSystemQuad* s = simple(1);
        s->setTexture(texture);
        s->setLifespan(0.3f);
        s->setEmissionRate(c.rate);
        s->setDuration(c.duration);
        s->setPosition(VePoint(200, 200));
        scene->addChild(s);
        bool shown = false;
        for (int i = 0; i < 12; ++i) {
            const auto [drawn, white] = step();
            shown = shown || white;
            EXPECT_TRUE(drawn || c.rate == 0 || i >= 6) << "frame " << i << " of its simulation";
        }
        EXPECT_EQ(shown, c.rate > 0);
        ASSERT_EQ(s->getParticleCount(), 0u);
        const std::uint64_t revision = veSceneRevision();
        for (int i = 0; i < 5; ++i) {
            const auto [drawn, white] = step();
            EXPECT_FALSE(drawn);
            EXPECT_FALSE(white);
        }
        EXPECT_EQ(veSceneRevision(), revision);

        c.wake(s);
        const auto [drawn, white] = step();
        EXPECT_TRUE(drawn);
        EXPECT_TRUE(white) << "it emits again";
        s->removeFromParent();
        drawFrame();
    }
    texture->release();
}

TEST_F(ParticleTest, FreeParticlesStayInTheWorldAndGroupedOnesFollow)
{
    for (const int type : {kVePositionTypeFree, kVePositionTypeGrouped}) {
        SCOPED_TRACE(type);
        VeParticleSystemQuad* s = simple(1);
        s->setPositionType(type);
        VeNode* holder = VeNode::create();
        holder->addChild(s);
        s->update(0.2f);
        s->setPosition(VePoint(30, 0));
        s->update(0.01f);
        const _veV3F_C4B_T2F_Quad& quad = s->getOwnAtlas()->getQuads()[0];
        // Size 10 around the drawing position.
        const float centre = (quad.bl.vertices.x + quad.br.vertices.x) / 2;
        EXPECT_FLOAT_EQ(centre, type == kVePositionTypeFree ? -30.0f : 0.0f);
    }
}

TEST_F(ParticleTest, QuadValues)
{
    VeParticleSystemQuad* s = simple(1);
    struct Case {
        const char* name;
        float rotation;
        bool opacityModifiesRGB;
        _veColor4F colour;
        float blx, bly;  // where the bottom-left corner ends up
        _veColor4B bytes;
    };
    const Case cases[] = {
        {"upright", 0, false, {1, 0.5f, 0, 0.5f}, 95, 45, {255, 127, 0, 127}},
        {"a quarter turn clockwise", 90, false, {1, 1, 1, 1}, 95, 55, {255, 255, 255, 255}},
        {"premultiplied", 0, true, {1, 0.5f, 0, 0.5f}, 95, 45, {127, 63, 0, 127}},
        {"colours past their range are held to bytes", 0, false, {1.2f, -0.1f, 0, 1}, 95, 45, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        veParticle p{};
        p.size = 10;
        p.rotation = c.rotation;
        p.color = c.colour;
        s->setOpacityModifyRGB(c.opacityModifiesRGB);
        s->writeParticleQuad(&p, VePoint(100, 50));
        const _veV3F_C4B_T2F_Quad& q = s->getOwnAtlas()->getQuads()[0];
        EXPECT_NEAR(q.bl.vertices.x, c.blx, 1e-4);
        EXPECT_NEAR(q.bl.vertices.y, c.bly, 1e-4);
        EXPECT_NEAR(q.tr.vertices.x, 200 - c.blx, 1e-4);
        EXPECT_NEAR(q.tr.vertices.y, 100 - c.bly, 1e-4);
        EXPECT_EQ(q.tl.colors.r, c.bytes.r);
        EXPECT_EQ(q.br.colors.g, c.bytes.g);
        EXPECT_EQ(q.bl.colors.b, c.bytes.b);
        EXPECT_EQ(q.tr.colors.a, c.bytes.a);
    }
}

TEST_F(ParticleTest, ParticlesDrawAsTexturedSquaresInOneCall)
{
    Keys keys;
    keys["textureFileName"] = "red.png";
    keys["textureImageData"] = base64Encode(zlibBytes(solidPng(4, 255, 0, 0)));
    VeParticleSystemQuad* s = quadSystem(1);
    centredRandom();
    VeDictionary* dict = VeDictionary::create();
    for (const auto& [k, v] : gravityKeys()) dict->setObject(VeString::create(v), k);
    for (const auto& [k, v] : keys) dict->setObject(VeString::create(v), k);
    dict->setObject(VeString::create("0"), "speed");
    dict->setObject(VeString::create("0"), "gravityy");
    dict->setObject(VeString::create("0"), "radialAcceleration");
    dict->setObject(VeString::create("0"), "tangentialAcceleration");
    dict->setObject(VeString::create("0"), "rotationStart");
    dict->setObject(VeString::create("0"), "rotationIsDir");
    dict->setObject(VeString::create("1"), "finishColorAlpha");
    dict->setObject(VeString::create("1"), "startColorGreen");
    dict->setObject(VeString::create("1"), "startColorBlue");
    dict->setObject(VeString::create("1"), "finishColorRed");
    dict->setObject(VeString::create("1"), "finishColorGreen");
    dict->setObject(VeString::create("1"), "finishColorBlue");
    dict->setObject(VeString::create("771"), "blendFuncDestination");
    dict->setObject(VeString::create("1"), "blendFuncSource");
    ASSERT_TRUE(s->initWithDictionary(dict, (dir.path() + "/").c_str()));
    ASSERT_NE(s->getTexture(), nullptr);
    scene->addChild(s);
    s->update(0.5f);
    ASSERT_GT(s->getParticleCount(), 0u);

    const unsigned int before = g_uNumberOfDraws;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    s->visit();
    EXPECT_EQ(g_uNumberOfDraws, before + 1);
    const test::Frame frame = readBack();
    // Size 16 around the node's position (160, 240).
    EXPECT_TRUE(test::regionMatches(frame, {153, frame.height - 240 - 7, 14, 14}, {255, 0, 0, 255}, 1));
    EXPECT_TRUE(test::regionMatches(frame, {120, frame.height - 240 - 30, 20, 60}, {0, 0, 0, 255}, 0));

    // Growing the total starts over: nothing alive, texture coordinates still on the image.
    s->setTotalParticles(50);
    EXPECT_EQ(s->getParticleCount(), 0u);
    EXPECT_EQ(s->getTotalParticles(), 50u);
    EXPECT_FLOAT_EQ(s->getOwnAtlas()->getQuads()[49].tr.texCoords.u, 1.0f);
    s->setTotalParticles(VeParticleSystem::kMaxParticles + 1);
    EXPECT_EQ(s->getTotalParticles(), 50u) << "beyond the limit the old total stays";

    // The same texture again with a sub-rectangle only changes the coordinates.
    VeTexture2D* texture = s->getTexture();
    s->setTextureWithRect(texture, VeRect(0, 0, 2, 2));
    EXPECT_EQ(s->getTexture(), texture);
    EXPECT_FLOAT_EQ(s->getOwnAtlas()->getQuads()[0].tr.texCoords.u, 0.5f);
}


// A particle batch of the smallest kind: a texture, an atlas and hiding one quad.
class QuadBatch : public ParticleQuadBatch {
public:
    QuadBatch(VeTexture2D* texture, unsigned int capacity) : atlas(VeTextureAtlas::create(texture, capacity))
    {
        atlas->retain();
    }
    ~QuadBatch() override { atlas->release(); }
    VeTexture2D* getTexture() override { return atlas->getTexture(); }
    VeTextureAtlas* getTextureAtlas() override { return atlas; }
    void hideParticleQuad(unsigned int index) override
    {
        hidden.push_back(index);
        _veV3F_C4B_T2F_Quad& q = atlas->getQuads()[index];
        q.bl.vertices.x = q.bl.vertices.y = q.br.vertices.x = q.br.vertices.y = 0;
        q.tl.vertices.x = q.tl.vertices.y = q.tr.vertices.x = q.tr.vertices.y = 0;
    }
    VeTextureAtlas* atlas;
    std::vector<unsigned int> hidden;
};

TEST_F(ParticleTest, ParticlesWriteIntoTheirBatchAtTheirAtlasIndex)
{
    VeParticleSystemQuad* s = simple(3);
    VeTexture2D* texture = VeTextureCache::instance()->addImage(dir.write("w.png", solidPng(4, 255, 255, 255)).c_str());
    s->setTexture(texture);
    QuadBatch batch(texture, 8);
    s->setAtlasIndex(5);
    s->setBatchNode(&batch);
    EXPECT_EQ(s->getOwnAtlas(), nullptr) << "the system's own quads go into the batch";
    EXPECT_FLOAT_EQ(batch.atlas->getQuads()[7].tr.texCoords.u, 1.0f);

    s->setPosition(VePoint(40, 0));
    s->setEmissionRate(1000);
    s->setLifespan(1);
    s->update(0.01f);
    ASSERT_EQ(s->getParticleCount(), 3u);
    // Drawing positions in the batch add the system's own position.
    EXPECT_FLOAT_EQ(batch.atlas->getQuads()[5].bl.vertices.x, 40.0f - 5.0f);
    EXPECT_FLOAT_EQ(batch.atlas->getQuads()[7].bl.vertices.x, 40.0f - 5.0f);

    // The first particle dies: its quad is hidden and the last live particle takes its place,
    // keeping its own quad; the freed slot gets the dead one's quad.
    const_cast<veParticle*>(s->getParticles())[0].timeToLive = 0.001f;
    s->update(0.01f);
    EXPECT_EQ(s->getParticleCount(), 2u);
    EXPECT_EQ(batch.hidden, (std::vector<unsigned int>{5}));
    EXPECT_EQ(s->getParticles()[0].atlasIndex, 2u);
    EXPECT_EQ(s->getParticles()[2].atlasIndex, 0u);

    // Leaving the batch: own quads again, with the batch's texture.
    s->setBatchNode(nullptr);
    ASSERT_NE(s->getOwnAtlas(), nullptr);
    EXPECT_EQ(s->getTexture(), texture);
}

}  // namespace
}  // namespace ve
