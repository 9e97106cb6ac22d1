/*
 * Keeps the single application instance in a static pointer set by the constructor and cleared by
 * the destructor. run() launches the application and then blocks in the installed main loop.
 */
#include "engine/core/VeApplication.h"

#include "platform/base/VeAssert.h"

namespace ve {

VeApplication* VeApplication::sm_pSharedApplication = nullptr;

VeApplication::VeApplication()
{
    VE_ASSERT(!sm_pSharedApplication, "only one application object may exist");
    sm_pSharedApplication = this;
}

VeApplication::~VeApplication()
{
    VE_ASSERT(this == sm_pSharedApplication, "the application object is not the shared one");
    sm_pSharedApplication = nullptr;
}

VeApplication* VeApplication::sharedApplication() { return sm_pSharedApplication; }

int VeApplication::run()
{
    if (!applicationDidFinishLaunching())
        return 1;
    // With no loop installed, run returns 0 right after launching succeeds.
    if (m_mainLoop)
        m_mainLoop();
    return 0;
}

} // namespace ve
