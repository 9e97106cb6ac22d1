#pragma once
// The player's figure on a checkpoint map: the boy or the girl (by the player's sex) of the
// "walk_in_grid" armature, walking or standing, facing up, down, left or right. Left and right
// share the sideways movements; left is the mirror image.
#include "engine/render/VeSprite.h"

namespace ve::extension {
class VeArmature;
}

class ActionSprite : public ve::VeSprite {
public:
    static constexpr const char* ARMATURE_FILE = "map/walk_in_grid/walk_in_grid.ExportJson";
    static constexpr const char* ARMATURE_NAME = "walk_in_grid";
    static constexpr const char* SHADOW_FILE = "battle/shader.png";

    static constexpr int DIRECTION_NONE = 0;
    static constexpr int DIRECTION_UP = 1;
    static constexpr int DIRECTION_DOWN = 2;
    static constexpr int DIRECTION_LEFT = 3;
    static constexpr int DIRECTION_RIGHT = 4;

    // The argument is not consulted: the figure is always the player's own.
    static ActionSprite* create(int sex);
    bool init() override;

    // Faces the direction and plays its walking movement.
    void setDirection(int direction);
    // Plays the standing movement of the current direction; nothing before the first one.
    void playStand();

    int getDirection() const { return m_nDirection; }
    bool isGirl() const { return m_bGirl; }
    // Null when the figure's armature could not be made (logged); the figure is then invisible.
    ve::extension::VeArmature* getArmature() const { return m_pArmature; }

private:
    void playMovement(int direction, bool walking);

    ve::extension::VeArmature* m_pArmature = nullptr;
    bool m_bGirl = true;
    int m_nDirection = DIRECTION_NONE;
};
