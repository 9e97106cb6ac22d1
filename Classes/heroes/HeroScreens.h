#pragma once
// The hero area's screens: its registration, and the slots of the battle-array pickers the
// formation screen opens (each takes the array index), filled when the pickers exist.
#include "Classes/core/ScreenSlot.h"

namespace screens {
extern ScreenSlot<int> StarterSelLayer;
extern ScreenSlot<int> AlterSelLayer;
extern ScreenSlot<int> StoneSelLayer;
} // namespace screens

// Fills the slots of the formation screen, the diamond shop and the coin and stamina tips.
void registerHeroScreens();
