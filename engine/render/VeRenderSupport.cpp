#include "engine/render/VeRenderSupport.h"

#include "engine/core/VeDirector.h"

namespace ve {

float veContentScaleFactor()
{
    return 1.0f;
}

void veAddDrawCalls(unsigned int count)
{
    g_uNumberOfDraws += count;
}

} // namespace ve
