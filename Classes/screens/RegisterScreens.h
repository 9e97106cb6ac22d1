#pragma once
// Fills every screen slot with the screen of its area. The program and the scripted runs call
// it once before the game scene is made.
void registerScreens();
