#pragma once
// Fills every screen slot with the screen of its area. The program and the scripted runs call
// it once before the game scene is made. It and every area's part are marked cold, which
// gathers these run-once functions in one place of the program instead of touching a page of
// code in each area's library before the first frame.
[[gnu::cold]] void registerScreens();
