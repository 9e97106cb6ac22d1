#pragma once
// Names of further files found inside data files (exports, scenes) may arrive with a resource
// update, so they must stay below the resource folders.

#include <string>

namespace ve {

// False for an empty or absolute name, a ".." segment or a backslash.
bool isConfinedResourceName(const std::string& name);

} // namespace ve
