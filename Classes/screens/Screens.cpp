#include "Classes/screens/RegisterScreens.h"

#include "Classes/common/CommonScreens.h"
#include "Classes/maps/MapScreens.h"

void registerScreens()
{
    registerCommonScreens();
    registerMapScreens();
}
