#pragma once
// Fills the slots of the training hall's three tabs: skill training, level-up and forgetting.
[[gnu::cold]] void registerTrainingScreens();
