/*
 * Owns FileBytes' malloc'd block. allocate always reserves one byte past the size and zeroes it,
 * shrinkTo moves that zero down, and release hands the block out.
 */
#include "platform/files/FileBytes.h"

#include <cstring>

namespace ve::platform {

FileBytes FileBytes::copyOf(const void* data, std::size_t size)
{
    FileBytes bytes;
    // A failed allocation leaves the result empty; the size check skips memcpy for zero bytes.
    if (bytes.allocate(size) && size > 0) std::memcpy(bytes.data(), data, size);
    return bytes;
}

bool FileBytes::allocate(std::size_t size)
{
    m_data.reset(static_cast<std::uint8_t*>(std::malloc(size + 1)));
    m_size = m_data ? size : 0;
    if (m_data) m_data.get()[size] = 0;
    return m_data != nullptr;
}

void FileBytes::shrinkTo(std::size_t size)
{
    if (size >= m_size) return;
    m_size = size;
    m_data.get()[size] = 0;
}

std::uint8_t* FileBytes::release()
{
    m_size = 0;
    return m_data.release();
}

}  // namespace ve::platform
