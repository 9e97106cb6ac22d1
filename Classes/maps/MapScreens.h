#pragma once
// Fills the slots of the exploration maps.
void registerMapScreens();
