#include "Classes/screens/RegisterScreens.h"

#include "Classes/common/CommonScreens.h"
#include "Classes/login/LoginScreens.h"

void registerScreens()
{
    registerCommonScreens();
    registerLoginScreens();
}
