/*
 * Switches the active corps screen: each function makes the next screen and hands it to
 * GameMainScene as the active layer. The science, shop and application screens first receive the
 * caller's corps record.
 */
#include "Classes/social/CorpsTabs.h"

#include "Classes/core/GameMainScene.h"
#include "Classes/core/Screens.h"
#include "Classes/social/CorpApplyUI.h"
#include "Classes/social/CorpMemberUI.h"
#include "Classes/social/CorpScienceUI.h"
#include "Classes/social/CorpShopUI.h"

namespace {
template <class Screen>
void openWithRecord(const PBCorpsDataWraper& data)
{
    Screen* next = Screen::create();
    // Only a screen that was created gets the record, but the switch is made either way.
    if (next)
        next->setCorpsData(data);
    GameMainScene::switchActiveLayer(next, true);
}
} // namespace

void openCorpsMembers() { GameMainScene::switchActiveLayer(CorpMemberUI::create(), true); }
void openCorpsScience(const PBCorpsDataWraper& data) { openWithRecord<CorpScienceUI>(data); }
void openCorpsShop(const PBCorpsDataWraper& data) { openWithRecord<CorpShopUI>(data); }
void openCorpsApplications(const PBCorpsDataWraper& data) { openWithRecord<CorpApplyUI>(data); }
void closeCorpsScreen() { GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true); }
