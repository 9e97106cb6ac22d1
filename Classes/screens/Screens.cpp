#include "Classes/screens/RegisterScreens.h"

#include "Classes/common/OverlayLayers.h"

void registerScreens()
{
    registerCommonScreens();
}
