#pragma once
// Texts cut to a length in bytes without breaking a UTF-8 character: names and texts that
// arrive from the server or the tables are kept or shown only up to their screen's limit.
#include <cstddef>
#include <string>

// The longest prefix of at most maxBytes bytes that ends on a UTF-8 character boundary.
std::string cutAtCharacter(const std::string& text, std::size_t maxBytes);
