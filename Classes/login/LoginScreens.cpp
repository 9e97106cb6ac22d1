/*
 * Fills three shared screen slots with factories, so opening a slot builds the login screen, the
 * account form in the caller's mode, or character creation.
 */
#include "Classes/login/LoginScreens.h"

#include "Classes/core/Screens.h"
#include "Classes/login/LoginLayer.h"
#include "Classes/login/RegisterLayer.h"
#include "Classes/login/SelectInfoLayer.h"

void registerLoginScreens()
{
    screens::LoginLayer.set([] { return LoginLayer::create(true, ""); });
    screens::RegisterLayer.set([](int mode) { return RegisterLayer::create(nullptr, mode); });
    screens::SelectInfoLayer.set([] { return SelectInfoLayer::create(); });
}
