#pragma once
// Fills the slots of the exploration maps.
[[gnu::cold]] void registerMapScreens();
