// Sprites: quad geometry from rects, rotation and flips, colour and opacity, and whole scenes
// drawn through the node tree and checked by pixels.

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/VeDirector.h"
#include "engine/core/VeNode.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "tests/engine/render/RenderFixture.h"

namespace ve {
namespace {

using test::Rgba;
using test::render::RenderTest;
using test::render::solidPng;

class SpriteTest : public RenderTest {
protected:
    // A 2x2 texture: red, green on the top row; blue, white below. Nearest filtering, so a
    // scaled sprite shows four clean quadrants.
    VeTexture2D* quadrantTexture(bool premultiplied = true)
    {
        const std::vector<unsigned char> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        auto* image = new VeImage();
        image->setPixels(2, 2, rgba, true, premultiplied);
        VeTexture2D* texture = VeTextureCache::instance()->addImageWithKey(image, premultiplied ? "quad-pm" : "quad");
        image->release();
        texture->setNearestFiltering();
        return texture;
    }

    VeTexture2D* blankTexture(unsigned w, unsigned h)
    {
        auto* texture = new VeTexture2D();
        const std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 0);
        texture->initWithData(pixels.data(), kVeTexture2DPixelFormat_RGBA8888, w, h,
                              VeSize(static_cast<float>(w), static_cast<float>(h)));
        texture->autorelease();
        return texture;
    }
};

TEST_F(SpriteTest, QuadFollowsRectRotationAndFlips)
{
    VeSprite* whole = VeSprite::createWithTexture(blankTexture(100, 50));
    ASSERT_NE(whole, nullptr);
    EXPECT_FLOAT_EQ(whole->getContentSize().width, 100.0f);
    EXPECT_FLOAT_EQ(whole->getContentSize().height, 50.0f);
    const auto& q = whole->getQuad();
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, 0.0f);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 1.0f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 1.0f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 100.0f);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 50.0f);

    VeSprite* rotated = VeSprite::createWithTexture(blankTexture(128, 128));
    rotated->setTextureRectRotated(VeRect(10, 20, 30, 40), true, VeSize(30, 40));
    const auto& r = rotated->getQuad();
    EXPECT_FLOAT_EQ(r.bl.texCoords.u, 10.0f / 128);  // bottom-left = (left, top)
    EXPECT_FLOAT_EQ(r.bl.texCoords.v, 20.0f / 128);
    EXPECT_FLOAT_EQ(r.tr.texCoords.u, 50.0f / 128);  // top-right = (right, bottom)
    EXPECT_FLOAT_EQ(r.tr.texCoords.v, 50.0f / 128);

    // A frame offset moves the picture; flipping mirrors offset and coordinates, twice restores.
    VeSprite* flipped = VeSprite::createWithTexture(blankTexture(64, 64));
    flipped->setUnflippedOffsetPositionFromCenter(VePoint(5, 0));
    flipped->setTextureRectRotated(VeRect(0, 0, 20, 20), false, VeSize(40, 20));
    const _veV3F_C4B_T2F_Quad before = flipped->getQuad();
    EXPECT_FLOAT_EQ(before.bl.vertices.x, 15.0f);
    flipped->setFlipX(true);
    EXPECT_FLOAT_EQ(flipped->getQuad().bl.vertices.x, 5.0f);
    EXPECT_FLOAT_EQ(flipped->getQuad().bl.texCoords.u, 20.0f / 64);
    flipped->setFlipX(false);
    EXPECT_EQ(std::memcmp(&before, &flipped->getQuad(), sizeof(before)), 0);
}

TEST_F(SpriteTest, SpritesAndTheirSubclassesStartOnACacheLine)
{
    // The fields a move and a quad update touch are laid out for a sprite that starts on a cache
    // line; sprites take their memory through their own class, larger subclasses included.
    struct Larger : VeSprite {
        unsigned char tail[200] = {};
    };
    for (int i = 0; i < 16; ++i) {
        VeSprite* plain = VeSprite::createEmpty();
        auto* larger = new Larger();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plain) % 64, 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(larger) % 64, 0u);
        larger->tail[sizeof(larger->tail) - 1] = 1;  // the whole object lies in its block
        larger->release();
    }
}

TEST_F(SpriteTest, OpacityPremultipliesVertexColoursForPremultipliedTextures)
{
    struct Case {
        bool premultiplied;
        VeColor3B colour;
        unsigned char opacity;
        _veColor4B expected;
    } cases[] = {
        {true, {255, 255, 255}, 128, {128, 128, 128, 128}},
        {true, {255, 0, 100}, 255, {255, 0, 100, 255}},
        {false, {255, 255, 255}, 128, {255, 255, 255, 128}},
    };
    for (const auto& c : cases) {
        VeSprite* sprite = VeSprite::createWithTexture(quadrantTexture(c.premultiplied));
        EXPECT_EQ(sprite->isOpacityModifyRGB(), c.premultiplied);
        EXPECT_EQ(sprite->getBlendFunc().src, c.premultiplied ? GLenum(GL_ONE) : GLenum(GL_SRC_ALPHA));
        sprite->setColor(c.colour);
        sprite->setOpacity(c.opacity);
        const _veColor4B got = sprite->getQuad().tl.colors;
        EXPECT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}),
                  (std::vector<int>{c.expected.r, c.expected.g, c.expected.b, c.expected.a}));
    }
}

TEST_F(SpriteTest, SceneDrawsByPixels)
{
    VeNode* root = VeNode::create();
    root->setPosition(VePoint(100, 100));

    // Plain, flipped and rotated copies of the quadrant texture, 40x40 each.
    VeSprite* plain = VeSprite::createWithTexture(quadrantTexture());
    plain->setScale(20);
    plain->setPosition(VePoint(0, 0));
    VeSprite* flipped = VeSprite::createWithTexture(quadrantTexture());
    flipped->setScale(20);
    flipped->setPosition(VePoint(100, 0));
    flipped->setFlipX(true);
    VeSprite* turned = VeSprite::createWithTexture(quadrantTexture());
    turned->setScale(20);
    turned->setPosition(VePoint(200, 0));
    turned->setRotation(90);  // clockwise: the top-left red quadrant goes to the top right
    root->addChild(plain);
    root->addChild(flipped);
    root->addChild(turned);

    // Overlap: the blue square is added last but sits below the yellow one through z-order.
    VeSprite* yellow = VeSprite::createEmpty();
    yellow->setTextureRect(VeRect(0, 0, 40, 40));
    yellow->setColor(VeColor3B{255, 255, 0});
    yellow->setPosition(VePoint(300, 0));
    VeSprite* blue = VeSprite::createEmpty();
    blue->setTextureRect(VeRect(0, 0, 40, 40));
    blue->setColor(VeColor3B{0, 0, 255});
    blue->setPosition(VePoint(320, 0));
    root->addChild(yellow, 2);
    root->addChild(blue, 1);

    // Half-transparent red tint of the white texture, and an invisible sprite.
    VeSprite* faded = VeSprite::createEmpty();
    faded->setTextureRect(VeRect(0, 0, 40, 40));
    faded->setColor(VeColor3B{255, 0, 0});
    faded->setOpacity(128);
    faded->setPosition(VePoint(450, 0));
    VeSprite* hidden = VeSprite::createEmpty();
    hidden->setTextureRect(VeRect(0, 0, 40, 40));
    hidden->setPosition(VePoint(550, 0));
    hidden->setVisible(false);
    // An empty sprite without a rect shows nothing at all.
    VeSprite* empty = VeSprite::createEmpty();
    empty->setPosition(VePoint(550, 0));
    root->addChild(faded);
    root->addChild(hidden);
    root->addChild(empty);

    const unsigned int drawsBefore = g_uNumberOfDraws;
    root->visit();
    EXPECT_EQ(g_uNumberOfDraws - drawsBefore, 7u);  // the invisible one is not drawn
    const auto frame = readBack();
    struct Probe {
        const char* what;
        int x, y;
        Rgba colour;
    } probes[] = {
        {"plain top-left", 90, 110, {255, 0, 0, 255}},     {"plain top-right", 110, 110, {0, 255, 0, 255}},
        {"plain bottom-left", 90, 90, {0, 0, 255, 255}},   {"plain bottom-right", 110, 90, {255, 255, 255, 255}},
        {"flipped top-left", 190, 110, {0, 255, 0, 255}},  {"flipped top-right", 210, 110, {255, 0, 0, 255}},
        {"turned top-right", 310, 110, {255, 0, 0, 255}},  {"turned bottom-right", 310, 90, {0, 255, 0, 255}},
        {"turned top-left", 290, 110, {0, 0, 255, 255}},   {"overlap", 415, 100, {255, 255, 0, 255}},
        {"blue alone", 435, 100, {0, 0, 255, 255}},        {"faded", 550, 100, {128, 0, 0, 255}},
        {"hidden", 650, 100, {0, 0, 0, 255}},
    };
    // The surface may be RGB565, which stores 128 as 132 in red.
    for (const auto& p : probes) {
        EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, p.x - 4, p.y - 4, 8, 8), p.colour, 6)) << p.what;
    }
}

// A texture without alpha drawn fully opaque covers what is below without blending; faded or
// given a blend of its own, it still blends over the backdrop.
TEST_F(SpriteTest, OpaqueTexturesBlendOnlyWhenSomethingShowsThrough)
{
    std::vector<unsigned char> rgb(4 * 4 * 3, 0);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 255;
    auto* opaque = new VeTexture2D();
    ASSERT_TRUE(opaque->initWithData(rgb.data(), kVeTexture2DPixelFormat_RGB888, 4, 4, VeSize(4, 4)));
    opaque->autorelease();
    ASSERT_TRUE(opaque->isOpaque());

    struct Case {
        const char* what;
        GLubyte opacity;
        _veBlendFunc blend;  // src 0: the one chosen for the texture
        Rgba colour;
        bool blends;
    } cases[] = {
        {"full opacity", 255, {0, 0}, {255, 0, 0, 255}, false},
        {"faded", 128, {0, 0}, {128, 0, 127, 255}, true},
        {"additive", 255, {GL_ONE, GL_ONE}, {255, 0, 255, 255}, true},
    };
    for (const Case& c : cases) {
        clear();
        VeSprite* backdrop = VeSprite::createEmpty();
        backdrop->setTextureRect(VeRect(0, 0, 40, 40));
        backdrop->setColor(VeColor3B{0, 0, 255});
        backdrop->setPosition(VePoint(100, 100));
        VeSprite* sprite = VeSprite::createWithTexture(opaque);
        sprite->setScale(10);
        sprite->setPosition(VePoint(100, 100));
        sprite->setOpacity(c.opacity);
        if (c.blend.src != 0) sprite->setBlendFunc(c.blend);
        backdrop->visit();
        sprite->visit();
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blends) << c.what;
        const auto frame = readBack();
        EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 96, 96, 8, 8), c.colour, 6)) << c.what;
    }
}

TEST_F(SpriteTest, FileSpritesComeFromTheTextureCache)
{
    const std::string path = writeFile("ui/dot.png", solidPng(6, 4, Rgba{0, 255, 0, 255}));
    VeSprite* sprite = VeSprite::create(path.c_str());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), VeTextureCache::instance()->addImage(path.c_str()));
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 6.0f);
    EXPECT_EQ(VeSprite::create((tempDir_ + "missing.png").c_str()), nullptr);
    auto* cut = new VeSprite();
    ASSERT_TRUE(cut->initWithFileRect(path.c_str(), VeRect(1, 1, 2, 2)));
    EXPECT_FLOAT_EQ(cut->getQuad().tl.texCoords.u, 1.0f / 6);
    cut->release();
}

}  // namespace
}  // namespace ve
