#include "Classes/screens/RegisterScreens.h"

#include "Classes/common/CommonScreens.h"
#include "Classes/home/HomeScreens.h"

void registerScreens()
{
    registerCommonScreens();
    registerHomeScreens();
}
