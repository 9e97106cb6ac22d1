#pragma once
// Fills the slots of the home screens: the main map and the money bar.
[[gnu::cold]] void registerHomeScreens();
