#pragma once
// What the renderer asks of the director: the content scale factor and the frame's draw counter.

namespace ve {

float veContentScaleFactor();
// Adds to the director's count of GL draw calls in this frame.
void veAddDrawCalls(unsigned int count);

} // namespace ve
