/*
 * pack writes a 4-byte little-endian header (id, then sequence) followed by the body.
 * deCompressMessage inflates one LZ4 block into the same storage, replacing whatever was packed
 * before.
 */
#include "Classes/net/MsgShareBuf.h"

#include "platform/base/VeAssert.h"

#include <cstring>
#include <lz4.h>

namespace {
// Replies are compressed in blocks of at most 2048 bytes; the buffer covers the bound of
// such a block plus the block itself.
constexpr int kBlockSize = 2048;
} // namespace

MsgShareBuf& MsgShareBuf::instance()
{
    static MsgShareBuf s_instance;
    return s_instance;
}

// The capacity is LZ4's worst-case size for one 2048-byte block plus the block itself, fixed for
// the buffer's lifetime.
MsgShareBuf::MsgShareBuf()
    : m_capacity(LZ4_compressBound(kBlockSize) + kBlockSize)
{
    m_buffer.assign(m_capacity, 0);
}

MsgShareBuf::~MsgShareBuf()
{
    m_length = 0;
    m_capacity = 0;
}

bool MsgShareBuf::pack(unsigned short msgId, unsigned short seq, const std::string& payload)
{
    // The length is reset first, so a refused pack never leaves an earlier message looking ready
    // to send.
    m_length = 0;
    if (!fits(payload.size()))
        return false;
    m_buffer[0] = static_cast<char>(msgId & 0xFF);
    m_buffer[1] = static_cast<char>(msgId >> 8);
    m_buffer[2] = static_cast<char>(seq & 0xFF);
    m_buffer[3] = static_cast<char>(seq >> 8);
    if (!payload.empty())
        std::memcpy(m_buffer.data() + HEADER_BYTES, payload.data(), payload.size());
    m_length = static_cast<int>(payload.size()) + HEADER_BYTES;
    return true;
}

bool MsgShareBuf::deCompressMessage(unsigned short msgId, const char* src, int srcLength)
{
    VE_ASSERT((msgId & COMPRESSED_FLAG) != 0, "deCompressMessage: message id lacks the compression bit");
    m_length = 0;
    if (m_buffer.empty() || src == nullptr || srcLength <= 0)
        return false;
    // LZ4_decompress_safe returns a negative count on malformed input or when the output would
    // exceed the capacity, and never writes past it.
    int n = LZ4_decompress_safe(src, m_buffer.data(), srcLength, m_capacity);
    if (n < 0)
        return false;
    m_length = n;
    return true;
}
