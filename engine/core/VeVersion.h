#pragma once

namespace ve {

// The engine version text kept in the configuration.
const char* engineVersion();

}  // namespace ve
