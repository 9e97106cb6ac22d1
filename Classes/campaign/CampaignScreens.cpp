/*
 * Binds the campaign screen slots to factories for the chapter map and for a chapter's checkpoint
 * list opened at a given difficulty and section.
 */
#include "Classes/campaign/CampaignScreens.h"

#include "Classes/campaign/SelGuankaDetailLayer.h"
#include "Classes/campaign/SelGuankaLayer.h"
#include "Classes/core/Screens.h"

void registerCampaignScreens()
{
    screens::SelGuankaLayer.set([] { return SelGuankaLayer::create(); });
    screens::SelGuankaDetailLayer.set([](int chapter, int difficulty, int section) -> ve::VeLayer* {
        SelGuankaDetailLayer* list = SelGuankaDetailLayer::create(chapter);
        // A failed create answers null, and no selection is attempted.
        if (list)
            list->selectType(difficulty, section);
        return list;
    });
}
