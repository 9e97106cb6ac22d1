#pragma once
// The screen slots (see ScreenSlot.h): one per screen that code outside its own area creates.
// An area adds the slots of the screens others open and fills them in its registration.
// Beside them, the calls by which the game core below the screens reaches into them.
#include "Classes/core/ScreenSlot.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

// Logs that a call nobody filled was made, naming it.
void logUnfilledScreenCall(const char* name);

// A call from the game core into the screens, filled like a slot; unfilled, it only logs.
template <class... Args>
class ScreenCall : public ScreenSlotBase {
public:
    using Function = std::function<void(Args...)>;

    using ScreenSlotBase::ScreenSlotBase;

    void set(Function call) { m_call = std::move(call); }
    void reset() override { m_call = nullptr; }
    bool isSet() const override { return static_cast<bool>(m_call); }

    void operator()(Args... args) const
    {
        if (m_call)
            m_call(args...);
        else
            logUnfilledScreenCall(name());
    }

private:
    Function m_call;
};

namespace screens {

// The permanent overlays of the game scene above the active screen.
extern ScreenSlot<> SysTipLayer;
extern ScreenSlot<> QuitLayer;
// The first screen, and the screen the wait overlay returns to when the connection is lost.
extern ScreenSlot<> LoginLayer;
// The money bar that `GameMainScene::switchActiveLayer` adds to screens that show it.
extern ScreenSlot<> MainMenuMoney;
extern ScreenSlot<> MainMapLayer;
// Character creation, where a reconnect takes a player who has not made a character yet.
extern ScreenSlot<> SelectInfoLayer;
// The social screens: the chat panel the main menu pops up (open), the friends screen, and the corps
// screen of a player in no corps (CorpsBgUI) or in one (CorpMemberUI).
extern ScreenSlot<> TalkLayer;
extern ScreenSlot<> FriendListUILayer;
extern ScreenSlot<> CorpsBgUI;
extern ScreenSlot<> CorpMemberUI;
// A checkpoint map: context, map id (map.csv), mask of beaten monsters, monster to start at
// (-1: the map's start cell), then what the back button and a cleared map call with the map.
using MapCallback = std::function<void(ve::VeNode*)>;
extern ScreenSlot<int, unsigned, std::uint16_t, int, MapCallback, MapCallback> TmxMapLayer;
// The stamina purchase dialog.
extern ScreenSlot<> BuyPhysicalTipLayer;

// The screens the home screens open (the main map's buildings, the main menu, the task
// screen's go targets, the money bar's shops, the settings' binding form), beyond the social
// screens, the maps and the stamina purchase above.
extern ScreenSlot<> SelGuankaLayer;
// A chapter's checkpoint list with a type (1, 2, 3) and a section (0 = none) selected.
extern ScreenSlot<int, int, int> SelGuankaDetailLayer;
extern ScreenSlot<> PrepareArenaLayerNew;
// The summon entry with summon type 1..3 chosen.
extern ScreenSlot<int> YingLingDianTypeLayerNew;
extern ScreenSlot<> TrialSelTowerLayerNew;
extern ScreenSlot<int> TrialSelTowerLayerNewWithTowerId;
extern ScreenSlot<> HeroSkillTrain;
extern ScreenSlot<> ForgetSkillUILayer;
extern ScreenSlot<> RuneCompoundUILayer;
extern ScreenSlot<> RunePromotionUILayer;
extern ScreenSlot<> ServantUpLevelUILayer;
extern ScreenSlot<> RandomCheckPointLayer;
extern ScreenSlot<> TeamSelLayer;
extern ScreenSlot<> BuyDiamondLayer;
extern ScreenSlot<> BuyCoinTipLayer;
// The account form in mode 1 (register) or 2 (bind the anonymous account), without a login
// screen behind it.
extern ScreenSlot<int> RegisterLayer;

// A system tip by its text key, as `SysTipLayer::showTip` shows it.
extern ScreenCall<const std::string&> showSysTip;
// A system tip of a text already made, as `SysTipLayer::showTipText` shows it.
extern ScreenCall<const std::string&> showSysTipText;

} // namespace screens
