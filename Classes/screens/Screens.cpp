#include "Classes/screens/RegisterScreens.h"

#include "Classes/campaign/CampaignScreens.h"
#include "Classes/common/CommonScreens.h"
#include "Classes/heroes/HeroScreens.h"

void registerScreens()
{
    registerCommonScreens();
    registerHeroScreens();
    registerCampaignScreens();
}
