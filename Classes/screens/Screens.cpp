/*
 * Fills the screen slots by calling each area's registration function once, in a fixed order from
 * the common screens to the arena screens; every call is made unconditionally and nothing is
 * returned to the caller.
 */
#include "Classes/screens/RegisterScreens.h"

#include "Classes/arena/ArenaScreens.h"
#include "Classes/campaign/CampaignScreens.h"
#include "Classes/common/CommonScreens.h"
#include "Classes/heroes/HeroScreens.h"
#include "Classes/social/SocialScreens.h"
#include "Classes/summons/SummonScreens.h"
#include "Classes/training/TrainingScreens.h"
#include "Classes/maps/MapScreens.h"
#include "Classes/home/HomeScreens.h"
#include "Classes/login/LoginScreens.h"

void registerScreens()
{
    registerCommonScreens();
    registerSocialScreens();
    registerMapScreens();
    registerHomeScreens();
    registerLoginScreens();
    registerHeroScreens();
    registerCampaignScreens();
    registerSummonScreens();
    registerTrainingScreens();
    registerArenaScreens();
}
