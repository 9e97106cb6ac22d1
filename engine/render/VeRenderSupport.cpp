#include "engine/render/VeRenderSupport.h"

namespace ve {

unsigned int g_uNumberOfDraws = 0;

float veContentScaleFactor()
{
    return 1.0f;
}

void veAddDrawCalls(unsigned int count)
{
    g_uNumberOfDraws += count;
}

} // namespace ve
