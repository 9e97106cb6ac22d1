#pragma once
// The parts of a scene file's nodes that the interlude and character creation use, found by
// node tag and component: the armature figure, the touch group of a layout, the sound. Scene
// files are data: a part that is missing is logged and given as null.
#include <string>

namespace ve {
class VeNode;
namespace ui {
class TouchGroup;
}
namespace extension {
class VeArmature;
class VeComAudio;
} // namespace extension
} // namespace ve

class SceneParts {
public:
    // The scene of a file; null (logged) when it cannot be read.
    static ve::VeNode* load(const std::string& file);
    static ve::extension::VeArmature* figure(ve::VeNode* scene, int tag);
    static ve::ui::TouchGroup* dialogue(ve::VeNode* scene, int tag);
    static ve::extension::VeComAudio* voice(ve::VeNode* scene, int tag);
    // Plays a movement once, with the export's own durations and easing.
    static void playOnce(ve::extension::VeArmature* figure, const char* movement);
    // Plays a movement with the export's own loop setting.
    static void play(ve::extension::VeArmature* figure, const char* movement);
};
