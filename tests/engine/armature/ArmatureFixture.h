/*
 * writeHero encodes the sheet image, writes it with heroSheetPlist beside it under char/, then
 * writes the export built by heroExport and returns that file's path. heroExport builds the bones
 * with heroBone and the movements with heroMovement, and both take their key frames from
 * heroFrame. In every movement only the body's track varies, while arm and hand hold a single
 * frame 0. The export's config_file_path names hero0.png, the image written next to hero0.plist.
 * These helpers share no state, so each call builds fresh text.
 */
#pragma once
// A generated hero export for armature tests: a 96 x 32 sheet of three solid 32 x 32 skins
// (red body, green arm, blue hand) and an .ExportJson whose bones chain body -> arm -> hand,
// 60 points apart along x, with movements for translation, rotation, scale and events.

#include "platform/image/Image.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ve::test {

inline std::string heroSheetPlist()
{
    std::string frames;
    const char* names[] = {"body.png", "arm.png", "hand.png"};
    for (int i = 0; i < 3; ++i) {
        // Frame i starts at x = i × 32: body at 0, arm at 32 and hand at 64. These match the
        // colour cells writeHero paints.
        frames += std::string("<key>") + names[i] + "</key><dict><key>frame</key><string>{{" + std::to_string(i * 32) +
                  ",0},{32,32}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{32,32}</string></dict>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
           "<string>hero0.png</string></dict></dict></plist>\n";
}

inline std::string heroBone(const char* name, const char* parent, int x, int z, const char* skin)
{
    // Every pose field is written out at a neutral value, so only x and z differ between bones.
    return std::string("{\"name\": \"") + name + "\", \"parent\": \"" + parent + "\", \"x\": " + std::to_string(x) +
           ", \"y\": 0, \"z\": " + std::to_string(z) +
           ", \"kX\": 0, \"kY\": 0, \"cX\": 1, \"cY\": 1, \"display_data\": [{\"displayType\": 0, \"name\": \"" + skin +
           "\", \"skin_data\": [{\"x\": 0, \"y\": 0, \"cX\": 1, \"cY\": 1, \"kX\": 0, \"kY\": 0}]}]}";
}

inline std::string heroFrame(int fi, const std::string& fields = "")
{
    // The extra fields follow a comma only when there are some. For example, heroFrame(20, "\"y\":
    // 40") gives {"fi": 20, "dI": 0, "y": 40}.
    return "{\"fi\": " + std::to_string(fi) + ", \"dI\": 0" + (fields.empty() ? "" : ", " + fields) + "}";
}

// One movement with a track for the body, and a single key frame for the arm and the hand.
inline std::string heroMovement(const char* name, int duration, int to, bool loop, const std::string& bodyFrames)
{
    // drTW is set equal to dr for every movement, and the easing "twE" is fixed at 0.
    return std::string("{\"name\": \"") + name + "\", \"dr\": " + std::to_string(duration) + ", \"to\": " +
           std::to_string(to) + ", \"drTW\": " + std::to_string(duration) + ", \"lp\": " + (loop ? "true" : "false") +
           ", \"twE\": 0, \"mov_bone_data\": [{\"name\": \"body\", \"dl\": 0, \"frame_data\": [" + bodyFrames +
           "]}, {\"name\": \"arm\", \"dl\": 0, \"frame_data\": [" + heroFrame(0) +
           "]}, {\"name\": \"hand\", \"dl\": 0, \"frame_data\": [" + heroFrame(0) + "]}]}";
}

inline std::string heroExport()
{
    const std::string bones = heroBone("body", "", 0, 0, "body.png") + ", " + heroBone("arm", "body", 60, 1, "arm.png") +
                              ", " + heroBone("hand", "arm", 60, 2, "hand.png");
    // The body moves up 40 in "move", and turns or doubles its scale by frame 10 and holds it to
    // 20 in "turn" and "grow". "attack" has a "to" of 6 and a "hit" event at frame 5. "stand" and
    // "idle" loop.
    const std::string movements =
        heroMovement("stand", 2, 0, true, heroFrame(0)) + ", " +
        heroMovement("move", 21, 0, false, heroFrame(0, "\"y\": 0") + ", " + heroFrame(20, "\"y\": 40")) + ", " +
        heroMovement("turn", 21, 0, false,
                     heroFrame(0) + ", " + heroFrame(10, "\"kX\": -1.5707964, \"kY\": 1.5707964") + ", " +
                         heroFrame(20, "\"kX\": -1.5707964, \"kY\": 1.5707964")) +
        ", " +
        heroMovement("grow", 21, 0, false, heroFrame(0) + ", " + heroFrame(10, "\"cX\": 2, \"cY\": 2") + ", " +
                                               heroFrame(20, "\"cX\": 2, \"cY\": 2")) +
        ", " +
        heroMovement("attack", 30, 6, false,
                     heroFrame(0) + ", " + heroFrame(5, "\"evt\": \"hit\"") + ", " + heroFrame(29)) +
        ", " + heroMovement("idle", 30, 0, true, heroFrame(0) + ", " + heroFrame(29, "\"y\": 5"));
    // content_scale 1.0 leaves positions as written. Only the arm texture carries a contour, one
    // triangle around its centred pivot.
    return "{\"content_scale\": 1.0, \"armature_data\": [{\"name\": \"hero\", \"version\": 1.1, \"bone_data\": [" +
           bones + "]}], \"animation_data\": [{\"name\": \"hero\", \"mov_data\": [" + movements +
           "]}], \"texture_data\": [{\"name\": \"body\", \"width\": 32, \"height\": 32, \"pX\": 0.5, \"pY\": 0.5},"
           " {\"name\": \"arm\", \"width\": 32, \"height\": 32, \"pX\": 0.5, \"pY\": 0.5, \"contour_data\": [{\"vertex\":"
           " [{\"x\": -16, \"y\": -16}, {\"x\": 16, \"y\": -16}, {\"x\": 16, \"y\": 16}]}]},"
           " {\"name\": \"hand\", \"width\": 32, \"height\": 32, \"pX\": 0.5, \"pY\": 0.5}],"
           " \"config_file_path\": [\"hero0.png\"]}";
}

// Writes char/hero.ExportJson with its sheet under dir; returns the export's path.
inline std::string writeHero(const TempDir& dir)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 96; ++x) {
            // Columns 0–31 are red, 32–63 green and 64–95 blue, all opaque. The pixels are written
            // row by row, 96 per row.
            const int cell = x / 32;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(cell == 0 ? 255 : 0),
                                     static_cast<std::uint8_t>(cell == 1 ? 255 : 0),
                                     static_cast<std::uint8_t>(cell == 2 ? 255 : 0), 255});
        }
    }
    std::vector<std::uint8_t> png;
    std::string error;
    // EXPECT, since gtest's ASSERT macros can only be used in functions returning void.
    EXPECT_TRUE(platform::encodePng(rgba.data(), 96, 32, png, error)) << error;
    dir.write("char/hero0.png", png);
    dir.write("char/hero0.plist", heroSheetPlist());
    return dir.write("char/hero.ExportJson", heroExport());
}

} // namespace ve::test
