/*
 * Registers the creators of the training hall's three screens, setting each screen slot to a
 * lambda that creates its layer when asked.
 */
#include "Classes/training/TrainingScreens.h"

#include "Classes/core/Screens.h"
#include "Classes/training/ForgetSkillUILayer.h"
#include "Classes/training/HeroSkillTrain.h"
#include "Classes/training/ServantUpLevelUILayer.h"

void registerTrainingScreens()
{
    screens::HeroSkillTrain.set([] { return HeroSkillTrain::create(); });
    screens::ForgetSkillUILayer.set([] { return ForgetSkillUILayer::create(); });
    screens::ServantUpLevelUILayer.set([] { return ServantUpLevelUILayer::create(); });
}
