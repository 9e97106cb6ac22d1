#pragma once
// A reference-counted private copy of a block of bytes.

#include "engine/core/VeObject.h"

#include <cstdint>
#include <memory>

namespace ve::extension {

class VeData : public VeObject {
public:
    VeData(const unsigned char* bytes, std::uint32_t size);
    ~VeData() override;

    unsigned char* getBytes() const { return m_pBytes.get(); }
    std::uint32_t getSize() const { return m_nSize; }

private:
    std::unique_ptr<unsigned char[]> m_pBytes;
    std::uint32_t m_nSize = 0;
};

} // namespace ve::extension
