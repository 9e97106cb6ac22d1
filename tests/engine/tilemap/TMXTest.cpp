// TMX maps: the parser's records (objects, layers, properties, encodings, external tilesets)
// and the tiled map node (placement per orientation, tile flags, vertex Z, drawing).
#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeString.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/render/VeTextureCache.h"
#include "engine/tilemap/VeTMXLayer.h"
#include "engine/tilemap/VeTMXTiledMap.h"
#include "engine/tilemap/VeTMXXMLParser.h"
#include "platform/image/Image.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/support/EncodedBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ve {
extern unsigned int g_uNumberOfDraws;
namespace {

using test::base64Encode;

using test::deflateBytes;

enum class Encoding { Base64, Zlib, Gzip, Csv };

// The <data> element of a layer holding these GIDs.
std::string data(const std::vector<std::uint32_t>& gids, Encoding encoding)
{
    // CSV branch: every GID is followed by a comma, so the text always ends in one; {1, 2} gives
    // "1,2,".
    if (encoding == Encoding::Csv) {
        std::string text;
        for (std::uint32_t g : gids) text += std::to_string(g) + ",";
        return "<data encoding=\"csv\">" + text + "</data>";
    }
    // Each GID becomes four little-endian bytes, so 0x80000003 turns into 03 00 00 80 and flag
    // bits in the top byte survive into the encoded data.
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t g : gids)
        bytes.insert(bytes.end(), {std::uint8_t(g), std::uint8_t(g >> 8), std::uint8_t(g >> 16), std::uint8_t(g >> 24)});
    // Zlib and gzip differ only in the window bits given to deflateBytes; 15 and 31 follow zlib's
    // window-bits convention, where adding 16 asks for a gzip wrapper. Only the zlib and plain
    // forms pad the base64 text with a newline and spaces, so the parser must accept it with and
    // without surrounding whitespace.
    if (encoding == Encoding::Zlib) return "<data encoding=\"base64\" compression=\"zlib\">\n   " + base64Encode(deflateBytes(bytes, 15)) + "\n  </data>";
    if (encoding == Encoding::Gzip) return "<data encoding=\"base64\" compression=\"gzip\">" + base64Encode(deflateBytes(bytes, 31)) + "</data>";
    return "<data encoding=\"base64\">\n   " + base64Encode(bytes) + "\n  </data>";
}

// `extra` lands inside the opening tag as attributes (visible, opacity) and `inner` goes before
// <data> (a <properties> block). Width and height are written as given, so a test can claim a size
// the GID list does not fill.
std::string layer(const std::string& name, int w, int h, const std::vector<std::uint32_t>& gids, Encoding e,
                  const std::string& extra = "", const std::string& inner = "")
{
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" " +
           extra + ">" + inner + data(gids, e) + "</layer>\n";
}

// Wraps `body` in a <map> root under an XML declaration; the orientation string is copied in
// unchecked, and tile sizes are in pixels.
std::string map(const char* orientation, int w, int h, int tw, int th, const std::string& body)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"") + orientation +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" +
           std::to_string(tw) + "\" tileheight=\"" + std::to_string(th) + "\">\n" + body + "</map>\n";
}

// Square tiles of `tile` px, named after firstGid so several tilesets stay distinct; the image
// path is relative, and the tests expect it resolved against the map file's directory.
std::string tileset(int firstGid, int tile, const char* image, const std::string& extra = "")
{
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"t" + std::to_string(firstGid) +
           "\" tilewidth=\"" + std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) + "\" " + extra +
           "><image source=\"" + image + "\"/></tileset>\n";
}

std::vector<std::uint32_t> filled(int count, std::uint32_t gid) { return std::vector<std::uint32_t>(count, gid); }

// Returns "(none)" when the dictionary is null or lacks the key, so an assertion can tell a
// missing key from a present but empty value, as the "height" check on object b needs.
std::string str(VeDictionary* d, const char* key)
{
    const VeString* s = d ? d->valueForKey(key) : nullptr;
    return s ? s->getCString() : "(none)";
}

// Each test gets a GL director and a temporary directory that holds tiles32.png (64 x 64) and
// tiles4.png (8 x 8) before any map is written.
class TMXTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        // Returns before writing images when the base setup already failed fatally.
        if (HasFatalFailure()) return;
        // Two tiles per row: GID 1 red, GID 2 blue, GID 3 green, GID 4 white (tiles of `tile` px).
        for (int tile : {32, 4}) {
            const int side = tile * 2;
            std::vector<std::uint8_t> rgba(static_cast<size_t>(side) * side * 4);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    // Tile index in the 2 x 2 image: row times 2 plus column. With tile 32, pixel
                    // (40, 10) gives 0 * 2 + 1 = 1, blue, which is GID 2.
                    const int id = (y / tile) * 2 + x / tile;
                    const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
                    // Row-major RGBA, four bytes per pixel.
                    std::uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
                    p[0] = colours[id][0];
                    p[1] = colours[id][1];
                    p[2] = colours[id][2];
                    p[3] = 255;
                }
            std::vector<std::uint8_t> png;
            std::string error;
            // A failed ASSERT here ends SetUp only, and the encoder's message is attached to the
            // failure.
            ASSERT_TRUE(platform::encodePng(rgba.data(), side, side, png, error)) << error;
            dir.write("tiles" + std::to_string(tile) + ".png", png);
        }
    }
    void TearDown() override
    {
        // Drops textures cached from this test's files before the base teardown runs.
        VeTextureCache::purge();
        GLDirectorTest::TearDown();
    }

    // Writes the text under `name` in the temporary directory, then parses that file; a null
    // result marks a failed parse.
    VeTMXMapInfo* info(const std::string& name, const std::string& text)
    {
        return VeTMXMapInfo::createWithTMXFile(dir.write(name, text).c_str());
    }
    VeTMXTiledMap* tiled(const std::string& name, const std::string& text)
    {
        return VeTMXTiledMap::create(dir.write(name, text).c_str());
    }
    // Unchecked cast; the index must be below getLayers()->count().
    VeTMXLayerInfo* layerInfo(VeTMXMapInfo* m, unsigned int i)
    {
        return static_cast<VeTMXLayerInfo*>(m->getLayers()->objectAtIndex(i));
    }
    // Reference into the layer's atlas storage, valid while the layer lives; quads are counted
    // only for non-empty cells.
    const _veV3F_C4B_T2F_Quad& quad(VeTMXLayer* l, unsigned int i) { return l->getTextureAtlas()->getQuads()[i]; }

    test::TempDir dir;
};

TEST_F(TMXTest, ObjectsLayersAndPropertiesAreRead)
{
    // Map properties come first: a property after a tile element belongs to that tile.
    const std::string body =
        "<properties><property name=\"title\" value=\"town\"/></properties>\n" +
        tileset(10, 32, "tiles32.png", "spacing=\"0\"") +
        "<tileset firstgid=\"20\" name=\"props\" tilewidth=\"32\" tileheight=\"32\"><image source=\"tiles32.png\"/>"
        "<tile id=\"4\"><properties><property name=\"kind\" value=\"water\"/></properties></tile></tileset>\n" +
        layer("ground", 10, 10, filled(100, 10), Encoding::Base64, "",
              "<properties><property name=\"ve_vertexz\" value=\"-5\"/></properties>") +
        layer("hidden", 10, 10, filled(100, 10), Encoding::Base64, "visible=\"0\" opacity=\"0.5\"") +
        "<objectgroup name=\"spawns\">"
        "<object name=\"a\" x=\"5\" y=\"64\" width=\"16\" height=\"32\"><properties><property name=\"hp\" value=\"3\"/></properties></object>"
        "<object name=\"b\" x=\"5\" y=\"64\"/>"
        "</objectgroup>\n"
        "<objectgroup name=\"paths\" x=\"2\" y=\"1\"><properties><property name=\"speed\" value=\"fast\"/></properties>"
        "<object name=\"p\" x=\"10\" y=\"0\"><polygon points=\"0,0 10,5  20,10 \"/></object></objectgroup>\n";
    // Ten rows of 32 px make the map 320 px tall, the height object y values are flipped against.
    VeTMXMapInfo* m = info("objects.tmx", map("orthogonal", 10, 10, 32, 32, body));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getOrientation(), kVeTMXOrientationOrtho);
    EXPECT_EQ(m->getMapSize().width, 10.0f);
    EXPECT_EQ(str(m->getProperties(), "title"), "town");
    ASSERT_EQ(m->getTilesets()->count(), 2u);
    // The relative image name comes back as the full path inside the temporary directory.
    EXPECT_EQ(static_cast<VeTMXTilesetInfo*>(m->getTilesets()->objectAtIndex(0))->m_sSourceImage, dir.file("tiles32.png"));

    ASSERT_EQ(m->getLayers()->count(), 2u);
    EXPECT_TRUE(layerInfo(m, 0)->m_bVisible);
    // No opacity attribute means 255; "0.5" on the hidden layer gives 127, 0.5 * 255 with the
    // fraction dropped.
    EXPECT_EQ(layerInfo(m, 0)->m_cOpacity, 255);
    EXPECT_EQ(str(layerInfo(m, 0)->getProperties(), "ve_vertexz"), "-5");
    EXPECT_EQ(layerInfo(m, 0)->m_pTiles.size(), 100u);
    EXPECT_FALSE(layerInfo(m, 1)->m_bVisible);
    EXPECT_EQ(layerInfo(m, 1)->m_cOpacity, 127);

    auto* spawns = static_cast<VeTMXObjectGroup*>(m->getObjectGroups()->objectAtIndex(0));
    auto* a = static_cast<VeDictionary*>(spawns->getObjects()->objectAtIndex(0));
    auto* b = static_cast<VeDictionary*>(spawns->getObjects()->objectAtIndex(1));
    // TMX measures object y downward from the top, and the record holds the bottom edge measured
    // upward.
    EXPECT_EQ(str(a, "y"), "224") << "320 - 64 - 32";
    EXPECT_EQ(str(a, "x"), "5");
    EXPECT_EQ(str(a, "hp"), "3");
    // Without a height only the y is flipped (320 - 64), yet the height key is still present with
    // an empty value.
    EXPECT_EQ(str(b, "y"), "256");
    EXPECT_EQ(str(b, "height"), "");

    auto* paths = static_cast<VeTMXObjectGroup*>(m->getObjectGroups()->objectAtIndex(1));
    // A group x of 2 tiles becomes 2 * 32 = 64 px.
    EXPECT_EQ(paths->getPositionOffset().x, 64.0f);
    EXPECT_EQ(str(paths->getProperties(), "speed"), "fast");
    auto* p = static_cast<VeDictionary*>(paths->getObjects()->objectAtIndex(0));
    // Object x 10 plus the group's 64 px offset.
    EXPECT_EQ(str(p, "x"), "74");
    auto* points = dynamic_cast<VeArray*>(p->objectForKey("points"));
    ASSERT_NE(points, nullptr);
    // Three pairs, one empty piece for the double blank, nothing for the trailing blank.
    ASSERT_EQ(points->count(), 4u);
    // Point "10,5" gives x 10 + 64; the 74 comes from the group offset alone, not from the
    // object's own x.
    EXPECT_EQ(str(static_cast<VeDictionary*>(points->objectAtIndex(1)), "x"), "74");
    // y 5 plus the group's one-tile offset of 32 gives 37.
    EXPECT_EQ(str(static_cast<VeDictionary*>(points->objectAtIndex(1)), "y"), "37") << "offset, not flipped";
    // The empty piece between the two blanks still produces a point, as a dictionary without keys.
    EXPECT_EQ(static_cast<VeDictionary*>(points->objectAtIndex(2))->count(), 0u);
    // The third pair "20,10" gives 20 + 64 = 84.
    EXPECT_EQ(str(static_cast<VeDictionary*>(points->objectAtIndex(3)), "x"), "84");

    // Tile id 4 in the tileset whose firstgid is 20 is keyed by GID 24.
    EXPECT_EQ(str(static_cast<VeDictionary*>(m->getTileProperties()->objectForIntKey(24)), "kind"), "water");

    // An empty file and a layer that is never closed both yield null.
    EXPECT_EQ(info("missing.tmx", ""), nullptr);
    EXPECT_EQ(info("broken.tmx", "<map><layer></map>"), nullptr);
}

TEST_F(TMXTest, GidToRectangle)
{
    struct Case {
        std::uint32_t gid;
        float imageWidth, margin, spacing;
        VeRect rect;
    };
    // With 32 px tiles a 64 px image has two columns, so GID 3 (index 2) sits at column 0, row 1,
    // giving (0, 32). Flag bits are stripped first, so the flagged GID 3 lands in the same place.
    // With margin 2 and spacing 4, GID 4 is at column 1, row 1: 2 + 1 * (32 + 4) = 38 on each
    // axis. The 16 px image still counts as one column, so index 2 drops to row 2 at y 64.
    const Case cases[] = {
        {1, 64, 0, 0, VeRect(0, 0, 32, 32)},
        {3, 64, 0, 0, VeRect(0, 32, 32, 32)},
        {3 | kVeTMXTileHorizontalFlag | kVeTMXTileDiagonalFlag, 64, 0, 0, VeRect(0, 32, 32, 32)},
        {4, 64, 0, 0, VeRect(32, 32, 32, 32)},
        {4, 72, 2, 4, VeRect(38, 38, 32, 32)},  // margin 2, spacing 4: two columns
        {3, 16, 0, 0, VeRect(0, 64, 32, 32)},   // narrower than a tile: one column, no division by 0
    };
    for (const Case& c : cases) {
        // Built by hand rather than parsed, with only the fields that getRectForGid reads set.
        VeTMXTilesetInfo t;
        t.m_uFirstGid = 1;
        t.m_tTileSize = VeSize(32, 32);
        t.m_tImageSize = VeSize(c.imageWidth, c.imageWidth);
        t.m_uMargin = static_cast<std::uint32_t>(c.margin);
        t.m_uSpacing = static_cast<std::uint32_t>(c.spacing);
        const VeRect r = t.getRectForGid(c.gid);
        EXPECT_TRUE(r.equals(c.rect)) << c.gid << " in " << c.imageWidth << ": " << r.origin.x << "," << r.origin.y;
    }
}

TEST_F(TMXTest, EveryEncodingAndMixedEncodingsLoad)
{
    std::vector<std::uint32_t> gids(12);
    // GIDs run 1, 2, 3, 4 repeatedly; cell 5 (column 1, row 1 of the 4-wide layer) also carries
    // the horizontal flag, and m_pTiles must keep that flag.
    for (size_t i = 0; i < gids.size(); ++i) gids[i] = static_cast<std::uint32_t>(i % 4 + 1) | (i == 5 ? kVeTMXTileHorizontalFlag : 0);
    // A compressed layer followed by plain ones: each layer's data stands on its own.
    const std::string body = tileset(1, 32, "tiles32.png") + layer("zlib", 4, 3, gids, Encoding::Zlib) +
                             layer("plain", 4, 3, gids, Encoding::Base64) + layer("gzip", 4, 3, gids, Encoding::Gzip) +
                             layer("plain2", 4, 3, gids, Encoding::Base64) + layer("csv", 4, 3, gids, Encoding::Csv);
    VeTMXMapInfo* m = info("mixed.tmx", map("orthogonal", 4, 3, 32, 32, body));
    ASSERT_NE(m, nullptr);
    // The first four layers are zlib, plain, gzip and plain again.
    for (unsigned int i = 0; i < 4; ++i) {
        SCOPED_TRACE(layerInfo(m, i)->m_sName);
        EXPECT_EQ(layerInfo(m, i)->m_pTiles, gids);
    }
    EXPECT_TRUE(layerInfo(m, 4)->m_pTiles.empty()) << "only base64 data is read";

    // The map node makes the four readable layers and leaves out the one without tiles.
    VeTMXTiledMap* t = tiled("mixed2.tmx", map("orthogonal", 4, 3, 32, 32, body));
    ASSERT_NE(t, nullptr);
    // Children are the layers only; the CSV layer, with no tiles, is left out.
    EXPECT_EQ(t->getChildrenCount(), 4u);
    EXPECT_EQ(t->getLayerByName("csv"), nullptr);
    VeTMXLayer* gz = t->getLayerByName("gzip");
    ASSERT_NE(gz, nullptr);
    // Cell (1, 1) is index 5, GID 2 with the flag set.
    EXPECT_EQ(gz->getTileGidAt(VePoint(1, 1)), 2u) << "flag bits are not part of the GID";
    // Column 4 is one past the last column of a 4-wide layer.
    EXPECT_EQ(gz->getTileGidAt(VePoint(4, 0)), 0u) << "outside the layer";
}

TEST_F(TMXTest, ExternalTilesetsAndTilesetsThatIncludeThemselves)
{
    dir.write("ext.tsx", "<?xml version=\"1.0\"?>\n<tileset name=\"ext\" tilewidth=\"32\" tileheight=\"32\">"
                         "<image source=\"tiles32.png\"/><tile id=\"1\"><properties>"
                         "<property name=\"solid\" value=\"1\"/></properties></tile></tileset>\n");
    // loop.tsx points at itself and a.tsx and b.tsx point at each other, so following them never
    // reaches a tileset with an image; none.tsx is never written.
    dir.write("loop.tsx", "<?xml version=\"1.0\"?>\n<tileset source=\"loop.tsx\" firstgid=\"1\"/>\n");
    dir.write("a.tsx", "<?xml version=\"1.0\"?>\n<tileset source=\"b.tsx\" firstgid=\"1\"/>\n");
    dir.write("b.tsx", "<?xml version=\"1.0\"?>\n<tileset source=\"a.tsx\" firstgid=\"1\"/>\n");
    const std::string body = "<tileset firstgid=\"5\" source=\"ext.tsx\"/>\n<tileset firstgid=\"50\" source=\"loop.tsx\"/>\n"
                             "<tileset firstgid=\"60\" source=\"a.tsx\"/>\n<tileset firstgid=\"70\" source=\"none.tsx\"/>\n" +
                             layer("l", 2, 1, {5, 6}, Encoding::Base64);
    VeTMXMapInfo* m = info("ext.tmx", map("orthogonal", 2, 1, 32, 32, body));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->getTilesets()->count(), 1u) << "only the external tileset that exists and ends is added";
    auto* t = static_cast<VeTMXTilesetInfo*>(m->getTilesets()->objectAtIndex(0));
    // The firstgid comes from the map's reference, the name from the .tsx file.
    EXPECT_EQ(t->m_uFirstGid, 5u);
    EXPECT_EQ(t->m_sName, "ext");
    EXPECT_EQ(t->m_sSourceImage, dir.file("tiles32.png"));
    // Tile id 1 in the external tileset becomes GID 5 + 1 = 6.
    EXPECT_EQ(str(static_cast<VeDictionary*>(m->getTileProperties()->objectForIntKey(6)), "solid"), "1");

    VeTMXTiledMap* tm = tiled("ext2.tmx", map("orthogonal", 2, 1, 32, 32, body));
    ASSERT_NE(tm, nullptr);
    // Both cells, GIDs 5 and 6, fall in the external tileset, so each gets a quad.
    EXPECT_EQ(tm->getLayerByName("l")->getTextureAtlas()->getTotalQuads(), 2u);
}

TEST_F(TMXTest, TilesArePlacedForEachOrientation)
{
    std::vector<std::uint32_t> gids = filled(100, 1);
    struct Case {
        const char* orientation;
        int tw, th;
        VePoint tile;
        VePoint at;
    };
    // Expected origins in a 10 x 10 map. Orthogonal: x = 32 * column, y = 32 * (9 - row), so (9,
    // 9) gives (288, 0). Isometric with 64 x 32 tiles: x = 32 * (10 + column - row - 1), y = 16 *
    // (20 - column - row - 2), so (9, 0) gives (576, 144). Hexagonal: x = 24 * column and odd
    // columns sit 16 px lower, so (1, 0) gives (24, 272).
    const Case cases[] = {
        {"orthogonal", 32, 32, VePoint(0, 0), VePoint(0, 288)},
        {"orthogonal", 32, 32, VePoint(9, 9), VePoint(288, 0)},
        {"isometric", 64, 32, VePoint(0, 0), VePoint(288, 288)},
        {"isometric", 64, 32, VePoint(9, 0), VePoint(576, 144)},
        {"hexagonal", 32, 32, VePoint(0, 0), VePoint(0, 288)},
        {"hexagonal", 32, 32, VePoint(1, 0), VePoint(24, 272)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + " " + std::to_string(c.tile.x) + "," + std::to_string(c.tile.y));
        // Each case writes its own map file.
        VeTMXTiledMap* t = tiled("o" + std::to_string(n++) + ".tmx",
                                 map(c.orientation, 10, 10, c.tw, c.th,
                                     tileset(1, c.tw, "tiles32.png") + layer("l", 10, 10, gids, Encoding::Zlib)));
        ASSERT_NE(t, nullptr);
        VeTMXLayer* l = t->getLayerByName("l");
        ASSERT_NE(l, nullptr);
        const VePoint at = l->getPositionAt(c.tile);
        EXPECT_FLOAT_EQ(at.x, c.at.x);
        EXPECT_FLOAT_EQ(at.y, c.at.y);
        // The quad of that tile starts at the same place.
        const unsigned int index = static_cast<unsigned int>(c.tile.x + c.tile.y * 10);
        EXPECT_FLOAT_EQ(quad(l, index).bl.vertices.x, c.at.x);
        EXPECT_FLOAT_EQ(quad(l, index).bl.vertices.y, c.at.y);
        // Content size is columns times tile width in every orientation, 640 for the isometric
        // cases.
        EXPECT_EQ(l->getContentSize().width, 10.0f * c.tw);
        EXPECT_EQ(t->getContentSize().height, 10.0f * c.th);
    }
}

TEST_F(TMXTest, FlagsVertexZLayersAndLookups)
{
    const std::uint32_t H = kVeTMXTileHorizontalFlag, V = kVeTMXTileVerticalFlag, D = kVeTMXTileDiagonalFlag;
    // GID 5 comes from the second tileset and the trailing 0 is an empty cell.
    const std::vector<std::uint32_t> gids = {1, 1 | H, 1 | V, 1 | H | D, 5, 0};
    const std::string body =
        tileset(1, 32, "tiles32.png") + tileset(5, 32, "tiles32.png") +
        layer("flags", 6, 1, {5, 5 | H, 5 | V, 5 | H | D, 1, 0}, Encoding::Base64) +
        layer("invisible", 6, 1, gids, Encoding::Base64, "visible=\"0\"") +
        layer("auto", 6, 1, gids, Encoding::Base64, "", "<properties><property name=\"ve_vertexz\" value=\"automatic\"/></properties>") +
        layer("fixed", 6, 1, gids, Encoding::Base64, "", "<properties><property name=\"ve_vertexz\" value=\"-5\"/></properties>") +
        layer("short", 6, 2, gids, Encoding::Base64) +
        "<objectgroup name=\"g\"/>";
    VeTMXTiledMap* t = tiled("flags.tmx", map("orthogonal", 6, 1, 32, 32, body));
    ASSERT_NE(t, nullptr);

    // Visible layers only, numbered in order; a layer with too few tiles is left out.
    VeTMXLayer* flags = t->getLayerByName("flags");
    VeTMXLayer* automatic = t->getLayerByName("auto");
    VeTMXLayer* fixed = t->getLayerByName("fixed");
    ASSERT_TRUE(flags && automatic && fixed);
    EXPECT_EQ(t->getLayerByName("invisible"), nullptr);
    EXPECT_EQ(t->getLayerByName("short"), nullptr);
    // Numbers belong to kept layers only: flags 0, auto 1, fixed 2, with the invisible layer
    // taking none.
    EXPECT_EQ(flags->getZOrder(), 0);
    EXPECT_EQ(automatic->getTag(), 1);
    EXPECT_EQ(fixed->getZOrder(), 2);
    EXPECT_NE(t->getObjectGroupByName("g"), nullptr);
    EXPECT_EQ(t->getObjectGroupByName("none"), nullptr);

    // Horizontal flip swaps u, vertical flip swaps v.
    EXPECT_LT(quad(flags, 0).tl.texCoords.u, quad(flags, 0).tr.texCoords.u);
    EXPECT_GT(quad(flags, 1).tl.texCoords.u, quad(flags, 1).tr.texCoords.u);
    EXPECT_GT(quad(flags, 2).tl.texCoords.v, quad(flags, 2).bl.texCoords.v);
    // Horizontal + diagonal: a quarter turn about the tile's centre, so the image's bottom-left
    // corner moves to the top-left of the cell (96, 32).
    EXPECT_NEAR(quad(flags, 3).bl.vertices.x, 96.0f, 1e-3);
    EXPECT_NEAR(quad(flags, 3).bl.vertices.y, 32.0f, 1e-3);
    EXPECT_NEAR(quad(flags, 3).tr.vertices.x, 128.0f, 1e-3);
    EXPECT_NEAR(quad(flags, 3).tr.vertices.y, 0.0f, 1e-3);
    // Five entries for five non-empty cells; the trailing GID 0 gets no quad.
    EXPECT_EQ(flags->getAtlasIndexArray(), (std::vector<unsigned int>{0, 1, 2, 3, 4}));
    // The layer picked the later tileset (its GID 1 is then read against that one).
    EXPECT_EQ(flags->getTileset()->m_uFirstGid, 5u);
    // The lowest GID in the flags layer is the plain 1 in cell 4.
    EXPECT_EQ(flags->getMinGID(), 1u);

    EXPECT_TRUE(automatic->isUseAutomaticVertexZ());
    EXPECT_FLOAT_EQ(quad(automatic, 0).tl.vertices.z, -1.0f) << "-(H - y) with H 1, y 0";
    // Cell 2 of the fixed layer takes its Z straight from the ve_vertexz property.
    EXPECT_FLOAT_EQ(quad(fixed, 2).tl.vertices.z, -5.0f);
    EXPECT_EQ(fixed->getVertexZValue(), -5);
    EXPECT_EQ(std::string(fixed->getProperty("ve_vertexz")->getCString()), "-5");
}

// Layer sizes no tile array can match (far beyond any count, not a number) leave their layer
// out; the sensible layer beside them is kept.
TEST_F(TMXTest, LayerSizesBeyondAnyCountLeaveTheLayerOut)
{
    // One four-tile data block, reused by every oversized layer.
    const std::string tiles = data(filled(4, 1), Encoding::Base64);
    std::string body = tileset(1, 32, "tiles32.png") + layer("fine", 2, 2, filled(4, 2), Encoding::Base64);
    // Each layer is named after its size string, so the lookup below can find it by name.
    for (const char* size : {"1e30", "-1e30", "nan", "inf", "4294967296"})
        body += std::string("<layer name=\"") + size + "\" width=\"" + size + "\" height=\"" + size + "\">" + tiles +
                "</layer>\n";
    VeTMXTiledMap* t = tiled("sizes.tmx", map("orthogonal", 2, 2, 32, 32, body));
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->getLayerByName("fine"), nullptr);
    // Cell (1, 1) of the kept 2 x 2 layer holds GID 2.
    EXPECT_EQ(t->getLayerByName("fine")->getTileGidAt(VePoint(1, 1)), 2u);
    for (const char* size : {"1e30", "-1e30", "nan", "inf", "4294967296"})
        EXPECT_EQ(t->getLayerByName(size), nullptr) << size;
}

TEST_F(TMXTest, MapsDrawTheirTilesIncludingLayersBeyondOneIndexRun)
{
    // 200 x 100 tiles of 4 px: 20000 quads, more than 16-bit indices reach in one draw.
    std::vector<std::uint32_t> gids(200 * 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) gids[static_cast<size_t>(y) * 200 + x] = y >= 90 ? 2 : (x < 100 ? 1 : 3);
    VeTMXTiledMap* t = tiled("big.tmx", map("orthogonal", 200, 100, 4, 4,
                                            tileset(1, 4, "tiles4.png") + layer("big", 200, 100, gids, Encoding::Zlib)));
    ASSERT_NE(t, nullptr);
    VeTMXLayer* big = t->getLayerByName("big");
    ASSERT_NE(big, nullptr);
    // Every cell is non-empty, so 200 * 100 quads.
    EXPECT_EQ(big->getTextureAtlas()->getTotalQuads(), 20000u);
    scene->addChild(t);
    const test::Frame frame = drawFrame();
    // Rows 90..99 (the last quads, past 16384) are the bottom 40 px, blue.
    EXPECT_TRUE(test::regionMatches(frame, {0, frame.height - 40, 800, 40}, {0, 0, 255, 255}, 0));
    // The 360 px above the blue band: the left 400 px (columns 0..99) are red, and the right half,
    // below, is green.
    EXPECT_TRUE(test::regionMatches(frame, {0, frame.height - 400, 400, 360}, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(test::regionMatches(frame, {400, frame.height - 400, 400, 360}, {0, 255, 0, 255}, 0));
    // Everything right of the map's 800 px stays the clear colour.
    EXPECT_TRUE(test::regionMatches(frame, {800, 0, frame.width - 800, frame.height}, {0, 0, 0, 255}, 0));
}

}  // namespace
}  // namespace ve
