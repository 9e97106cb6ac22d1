#pragma once
// Fills the slots of the training hall's three tabs: skill training, level-up and forgetting.
void registerTrainingScreens();
