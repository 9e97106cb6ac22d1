#include "Classes/campaign/CampaignScreens.h"

#include "Classes/campaign/SelGuankaLayer.h"
#include "Classes/core/Screens.h"

void registerCampaignScreens()
{
    screens::SelGuankaLayer.set([] { return SelGuankaLayer::create(); });
}
