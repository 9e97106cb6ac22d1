#include "Classes/login/LoginScreens.h"

#include "Classes/core/Screens.h"
#include "Classes/login/LoginLayer.h"
#include "Classes/login/RegisterLayer.h"

void registerLoginScreens()
{
    screens::LoginLayer.set([] { return LoginLayer::create(true, ""); });
    screens::RegisterLayer.set([] { return RegisterLayer::create(nullptr, RegisterLayer::MODE_BIND); });
}
