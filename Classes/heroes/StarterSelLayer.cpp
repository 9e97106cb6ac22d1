/*
 * Fits the shared hero-group picker to starters. The constructor hands over the starter layout,
 * root name, slot range and cell mode, and the per-array maximum comes from the master row's DEP.
 * Confirmation adds one rule on top of the shared flow: the handling of an emptied active array.
 */
#include "Classes/heroes/StarterSelLayer.h"

#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/heroes/HeroBagElement.h"
#include "Classes/heroes/ServantSlots.h"
#include "cscommon/table/MasterTable.h"
#include "cscommon/table/UITextTableUtil.h"

StarterSelLayer* StarterSelLayer::create() { return createNode<StarterSelLayer>(); }

StarterSelLayer::StarterSelLayer()
    : HeroGroupSelLayer({LAYOUT_FILE, ROOT_NAME, "starter", TeamGroupEdit::STARTER_FIRST, TeamGroupEdit::STARTER_SLOTS,
                         true, 0.75f, HeroBagElement::MODE_STARTER})
{
}

int StarterSelLayer::maximumOf(const MasterElement& master) const { return master.DEP; }

std::string StarterSelLayer::fullKey(int maximum) const { return starterFullKey(maximum); }

StarterSelLayer::Confirm StarterSelLayer::checkConfirm()
{
    // Any hero placed, or an array other than the active one, is sent as it stands; only an empty
    // active array goes on to the checks below.
    if (!getGroup().allEmpty() || getArrayIndex() != LogicPlayer::instance().getBattleArrayActive())
        return Confirm::SEND;
    // With no hero to put in, a refusal would shut the player in: the picker closes unsaved.
    if (!ownsAnyHero()) {
        GAME_LOG("the active team is empty and no hero could fill it; closed without saving");
        return Confirm::LEAVE_UNSAVED;
    }
    // The refusal text keeps the picker open so the player can place a hero.
    showRefusal(UITextTableUtil::instance()->getText("kong_bian_dui_bu_ke_she_zhi_wei_mo_ren_bian_dui"));
    return Confirm::REFUSE;
}

// Each cell gets a back pointer to this layer.
void StarterSelLayer::adoptCell(HeroBagElement* cell) { cell->setStarterLayer(this); }
