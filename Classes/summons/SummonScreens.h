#pragma once
// Fills the slot of the summon entry, which the main map and the task screen open.
[[gnu::cold]] void registerSummonScreens();
