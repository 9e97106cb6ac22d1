// Sprite batch nodes on the headless GL context: atlas order, growth, removal and drawing.
#include "engine/render/VeImage.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteBatchNode.h"
#include "tests/engine/GLDirectorFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ve {
namespace {

class SpriteBatchNodeTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        if (HasFatalFailure()) return;
        // An 8x8 white RGBA bitmap, so sprite colours show through unchanged.
        std::vector<unsigned char> white(8 * 8 * 4, 255);
        auto* image = new VeImage();
        ASSERT_TRUE(image->initWithImageData(white.data(), static_cast<int>(white.size()), VeImage::kFmtRawData, 8, 8));
        // The cache keeps the texture under "white8", so the image can be released at once.
        texture = VeTextureCache::instance()->addImageWithKey(image, "white8");
        image->release();
        // Asking for capacity 0 still gives an atlas with room for 29 quads, as AtlasGrowsByAThird
        // checks.
        batch = VeSpriteBatchNode::createWithTexture(texture, 0);
        // Attached to the scene so drawFrame and mainLoop draw the batch.
        scene->addChild(batch);
    }
    void TearDown() override
    {
        // Empties the cache so the next test does not find "white8" already there.
        VeTextureCache::purge();
        GLDirectorTest::TearDown();
    }
    // Registers the sprite's name for failure messages. It is added to the batch, or to the given
    // sprite, at depth z.
    VeSprite* sprite(const char* name, int z = 0, VeNode* parent = nullptr)
    {
        VeSprite* s = VeSprite::createWithTexture(texture);
        names[s] = name;
        (parent ? parent : batch)->addChild(s, z);
        return s;
    }
    // Descendants by name in atlas order, checking that each one's atlas index is its position.
    std::string atlasOrder()
    {
        // Sorting first applies pending reorders to the atlas indices before they are read.
        batch->sortAllChildren();
        std::string out;
        VeArray* d = batch->getDescendants();
        for (unsigned i = 0; i < d->count(); ++i) {
            auto* s = static_cast<VeSprite*>(d->objectAtIndex(i));
            EXPECT_EQ(s->getAtlasIndex(), i) << names[s];
            out += (out.empty() ? "" : " ") + names[s];
        }
        // The batch holds exactly one quad per descendant.
        EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), d->count());
        return out;
    }

    // The sprite's quad in the atlas, and its sprite children's, against the sprite's transform
    // to the batch computed afresh.
    void expectQuadsAsComputed(VeSprite* s, const VeAffineTransform& parentToBatch, const char* name)
    {
        // t composes the sprite's own transform with its parent's transform to the batch, giving
        // the sprite's transform to the batch.
        const VeAffineTransform t = VeAffineTransformConcat(s->nodeToParentTransform(), parentToBatch);
        const _veV3F_C4B_T2F_Quad& quad = batch->getTextureAtlas()->getQuads()[s->getAtlasIndex()];
        // The quad's local corners come from the offset position and the texture rect size.
        const float x1 = s->getOffsetPosition().x, y1 = s->getOffsetPosition().y;
        const float x2 = x1 + s->getTextureRect().size.width, y2 = y1 + s->getTextureRect().size.height;
        const std::pair<const _veV3F_C4B_T2F&, VePoint> corners[] = {
            {quad.bl, {x1, y1}}, {quad.br, {x2, y1}}, {quad.tl, {x1, y2}}, {quad.tr, {x2, y2}}};
        for (const auto& [vertex, corner] : corners) {
            // A hidden sprite is expected to have an all-zero quad.
            const VePoint at = s->isVisible() ? VePointApplyAffineTransform(corner, t) : VePoint();
            EXPECT_NEAR(vertex.vertices.x, at.x, 1e-3) << name << ": " << names[s];
            EXPECT_NEAR(vertex.vertices.y, at.y, 1e-3) << name << ": " << names[s];
            EXPECT_EQ(vertex.vertices.z, s->isVisible() ? s->getVertexZ() : 0) << name << ": " << names[s];
        }
        // Children are checked with t as their parent-to-batch transform.
        for (unsigned i = 0; i < s->getChildrenCount(); ++i)
            expectQuadsAsComputed(static_cast<VeSprite*>(s->getChildren()->objectAtIndex(i)), t, name);
    }

    VeTexture2D* texture = nullptr;
    VeSpriteBatchNode* batch = nullptr;
    // Keyed by object pointer. Names may repeat and only label messages.
    std::map<VeObject*, std::string> names;
};

TEST_F(SpriteBatchNodeTest, AtlasOrderIsDrawingOrder)
{
    sprite("a2", 2);
    sprite("b-1", -1);
    sprite("c2", 2);
    // Depth -1 sorts first. The two depth-2 sprites keep the order they were added.
    EXPECT_EQ(atlasOrder(), "b-1 a2 c2");

    VeSprite* parent = sprite("p", 0);
    sprite("p-3", -3, parent);
    sprite("p5", 5, parent);
    // A child with negative depth comes before its parent and a positive one after, so the subtree
    // stays together in the atlas.
    EXPECT_EQ(atlasOrder(), "b-1 p-3 p p5 a2 c2");

    // Raising p to depth 3 moves its whole subtree after c2.
    batch->reorderChild(parent, 3);
    EXPECT_EQ(atlasOrder(), "b-1 a2 c2 p-3 p p5");
}

TEST_F(SpriteBatchNodeTest, RemovingASubtreeTakesAllItsQuads)
{
    sprite("x", 0);
    VeSprite* parent = sprite("p", 1);
    sprite("p1", 1, parent);
    sprite("p2", 2, parent);
    sprite("y", 2);
    ASSERT_EQ(atlasOrder(), "x p p1 p2 y");

    // Removing p also takes its two children's quads out of the atlas.
    batch->removeChild(parent, true);
    EXPECT_EQ(atlasOrder(), "x y");
    EXPECT_EQ(parent->getBatchNode(), nullptr) << "a removed sprite draws itself again";
    EXPECT_EQ(parent->getAtlasIndex(), kVeSpriteIndexNotInitialized);

    // A sprite removed from a batched parent leaves the batch too.
    VeSprite* q = sprite("q", 0);
    VeSprite* q1 = sprite("q1", 0, q);
    // Removing q1 from q must also take q1's quad out of the batch.
    q->removeChild(q1, true);
    EXPECT_EQ(atlasOrder(), "x q y");

    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
    // Resets the global counter so that only this frame's draws are counted.
    g_uNumberOfDraws = 0;
    drawFrame();
    EXPECT_EQ(g_uNumberOfDraws, 0u) << "an empty batch issues no draw";
}

TEST_F(SpriteBatchNodeTest, ASpriteBatchedByAnotherCallerWritesItsQuad)
{
    // Tile-map layers take an atlas slot themselves and hand the sprite the batch node.
    VeSprite* s = VeSprite::createWithTexture(texture);
    // Shares the batch's atlas without adding the sprite as a child. The caller then takes slot 0
    // and inserts the quad itself.
    s->setBatchNode(batch);
    EXPECT_EQ(s->getTextureAtlas(), batch->getTextureAtlas());
    s->setAtlasIndex(0);
    batch->getTextureAtlas()->insertQuad(&s->getQuad(), 0);
    s->setPosition(VePoint(100, 50));
    s->setDirty(true);
    // updateTransform writes into slot 0. The 8x8 sprite centred at (100, 50) spans x 96..104 and
    // y 46..54.
    s->updateTransform();
    const _veV3F_C4B_T2F_Quad& quad = batch->getTextureAtlas()->getQuads()[0];
    EXPECT_FLOAT_EQ(quad.bl.vertices.x, 96) << "8x8 centred on (100, 50)";
    EXPECT_FLOAT_EQ(quad.tr.vertices.y, 54);
    // Detaching clears the sprite's atlas.
    s->setBatchNode(nullptr);
    EXPECT_EQ(s->getTextureAtlas(), nullptr);
}

TEST_F(SpriteBatchNodeTest, AtlasGrowsByAThird)
{
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    // 29 sprites fill the atlas exactly, so no growth is needed yet.
    for (int i = 0; i < 29; ++i) sprite("s");
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    sprite("30th");
    // The expected capacities are a third more, rounded down, than the quads needed: 30 needed
    // gives 40 and 41 needed gives 54.
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40u);
    for (int i = 0; i < 10; ++i) sprite("s");
    sprite("41st");
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 54u);
}

TEST_F(SpriteBatchNodeTest, DrawsEverySpriteInOneCallInZOrder)
{
    struct Placed {
        VeColor3B colour;
        int z;
        VePoint at;
    };
    // Three overlapping squares: the highest z ends on top; a child square rides with its parent.
    const Placed placed[] = {{{255, 0, 0}, 2, {100, 100}}, {{0, 255, 0}, -1, {104, 100}}, {{0, 0, 255}, 1, {108, 100}}};
    for (const Placed& p : placed) {
        VeSprite* s = sprite("s", p.z);
        // 8 pixels times 4 gives 32x32, so the squares overlap.
        s->setScale(4); // 32 x 32 points
        s->setColor(p.colour);
        s->setPosition(p.at);
    }
    VeSprite* carrier = sprite("carrier", 0);
    carrier->setPosition(VePoint(300, 100));
    VeSprite* rider = sprite("rider", 0, carrier);
    rider->setColor(VeColor3B{255, 255, 0});
    rider->setPosition(VePoint(50, 4)); // parent space: the carrier's lower-left corner is (0, 0)

    g_uNumberOfDraws = 0;
    test::Frame f = drawFrame();
    EXPECT_EQ(g_uNumberOfDraws, 1u);
    // Regions here count rows from the top of the frame, so point y 100 is row h - 100.
    const int row = h - 100;
    // Red spans x 84..116, and x 90..98 lies inside every square, so only the top square (red, z
    // 2) shows there.
    EXPECT_TRUE(test::regionMatches(f, {90, row - 4, 8, 8}, {255, 0, 0, 255}, 8)) << "red (z 2) over the rest";
    // At x 118..122, red (which ends at 116) is gone. Blue (92..124) covers green (88..120).
    EXPECT_TRUE(test::regionMatches(f, {118, row - 4, 4, 8}, {0, 0, 255, 255}, 8)) << "blue (z 1) over green";
    // The carrier's origin is at (296, 96); the rider is centred at (346, 100).
    EXPECT_TRUE(test::regionMatches(f, {344, row - 2, 4, 4}, {255, 255, 0, 255}, 8));

    carrier->setPosition(VePoint(300, 200));
    f = drawFrame();
    EXPECT_TRUE(test::regionMatches(f, {344, h - 200 - 2, 4, 4}, {255, 255, 0, 255}, 8)) << "moved with its parent";
    // The rider's old spot must now be the black background, exactly.
    EXPECT_TRUE(test::regionMatches(f, {344, row - 2, 4, 4}, {0, 0, 0, 255}, 0));
}

TEST_F(SpriteBatchNodeTest, AMovedSpriteKeepsItsWholeQuadInTheAtlas)
{
    // A move writes the vertices into the atlas only: later colour, flip and visibility changes
    // must keep them, and getQuad() must show what the atlas holds.
    VeSprite* s = sprite("s");
    s->setPosition(VePoint(100, 50));
    drawFrame();
    // Reads the sprite's current slot each time it is called.
    auto slot = [&] { return batch->getTextureAtlas()->getQuads()[s->getAtlasIndex()]; };
    EXPECT_FLOAT_EQ(slot().bl.vertices.x, 96) << "8x8 centred on (100, 50)";
    EXPECT_FLOAT_EQ(s->getQuad().bl.vertices.x, 96);
    EXPECT_FLOAT_EQ(s->getQuad().tr.vertices.y, 54);

    s->setColor(VeColor3B{255, 0, 0});
    EXPECT_FLOAT_EQ(slot().bl.vertices.x, 96) << "a colour change leaves the moved vertices";
    // Red colour means green channel 0 in the atlas, while the vertices stay at 96.
    EXPECT_EQ(slot().tr.colors.g, 0);
    test::Frame f = drawFrame();
    EXPECT_TRUE(test::regionMatches(f, {98, h - 52, 4, 4}, {255, 0, 0, 255}, 8));

    s->setFlipX(true);
    drawFrame();
    EXPECT_FLOAT_EQ(slot().bl.vertices.x, 96);
    // The flip swaps the u coordinates, so the bottom-left corner takes u = 1.
    EXPECT_FLOAT_EQ(slot().bl.texCoords.u, 1.0f) << "flipped";
    EXPECT_FLOAT_EQ(s->getQuad().bl.texCoords.u, 1.0f);

    s->setVisible(false);
    f = drawFrame();
    // A hidden sprite's quad is zeroed in the atlas, so it covers no pixels.
    EXPECT_FLOAT_EQ(slot().tr.vertices.x, 0);
    EXPECT_FLOAT_EQ(s->getQuad().tr.vertices.x, 0);
    EXPECT_TRUE(test::regionMatches(f, {98, h - 52, 4, 4}, {0, 0, 0, 255}, 0));
}

TEST_F(SpriteBatchNodeTest, AMoveReachesTheQuadEvenAfterTheTransformWasRead)
{
    // Reading a node's transform (hit tests, world positions) between a move or scale and the
    // frame must not lose it, for the sprite changed or for the sprites it carries, however deep.
    VeSprite* carrier = sprite("carrier");
    carrier->setPosition(VePoint(100, 100));
    VeSprite* rider = sprite("rider", 0, carrier);
    rider->setPosition(VePoint(4, 4));
    VeSprite* passenger = sprite("passenger", 0, rider);
    passenger->setPosition(VePoint(4, 4));
    drawFrame();
    auto slot = [&](VeSprite* s) { return batch->getTextureAtlas()->getQuads()[s->getAtlasIndex()]; };
    // The carrier's lower-left is (96, 96). The rider at (4, 4) from that corner is centred at
    // (100, 100), so its lower-left is (96, 96) too, and likewise the passenger's.
    EXPECT_FLOAT_EQ(slot(passenger).bl.vertices.x, 96) << "two parents' corners, each at (0, 0) of its parent";

    carrier->setPosition(VePoint(200, 150));
    carrier->convertToWorldSpace(VePoint(0, 0));
    passenger->convertToWorldSpace(VePoint(0, 0));
    // Reading the transforms must not clear the dirty flag before the frame writes the quads.
    EXPECT_TRUE(carrier->isDirty());
    drawFrame();
    EXPECT_FLOAT_EQ(slot(carrier).bl.vertices.x, 196);
    EXPECT_FLOAT_EQ(slot(passenger).bl.vertices.x, 196);
    // Everything shifted by (100, 50): 96 + 100 = 196 and 96 + 50 = 146.
    EXPECT_FLOAT_EQ(slot(passenger).bl.vertices.y, 146);
    EXPECT_FALSE(carrier->isDirty());

    rider->setPosition(VePoint(14, 4));
    rider->nodeToParentTransform();
    drawFrame();
    // Moving the rider 10 to the right carries the passenger with it, to 206.
    EXPECT_FLOAT_EQ(slot(rider).bl.vertices.x, 206);
    EXPECT_FLOAT_EQ(slot(passenger).bl.vertices.x, 206);
    EXPECT_FLOAT_EQ(slot(carrier).bl.vertices.x, 196) << "the carrier stays";

    carrier->setScale(2);
    carrier->nodeToParentTransform();
    drawFrame();
    // At scale 2 the carrier is 16 wide and centred at 200, so its left edge is at 192.
    EXPECT_FLOAT_EQ(slot(carrier).bl.vertices.x, 192) << "16 wide, centred at 200";
    EXPECT_FLOAT_EQ(slot(passenger).tr.vertices.x - slot(passenger).bl.vertices.x, 16) << "scaled with its carrier";

    carrier->setScaleXY(1, 1);  // a setter the sprite does not override
    drawFrame();
    EXPECT_FLOAT_EQ(slot(carrier).bl.vertices.x, 196);
    EXPECT_FLOAT_EQ(slot(passenger).tr.vertices.x - slot(passenger).bl.vertices.x, 8);
}

TEST_F(SpriteBatchNodeTest, AQuadMovedAloneTakesEveryOtherChange)
{
    // While a sprite only moves, its quad is shifted rather than computed again: any other
    // change coming with a move must reach the quad, in that frame and in the moves after it.
    const std::pair<const char*, std::function<void(VeSprite*)>> changes[] = {
        {"a move alone", [](VeSprite*) {}},
        {"scale", [](VeSprite* s) { s->setScaleXY(2, 3); }},
        {"rotation", [](VeSprite* s) { s->setRotation(30); }},
        {"skew", [](VeSprite* s) { s->setSkewX(20); }},
        {"anchor", [](VeSprite* s) { s->setAnchorPoint(VePoint(0, 1)); }},
        {"content size", [](VeSprite* s) { s->setContentSize(VeSize(20, 10)); }},
        {"anchor ignored", [](VeSprite* s) { s->setIgnoreAnchorPointForPosition(true); }},
        {"additional transform", [](VeSprite* s) { s->setAdditionalTransform(VeAffineTransformMake(1, 0, 0, 1, 7, 9)); }},
        {"depth", [](VeSprite* s) { s->setVertexZ(5); }},
        {"texture rect", [](VeSprite* s) { s->setTextureRect(VeRect(0, 0, 4, 2)); }},
        {"hidden", [](VeSprite* s) { s->setVisible(false); }},
        {"a child added", [this](VeSprite* s) { sprite("child", 0, s)->setPosition(VePoint(4, 4)); }},
    };
    // Each change gets a new sprite. Three plain moves, each followed by a frame, put it on the
    // move-only path before the change comes together with a move.
    for (const auto& [name, change] : changes) {
        VeSprite* s = sprite("s");
        for (const float x : {100.0f, 110.0f, 115.0f}) {
            s->setPosition(VePoint(x, 50));
            director->mainLoop();
        }
        s->setPosition(VePoint(120, 70));
        change(s);
        director->mainLoop();
        // The parent-to-batch transform is identity because the sprite is a direct child of the
        // batch.
        expectQuadsAsComputed(s, VeAffineTransformIdentity, name);
        for (const float x : {130.0f, 140.0f}) {
            s->setPosition(VePoint(x, 80));
            director->mainLoop();
            // The moves after the change must keep the quad matching the full computation.
            expectQuadsAsComputed(s, VeAffineTransformIdentity, name);
        }
        // Removing the sprite, and any child it was given, leaves the next change a clean batch.
        batch->removeChild(s, true);
    }
}

} // namespace
} // namespace ve
