#pragma once
// The engine's half of system-font text: turns an image text request into the platform
// rasterizer's style. A font named by a file (.ttf, .ttc, .otf) is read through the file
// utilities, so it is found in the search paths like any resource; any other name is a
// family that the platform looks up.

#include "platform/files/FileBytes.h"

#include <memory>
#include <string>

namespace ve {

// The bytes of the font file `name` (resolved along the search paths), read once and shared
// between names whose files hold the same bytes; null when it cannot be read.
std::shared_ptr<const platform::FileBytes> veFontFileBytes(const std::string& name);

// Makes VeImage's text initialiser draw through the platform's fonts. Idempotent.
void veInstallSystemFontRenderer();

} // namespace ve
