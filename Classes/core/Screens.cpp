/*
 * Defines each named screen slot and core-to-screen call as a global whose ScreenSlotBase
 * constructor appends it to one shared list during static initialization, so all() can walk the
 * whole set. The file also holds the log line for a call nobody filled, and a plain layer labelled
 * with a screen's name.
 */
#include "Classes/core/Screens.h"

#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/layers/VeLayer.h"

ScreenSlotBase::ScreenSlotBase(const char* name) : m_name(name)
{
    // The list is a function-local static, built on its first use, so slots in any translation
    // unit can register during static initialization without depending on the order in which
    // globals are constructed. all() hands out a const view, hence the cast.
    const_cast<std::vector<ScreenSlotBase*>&>(all()).push_back(this);
}

const std::vector<ScreenSlotBase*>& ScreenSlotBase::all()
{
    static std::vector<ScreenSlotBase*> slots;
    return slots;
}

void logUnfilledScreenCall(const char* name) { GAME_LOG("%s: no screen has taken this call", name); }

ve::VeLayer* createPlaceholderLayer(const std::string& screenName)
{
    ve::VeLayer* layer = ve::VeLayer::create();
    // Null when the engine cannot make the layer; a label that fails to create only leaves the
    // layer without text.
    if (!layer)
        return nullptr;
    layer->addChild(ve::VeLayerColor::create(ve::_veColor4B{20, 24, 36, 255}));
    if (ve::VeLabelTTF* label = ve::VeLabelTTF::createWithFont((screenName + " (not built yet)").c_str(),
                                                                "DejaVu Sans", 36)) {
        label->setPosition(ve::VePoint(512, 307));
        layer->addChild(label, 1);
    }
    return layer;
}

namespace screens {

ScreenSlot<> SysTipLayer("SysTipLayer");
ScreenSlot<> QuitLayer("QuitLayer");
ScreenSlot<> LoginLayer("LoginLayer");
ScreenSlot<> MainMenuMoney("MainMenuMoney");
ScreenSlot<> MainMapLayer("MainMapLayer");
ScreenSlot<> SelectInfoLayer("SelectInfoLayer");
ScreenSlot<> TalkLayer("TalkLayer");
ScreenSlot<> FriendListUILayer("FriendListUILayer");
ScreenSlot<> CorpsBgUI("CorpsBgUI");
ScreenSlot<> CorpMemberUI("CorpMemberUI");
// The arguments in order are context, map id, beaten-monster mask and start monster, then the back
// and cleared callbacks.
ScreenSlot<int, unsigned, std::uint16_t, int, MapCallback, MapCallback> TmxMapLayer("TmxMapLayer");
ScreenSlot<> BuyPhysicalTipLayer("BuyPhysicalTipLayer");

ScreenSlot<> SelGuankaLayer("SelGuankaLayer");
ScreenSlot<int, int, int> SelGuankaDetailLayer("SelGuankaDetailLayer");
ScreenSlot<> PrepareArenaLayerNew("PrepareArenaLayerNew");
ScreenSlot<int> YingLingDianTypeLayerNew("YingLingDianTypeLayerNew");
ScreenSlot<> TrialSelTowerLayerNew("TrialSelTowerLayerNew");
ScreenSlot<int> TrialSelTowerLayerNewWithTowerId("TrialSelTowerLayerNew (tower)");
ScreenSlot<> HeroSkillTrain("HeroSkillTrain");
ScreenSlot<> ForgetSkillUILayer("ForgetSkillUILayer");
ScreenSlot<> RuneCompoundUILayer("RuneCompoundUILayer");
ScreenSlot<> RunePromotionUILayer("RunePromotionUILayer");
ScreenSlot<> ServantUpLevelUILayer("ServantUpLevelUILayer");
ScreenSlot<> RandomCheckPointLayer("RandomCheckPointLayer");
ScreenSlot<> TeamSelLayer("TeamSelLayer");
ScreenSlot<> BuyDiamondLayer("BuyDiamondLayer");
ScreenSlot<> BuyCoinTipLayer("BuyCoinTipLayer");
ScreenSlot<int> RegisterLayer("RegisterLayer");

ScreenCall<const std::string&> showSysTip("showSysTip");
ScreenCall<const std::string&> showSysTipText("showSysTipText");

} // namespace screens
