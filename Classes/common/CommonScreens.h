#pragma once
// Fills the slots of the layers this folder holds (the system-tip and quit overlays) and wires
// the tips of the game core (its modules and the wait overlay) to the system-tip layer.
[[gnu::cold]] void registerCommonScreens();
