// Sprites showing named frames of a generated sprite sheet (plain, rotated, trimmed, both),
// drawn self-drawn and batched through the director and checked cell by cell.
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteBatchNode.h"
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

// Pictures as rows of cells, top row first: R red, G green, B blue, W white, Y yellow,
// '.' transparent (the black clear colour shows through).
using Art = std::vector<std::string>;

// Maps one art letter to its RGBA colour. The same mapping builds the sheet's pixels and the
// colours the checks expect, so the two cannot drift apart.
test::Rgba colourOf(char c)
{
    switch (c) {
    case 'R': return {255, 0, 0, 255};
    case 'G': return {0, 255, 0, 255};
    case 'B': return {0, 0, 255, 255};
    case 'W': return {255, 255, 255, 255};
    case 'Y': return {255, 255, 0, 255};
    // A '.' and any letter not listed give fully transparent black. Nothing is drawn there, so the
    // black clear colour shows through.
    default: return {0, 0, 0, 0};
    }
}

// The sheet, 16 x 4 pixels. Rotated frames are stored turned a quarter clockwise: the picture
// "RRGG / BBWW" becomes the two columns "BR BR WG WG".
const Art kSheet = {
    "RRGGBR..YY..BR..",
    "RRGGBR..YY..BR..",
    "BBWWWG......WG..",
    "BBWWWG......WG..",
};

// One frame of the sheet. It holds the plist strings that describe the frame and the picture a
// sprite must show for it.
struct FrameCase {
    const char* name;
    const char* rect;  // in the sheet, pixels; a rotated rect gives the upright size
    bool rotated;
    const char* offset;  // trimmed picture's centre from the untrimmed centre, y up
    const char* sourceSize;
    Art shown;  // the whole content box as the sprite shows it
};

// Trimmed example: the untrimmed 8x8 box has its centre at (4,4). Offset (2,-1) moves the 2x2
// picture's centre to (6,3), y up, so it covers x 5..7 and y 2..4. Counted from the top, that is
// rows 4 and 5, columns 5 and 6. The tests also refer to entries by index (0, 2, 3), so keep this
// order.
const FrameCase kFrames[] = {
    {"plain.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}", {"RRGG", "RRGG", "BBWW", "BBWW"}},
    {"turned.png", "{{4,0},{4,2}}", true, "{0,0}", "{4,2}", {"RRGG", "BBWW"}},
    {"trimmed.png", "{{8,0},{2,2}}", false, "{2,-1}", "{8,8}",
     {"........", "........", "........", "........", ".....YY.", ".....YY.", "........", "........"}},
    {"turned-trimmed.png", "{{12,0},{4,2}}", true, "{-1,1}", "{6,6}",
     {"......", "RRGG..", "BBWW..", "......", "......", "......"}},
};

// Builds one key/dict entry of the plist's frames dictionary. The strings are pasted in unescaped,
// so names and rects must not contain XML markup characters.
std::string frameEntry(const FrameCase& f)
{
    return std::string("<key>") + f.name + "</key><dict><key>frame</key><string>" + f.rect +
           "</string><key>offset</key><string>" + f.offset + "</string><key>rotated</key>" +
           (f.rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + f.sourceSize +
           "</string></dict>";
}

constexpr int kCell = 8;  // every sprite is scaled so that one texel is 8 x 8 screen pixels

// SetUp encodes kSheet as a PNG and writes it with a plist describing kFrames into a temporary
// directory. It then loads the frames into the shared frame cache and keeps the texture they
// share, for comparing against.
class SpriteFrameDisplayTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        // If the director fixture failed to set up, stop before touching the caches.
        if (HasFatalFailure()) return;
        // The width comes from the first row, so every kSheet row must have the same length.
        const int width = static_cast<int>(kSheet[0].size());
        const int height = static_cast<int>(kSheet.size());
        std::vector<std::uint8_t> rgba;
        for (const std::string& row : kSheet) {
            for (char c : row) {
                const test::Rgba p = colourOf(c);
                // The pixels are row-major with the top row first, matching how PNG stores rows.
                // Row 0 of kSheet is therefore the top of the image.
                rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
            }
        }
        std::string error;
        ASSERT_TRUE(platform::encodePng(rgba.data(), width, height, sheetPng, error)) << error;
        // The plist metadata names the texture only as sheet.png, so the image goes into the same
        // sheets directory. The bytes stay in sheetPng so a test can write an identical copy under
        // another name.
        dir.write("sheets/sheet.png", sheetPng);

        std::string frames;
        for (const FrameCase& f : kFrames) frames += frameEntry(f);
        sheetPath = dir.write("sheets/sheet.plist",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                              "<key>frames</key><dict>" +
                                  frames +
                                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                                  "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>\n");
        cache = VeSpriteFrameCache::instance();
        cache->addSpriteFramesWithFile(sheetPath.c_str());
        // The texture is taken from a loaded frame rather than loaded separately. Comparisons then
        // use the very texture the frames were bound to.
        VeSpriteFrame* first = cache->getSpriteFrameByName(kFrames[0].name);
        ASSERT_NE(first, nullptr);
        sheet = first->getTexture();
        ASSERT_NE(sheet, nullptr);
        // Nearest filtering makes each texel fill its 8x8 cell exactly. With linear filtering,
        // colours from neighbouring frames on the sheet would bleed into cell edges.
        sheet->setNearestFiltering();
    }
    // The director's end purges the frame and texture caches.

    VeSpriteFrame* frame(const char* name) { return cache->getSpriteFrameByName(name); }

    // Puts the content box's lower-left corner at (x, y), GL coordinates.
    static void place(VeSprite* sprite, int x, int y)
    {
        // With anchor (0,0), the position is the lower-left corner of the untrimmed content box,
        // transparent margins included.
        sprite->setAnchorPoint(VePoint(0, 0));
        sprite->setScale(kCell);
        sprite->setPosition(VePoint(static_cast<float>(x), static_cast<float>(y)));
    }

    // Checks the sprite's content size and every cell of its content box on screen.
    void expectShown(const test::Frame& f, VeSprite* sprite, int x, int y, const Art& art)
    {
        // The art must have at least one row, since art[0] is read for the column count.
        const int rows = static_cast<int>(art.size());
        const int cols = static_cast<int>(art[0].size());
        // The content size is the untrimmed source size in texels, before scaling. For example,
        // trimmed.png reports 8x8 even though only 2x2 texels are drawn.
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, static_cast<float>(cols));
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, static_cast<float>(rows));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                test::Rgba want = colourOf(art[r][c]);
                // Transparent cells are read back over the opaque black clear colour. Every
                // expected cell is therefore fully opaque.
                want.a = 255;
                // Row r's top edge in GL coordinates, y up. With 4 rows at y=100, row 0's top is
                // 100 + 4*8 = 132.
                const int glTop = y + (rows - r) * kCell;
                // h - glTop turns the GL edge into a read-back row counted from the top. The
                // 2-pixel inset on every side samples only the 4x4 middle of each cell, away from
                // edges.
                const test::Region cell{x + c * kCell + 2, h - glTop + 2, kCell - 4, kCell - 4};
                EXPECT_TRUE(test::regionMatches(f, cell, want, 8)) << "cell row " << r << " column " << c;
            }
        }
    }

    test::TempDir dir;
    std::vector<std::uint8_t> sheetPng;
    std::string sheetPath;
    VeSpriteFrameCache* cache = nullptr;
    VeTexture2D* sheet = nullptr;
};

// Each frame is drawn twice: by a self-drawn sprite at y=100 and by a sprite inside one batch at
// y=300. Both sit in the same column.
TEST_F(SpriteFrameDisplayTest, NamedFramesDrawUprightAndInPlaceAloneAndBatched)
{
    VeSpriteBatchNode* batch = VeSpriteBatchNode::createWithTexture(sheet, 0);
    scene->addChild(batch);
    std::vector<VeSprite*> alone, batched;
    for (const FrameCase& c : kFrames) {
        alone.push_back(VeSprite::createWithSpriteFrameName(c.name));
        batched.push_back(VeSprite::createWithSpriteFrameName(c.name));
        ASSERT_NE(alone.back(), nullptr) << c.name;
        ASSERT_NE(batched.back(), nullptr) << c.name;
        EXPECT_EQ(alone.back()->getTexture(), sheet);
        EXPECT_EQ(alone.back()->isTextureRectRotated(), c.rotated);
        // The columns start at x = 40, 140, 240, 340. The widest box, 8 cells or 64 pixels, ends
        // before the next column begins.
        const int x = 40 + 100 * static_cast<int>(alone.size() - 1);
        place(alone.back(), x, 100);
        place(batched.back(), x, 300);
        scene->addChild(alone.back());
        batch->addChild(batched.back());
    }
    // Resetting the counter means only the draws of this one frame are counted.
    g_uNumberOfDraws = 0;
    const test::Frame f = drawFrame();
    EXPECT_EQ(g_uNumberOfDraws, 5u) << "one per self-drawn sprite, one for the batch";
    for (size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(kFrames[i].name);
        const int x = 40 + 100 * static_cast<int>(i);
        expectShown(f, alone[i], x, 100, kFrames[i].shown);
        expectShown(f, batched[i], x, 300, kFrames[i].shown);
    }

    // Unknown names and null frames give nullptr, not an empty sprite.
    EXPECT_EQ(VeSprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_EQ(VeSprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteFrameDisplayTest, SwitchingFramesFollowsTheNewFrame)
{
    VeSprite* sprite = VeSprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    place(sprite, 100, 100);
    scene->addChild(sprite);

    VeSpriteFrame* plain = frame("plain.png");
    VeSpriteFrame* turnedTrimmed = frame("turned-trimmed.png");
    // Switching from a 4x4 frame to a rotated, trimmed 6x6 one must update the texture rect,
    // rotation, offset and content size together.
    sprite->setDisplayFrame(turnedTrimmed);
    EXPECT_TRUE(sprite->isFrameDisplayed(turnedTrimmed));
    EXPECT_FALSE(sprite->isFrameDisplayed(plain));
    expectShown(drawFrame(), sprite, 100, 100, kFrames[3].shown);

    // Flipping mirrors the picture and its offset within the untrimmed box; the frame shown is
    // still the same one.
    sprite->setFlipX(true);
    EXPECT_TRUE(sprite->isFrameDisplayed(turnedTrimmed));
    // Flipping mirrors each row: "RRGG.." becomes "..GGRR". The x offset of -1 becomes +1, so the
    // picture moves to the right-hand side.
    expectShown(drawFrame(), sprite, 100, 100, {"......", "..GGRR", "..WWBB", "......", "......", "......"});
    sprite->setFlipX(false);

    // displayFrame gives back a frame equal to the one shown, in pixels.
    VeSpriteFrame* shown = sprite->displayFrame();
    // displayFrame may return a new object, so its fields are compared rather than its pointer.
    EXPECT_TRUE(shown->getRectInPixels().equals(turnedTrimmed->getRectInPixels()));
    EXPECT_TRUE(shown->getOffsetInPixels().equals(turnedTrimmed->getOffsetInPixels()));
    EXPECT_TRUE(shown->getOriginalSizeInPixels().equals(turnedTrimmed->getOriginalSizeInPixels()));
    EXPECT_TRUE(shown->isRotated());
    EXPECT_EQ(shown->getTexture(), sheet);

    // A missing frame changes nothing.
    sprite->setDisplayFrame(nullptr);
    // The sprite still shows turnedTrimmed after being given a null frame.
    EXPECT_TRUE(sprite->isFrameDisplayed(turnedTrimmed));

    // The copy is handed to the autorelease pool so it lives through the test. Its texture is
    // swapped for an empty sprite's texture, leaving its rect and offset as before.
    auto* copyOnOtherTexture = static_cast<VeSpriteFrame*>(turnedTrimmed->copy());
    copyOnOtherTexture->autorelease();
    copyOnOtherTexture->setTexture(VeSprite::createEmpty()->getTexture());
    // isFrameDisplayed is judged by the frame's contents, not its identity. A distinct object with
    // equal rect, offset and texture counts as displayed, while changing any one of them does not.
    struct Case {
        const char* what;
        VeSpriteFrame* candidate;
        bool displayed;
    } cases[] = {
        {"the frame shown", turnedTrimmed, true},
        {"the frame it gives back", shown, true},
        {"another rect", plain, false},
        {"same rect and texture, other offset",
         VeSpriteFrame::create(sheet, VeRect(12, 0, 4, 2), true, VePoint(0, 0), VeSize(6, 6)), false},
        {"same rect and offset, other texture", copyOnOtherTexture, false},
        {"no frame", nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(sprite->isFrameDisplayed(c.candidate), c.displayed) << c.what;
}

// Frames here name a texture file instead of a texture. The file holds the sheet's exact bytes
// under a different path.
TEST_F(SpriteFrameDisplayTest, FrameNamingOnlyATextureFileBringsThatTexture)
{
    // Same pixels under another name: another texture.
    const std::string copy = dir.write("other/copy.png", sheetPng);
    // The rect, offset and source size match trimmed.png, so the expected picture is
    // kFrames[2].shown.
    VeSpriteFrame* byFile = VeSpriteFrame::create(copy.c_str(), VeRect(8, 0, 2, 2), false, VePoint(2, -1), VeSize(8, 8));
    VeSprite* fromFrame = VeSprite::createWithSpriteFrame(byFile);
    VeSprite* switched = VeSprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(fromFrame, nullptr);
    ASSERT_NE(switched, nullptr);
    switched->setDisplayFrame(byFile);
    // addImage returns the texture cached for this path, giving the pointer the sprites must hold.
    VeTexture2D* copyTexture = VeTextureCache::instance()->addImage(copy.c_str());
    ASSERT_NE(copyTexture, sheet);
    for (VeSprite* sprite : {fromFrame, switched}) {
        EXPECT_EQ(sprite->getTexture(), copyTexture);
        EXPECT_TRUE(sprite->isFrameDisplayed(byFile));
    }
    // Both sprites hold this one texture, so setting its filtering once covers both of them.
    copyTexture->setNearestFiltering();
    place(fromFrame, 100, 100);
    place(switched, 300, 100);
    scene->addChild(fromFrame);
    scene->addChild(switched);
    const test::Frame f = drawFrame();
    expectShown(f, fromFrame, 100, 100, kFrames[2].shown);
    expectShown(f, switched, 300, 100, kFrames[2].shown);
}

// A batched sprite must show each frame in turn from its own atlas slot. The neighbour keeps
// showing plain.png throughout, which shows the sprite's updates stay in its own slot.
TEST_F(SpriteFrameDisplayTest, BatchedSpriteSwitchesFramesInItsAtlasSlot)
{
    VeSpriteBatchNode* batch = VeSpriteBatchNode::createWithTexture(sheet, 0);
    scene->addChild(batch);
    VeSprite* neighbour = VeSprite::createWithSpriteFrameName("plain.png");
    VeSprite* sprite = VeSprite::createWithSpriteFrameName("plain.png");
    place(neighbour, 300, 100);
    place(sprite, 100, 100);
    batch->addChild(neighbour);
    batch->addChild(sprite);
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        sprite->setDisplayFrame(frame(c.name));
        EXPECT_TRUE(sprite->isFrameDisplayed(frame(c.name)));
        g_uNumberOfDraws = 0;
        const test::Frame f = drawFrame();
        // Only the batch is drawn, as a single draw for both of its sprites.
        EXPECT_EQ(g_uNumberOfDraws, 1u);
        expectShown(f, sprite, 100, 100, c.shown);
        expectShown(f, neighbour, 300, 100, kFrames[0].shown);
    }
}

}  // namespace
}  // namespace ve
