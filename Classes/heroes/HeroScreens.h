#pragma once
// The hero area's screens: its registration, and the slots of the battle-array pickers the
// formation screen opens (each takes the array index).
#include "Classes/core/ScreenSlot.h"

namespace screens {
extern ScreenSlot<int> StarterSelLayer;
extern ScreenSlot<int> AlterSelLayer;
extern ScreenSlot<int> StoneSelLayer;
} // namespace screens

// Fills the slots of the formation screen and its pickers, the rune screens, the diamond shop and
// the coin and stamina tips.
[[gnu::cold]] void registerHeroScreens();
