#pragma once
// Standard base64: decoding embedded tile and particle data, encoding store receipts.
#include <cstddef>
#include <string>

namespace ve {

// Standard alphabet with "=" padding.
std::string base64Encode(const unsigned char* in, std::size_t length);

// Decodes `in` into a new buffer of length * 3 / 4 + 1 bytes, which the caller releases with
// free(). Bytes outside the alphabet are skipped, "=" ends the text, and a trailing group
// without "=" is dropped. Returns the number of bytes decoded. A single symbol before "="
// is an error: the buffer is freed, *out set to null and 0 returned.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

}  // namespace ve
