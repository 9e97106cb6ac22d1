#include "engine/render/VeRenderSupport.h"

#include "engine/core/VeDirector.h"

namespace ve {

float veContentScaleFactor()
{
    // Textures may be made before any director exists (tools, tests): scale 1 then.
    return VeDirector::hasSharedDirector() ? VeDirector::sharedDirector()->getContentScaleFactor() : 1.0f;
}

void veAddDrawCalls(unsigned int count)
{
    g_uNumberOfDraws += count;
}

} // namespace ve
