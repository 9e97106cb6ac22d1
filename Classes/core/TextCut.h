#pragma once
// Texts cut to a length in bytes without breaking a character: names and texts that arrive from
// the server or the tables are kept or shown only up to their screen's limit. Characters are
// those the renderer draws (platform/font/Utf8Decode.h): a well-formed UTF-8 sequence, or any
// other byte on its own (drawn as U+FFFD), so a cut never splits what a label shows as one.
#include <cstddef>
#include <string>

// The longest prefix of at most maxBytes bytes made of whole characters.
std::string cutAtCharacter(const std::string& text, std::size_t maxBytes);
