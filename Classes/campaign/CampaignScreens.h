#pragma once
// Fills the slots of the campaign's screens.
void registerCampaignScreens();
