#pragma once
// Inflating zlib and gzip data held in memory or in files, and the engine's VEZ container
// (a 16-byte big-endian header before a zlib stream). Every buffer handed out belongs to
// the caller, who releases it with free(). No result ever exceeds kInflateLimit bytes.

#include <cstddef>

namespace ve {

constexpr unsigned int kInflateLimit = 16u * 1024u * 1024u;
constexpr unsigned int kInflateDefaultHint = 256u * 1024u;

// Inflates a zlib or gzip stream (the header decides) into a buffer that starts at `hint`
// bytes and doubles as needed. Returns zlib's result code; on Z_OK, *out and *outLength
// hold the result. Input that ends before its end of stream is a Z_DATA_ERROR, output
// beyond kInflateLimit a Z_MEM_ERROR.
int inflateMemoryRaw(const unsigned char* in, unsigned int inLength, unsigned char** out,
                     unsigned int* outLength, unsigned int hint);

// The inflated length, or 0 with *out null on any error.
int inflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                          unsigned int hint);
int inflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);

// Reads a whole gzip file (path used as given). The length, or -1 with *out null.
int inflateGZipFile(const char* path, unsigned char** out);

// Reads a VEZ file. The length, or -1 with *out null when the file is short, its header is
// not a supported one, or the stream does not inflate to exactly the length it announces.
int inflateVEZFile(const char* path, unsigned char** out);
// The same for a VEZ file's bytes already in memory.
int inflateVEZData(const unsigned char* data, std::size_t size, unsigned char** out);

}  // namespace ve
