/*
 * Copies size bytes into a zero-initialized buffer it owns; null bytes or size zero leave it
 * zeroed.
 */
#include "engine/ui/VeData.h"

#include <cstring>

namespace ve::extension {

VeData::VeData(const unsigned char* bytes, std::uint32_t size) : m_pBytes(std::make_unique<unsigned char[]>(size)), m_nSize(size)
{
    if (size > 0 && bytes) std::memcpy(m_pBytes.get(), bytes, size);
}

VeData::~VeData() { m_pBytes.reset(); }

} // namespace ve::extension
