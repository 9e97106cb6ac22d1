#include "Classes/screens/RegisterScreens.h"

#include "Classes/common/CommonScreens.h"
#include "Classes/social/SocialScreens.h"

void registerScreens()
{
    registerCommonScreens();
    registerSocialScreens();
}
