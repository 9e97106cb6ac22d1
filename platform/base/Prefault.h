#pragma once
// Asking the system for the pages of a block about to be written, in one call instead of one
// page fault per page: filling a large block of fresh memory otherwise stops at every page.
#include <cstddef>

namespace ve::platform {

// Makes the pages holding [data, data + bytes) present and writable. A hint only: blocks below
// two pages are left alone, and a system without the call changes nothing.
void prefaultForWriting(void* data, std::size_t bytes);

}  // namespace ve::platform
