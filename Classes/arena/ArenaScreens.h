#pragma once
// Fills the slots of the arena, the trial tower and the random checkpoint screens.
[[gnu::cold]] void registerArenaScreens();
