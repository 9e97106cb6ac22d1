#pragma once
// Decoder for standard base64 text (embedded tile and particle data).

namespace ve {

// Decodes `in` into a new buffer of length * 3 / 4 + 1 bytes, which the caller releases with
// free(). Bytes outside the alphabet are skipped, "=" ends the text, and a trailing group
// without "=" is dropped. Returns the number of bytes decoded. A single symbol before "="
// is an error: the buffer is freed, *out set to null and 0 returned.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

}  // namespace ve
