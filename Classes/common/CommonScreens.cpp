/*
 * Fills the core's screen slots with factories for the system-tip and quit layers, and hands the
 * login and player modules handlers that send their tips to the system-tip layer.
 */
#include "Classes/common/CommonScreens.h"

#include "Classes/common/QuitLayer.h"
#include "Classes/common/SysTipLayer.h"
#include "Classes/core/Screens.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/modules/PlayerModule.h"

void registerCommonScreens()
{
    screens::SysTipLayer.set([] { return SysTipLayer::create(); });
    screens::QuitLayer.set([] { return QuitLayer::create(); });
    screens::showSysTip.set([](const std::string& key) { SysTipLayer::showTip(key); });
    screens::showSysTipText.set([](const std::string& text) { SysTipLayer::showTipText(text); });
    // A login tip with quit set goes through showTipAndQuit; any other is shown by key with
    // showTip.
    LoginModule::instance().setTipHandler([](const char* key, bool quit) {
        if (quit)
            SysTipLayer::showTipAndQuit(key);
        else
            SysTipLayer::showTip(key);
    });
    PlayerModule::instance().setTipByIdHandler([](int id) { SysTipLayer::showTipById(id); });
}
