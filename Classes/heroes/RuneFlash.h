#pragma once
// The short flash the rune forge and the rune upgrade play after a success; its frame event
// "end" tells the screen to say so. Playing it again replaces a flash still shown.
#include "engine/armature/VeArmatureAnimation.h"

namespace ve {
class VeNode;
}
namespace ve::extension {
class VeArmature;
}

class RuneFlash {
public:
    static constexpr const char* FILE = "gameui/lztx/lztx.ExportJson";
    static constexpr const char* NAME = "lztx";
    static constexpr int Z_ORDER = 100;

    // Plays the flash on `owner`, its frame events going to `handler` of `target`; false, logged,
    // when the animation is missing (the caller then tells the success at once).
    bool play(ve::VeNode* owner, ve::VeObject* target, ve::extension::SEL_FrameEventCallFunc handler);
    // Removes the flash; safe from within its own frame event.
    void remove();
    bool isShown() const { return m_pArmature != nullptr; }

private:
    ve::extension::VeArmature* m_pArmature = nullptr;
};
