#pragma once
// The screen slots (see ScreenSlot.h): one per screen that code outside its own area creates.
// An area adds the slots of the screens others open and fills them in its registration.
#include "Classes/core/ScreenSlot.h"

namespace screens {

// The permanent overlays of the game scene above the active screen.
extern ScreenSlot<> SysTipLayer;
extern ScreenSlot<> QuitLayer;
// The first screen, and the screen the wait overlay returns to when the connection is lost.
extern ScreenSlot<> LoginLayer;
// The money bar that `GameMainScene::switchActiveLayer` adds to screens that show it.
extern ScreenSlot<> MainMenuMoney;
extern ScreenSlot<> MainMapLayer;

} // namespace screens
