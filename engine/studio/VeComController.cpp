#include "engine/studio/VeComController.h"

#include "engine/ui/ObjectFactory.h"

namespace ve::extension {

VE_UI_REGISTER_CLASS(VeComController, "VeComController")

VeObject* VeComController::newInstance()
{
    auto* controller = new VeComController();
    if (!controller->init()) {
        controller->release();
        return nullptr;
    }
    return controller->autorelease();
}

} // namespace ve::extension
