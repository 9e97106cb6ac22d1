#pragma once
// The engine's half of system-font text: turns an image text request into the platform
// rasterizer's style. A font named by a file (.ttf, .ttc, .otf) is read through the file
// utilities, so it is found in the search paths like any resource; any other name is a
// family that the platform looks up.

namespace ve {

// Makes VeImage's text initialiser draw through the platform's fonts. Idempotent.
void veInstallSystemFontRenderer();

} // namespace ve
