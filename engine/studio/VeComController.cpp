/*
 * Registers VeComController with the object factory under its own name.
 */
#include "engine/studio/VeComController.h"

#include "engine/ui/ObjectFactory.h"

namespace ve::extension {

VE_UI_REGISTER_CLASS(VeComController, "VeComController")

} // namespace ve::extension
