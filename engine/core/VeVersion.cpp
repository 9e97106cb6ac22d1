/*
 * Returns the engine's version text as a string literal with static lifetime.
 */
#include "engine/core/VeVersion.h"

namespace ve {

const char* engineVersion() { return "2.2.3"; }

}  // namespace ve
