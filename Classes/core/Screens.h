#pragma once
// The screen slots (see ScreenSlot.h): one per screen that code outside its own area creates.
// An area adds the slots of the screens others open and fills them in its registration.
// Beside them, the calls by which the game core below the screens reaches into them.
#include "Classes/core/ScreenSlot.h"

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
// The account form binding an anonymous account, which the settings screen adds over itself.
extern ScreenSlot<> RegisterLayer;
// The money bar that `GameMainScene::switchActiveLayer` adds to screens that show it.
extern ScreenSlot<> MainMenuMoney;
extern ScreenSlot<> MainMapLayer;

// A system tip by its text key, as `SysTipLayer::showTip` shows it.
extern ScreenCall<const std::string&> showSysTip;

} // namespace screens
