#include "Classes/screens/RegisterScreens.h"

#include "Classes/common/CommonScreens.h"

void registerScreens()
{
    registerCommonScreens();
}
