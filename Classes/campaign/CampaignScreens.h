#pragma once
// Fills the slots of the campaign's screens.
[[gnu::cold]] void registerCampaignScreens();
