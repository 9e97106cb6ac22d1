#pragma once
// Reference-counted text (a byte string) with the conversions the engine's settings use.

#include "engine/core/VeObject.h"

#include <string>

namespace ve {

class VeString : public VeObject {
public:
    VeString() = default;
    explicit VeString(const char* str) : m_sString(str ? str : "") {}
    explicit VeString(const std::string& str) : m_sString(str) {}

    static VeString* create(const std::string& str);
    // printf-style; the result is cut at kMaxFormatLength - 1 bytes.
    static VeString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Bytes up to the first NUL or the length; null when bytes is null.
    static VeString* createWithData(const unsigned char* pData, unsigned long nLen);
    // The whole file through the file utilities; null when it cannot be read.
    static VeString* createWithContentsOfFile(const char* pszFileName);

    static constexpr size_t kMaxFormatLength = 100 * 1024;

    const char* getCString() const { return m_sString.c_str(); }
    const std::string& getString() const { return m_sString; }
    unsigned int length() const { return static_cast<unsigned int>(m_sString.size()); }
    int compare(const char* other) const { return m_sString.compare(other); }

    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for an empty text, "0" and "false"; true for anything else.
    bool boolValue() const;

    bool isEqual(const VeObject* pObject) override;
    VeObject* copyWithZone(VeZone* pZone) override;
    void acceptVisitor(VeDataVisitor& visitor) override;

    std::string m_sString;
};

} // namespace ve
