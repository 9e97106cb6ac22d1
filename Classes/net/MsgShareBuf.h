#pragma once
// The one buffer all message traffic passes through: every request is packed into it before
// framing, and every LZ4-compressed reply body is inflated into it before dispatch. It holds
// one message at a time; a body inflated here must be fully read before the next pack.
#include <cstddef>
#include <string>
#include <vector>

class MsgShareBuf {
public:
    static constexpr unsigned short COMPRESSED_FLAG = 0x8000;
    // The message id and sequence number before each request's body.
    static constexpr int HEADER_BYTES = 4;

    static MsgShareBuf& instance();

    bool isValid() const { return !m_buffer.empty(); }
    // Whether a request body of this many bytes can be packed at all.
    bool fits(size_t payloadBytes) const
    {
        return !m_buffer.empty() && m_capacity >= HEADER_BYTES &&
               payloadBytes <= static_cast<size_t>(m_capacity - HEADER_BYTES);
    }
    bool pack(unsigned short msgId, unsigned short seq, const std::string& payload);
    const char* getBuffer() const { return m_buffer.data(); }
    int getLength() const { return m_length; }
    int getCapacity() const { return m_capacity; }
    // Inflates one raw LZ4 block. A block that does not decode into the buffer leaves the
    // length 0 and answers false; its bytes must not be dispatched.
    bool deCompressMessage(unsigned short msgId, const char* src, int srcLength);

    MsgShareBuf();
    ~MsgShareBuf();
    MsgShareBuf(const MsgShareBuf&) = delete;
    MsgShareBuf& operator=(const MsgShareBuf&) = delete;

private:
    std::vector<char> m_buffer;
    int m_capacity = 0;
    int m_length = 0;
};
