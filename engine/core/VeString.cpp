/*
 * Implements the factories and numeric conversions of the reference-counted string. Every factory
 * path goes through create, which autoreleases, while copyWithZone returns a new object that is
 * not autoreleased. A file is read whole, cut at its first NUL, and its buffer freed. Conversions
 * give 0 or false for empty text and otherwise parse the leading number.
 */
#include "engine/core/VeString.h"

#include "engine/core/VeDataVisitor.h"
#include "engine/core/VeFileUtils.h"

#include <cstdarg>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ve {

VeString* VeString::create(const std::string& str)
{
    auto* pRet = new VeString(str);
    pRet->autorelease();
    return pRet;
}

VeString* VeString::createWithFormat(const char* format, ...)
{
    VeString* pRet = VeString::create("");
    // A heap buffer of kMaxFormatLength bytes; vsnprintf always NUL-terminates inside it, so
    // longer output is truncated rather than overflowing.
    std::vector<char> buffer(kMaxFormatLength);
    va_list ap;
    va_start(ap, format);
    vsnprintf(buffer.data(), kMaxFormatLength, format, ap);
    va_end(ap);
    pRet->m_sString = buffer.data();
    return pRet;
}

VeString* VeString::createWithData(const unsigned char* pData, unsigned long nLen)
{
    if (!pData) return nullptr;
    const void* nul = std::memchr(pData, 0, nLen);
    // Example: the bytes "ab\0c" with length 4 give "ab"; with no NUL, all nLen bytes are kept.
    size_t n = nul ? static_cast<size_t>(static_cast<const unsigned char*>(nul) - pData) : nLen;
    return create(std::string(reinterpret_cast<const char*>(pData), n));
}

VeString* VeString::createWithContentsOfFile(const char* pszFileName)
{
    unsigned long size = 0;
    unsigned char* pData = VeFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &size);
    if (!pData) return nullptr;
    VeString* pRet = createWithData(pData, size);
    // The string has already copied the bytes, so the buffer can be freed before returning.
    std::free(pData);
    return pRet;
}

int VeString::intValue() const
{
    if (m_sString.empty()) return 0;
    // strtol rather than atoi: out-of-range text clamps instead of being undefined.
    long v = std::strtol(m_sString.c_str(), nullptr, 10);
    // Where long is 64 bits, "3000000000" parses to 3000000000 and clamps here to INT_MAX; where
    // long is 32 bits, strtol itself saturates at LONG_MAX.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float VeString::floatValue() const
{
    if (m_sString.empty()) return 0.0f;
    // atof yields 0 for text that does not start with a number, so "abc" reads as 0.
    return static_cast<float>(std::atof(m_sString.c_str()));
}

double VeString::doubleValue() const
{
    if (m_sString.empty()) return 0.0;
    return std::atof(m_sString.c_str());
}

bool VeString::boolValue() const
{
    if (m_sString.empty()) return false;
    // Exact match only: "False" and " 0" both count as true.
    return !(m_sString == "0" || m_sString == "false");
}

bool VeString::isEqual(const VeObject* pObject)
{
    auto* pStr = dynamic_cast<const VeString*>(pObject);
    return pStr && m_sString == pStr->m_sString;
}

VeObject* VeString::copyWithZone(VeZone*)
{
    return new VeString(m_sString);
}

void VeString::acceptVisitor(VeDataVisitor& visitor)
{
    visitor.visit(this);
}

} // namespace ve
