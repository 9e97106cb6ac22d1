/*
 * Hashes a type name case-insensitively: each byte is upper-cased, then mixed into a 32-bit
 * multiply-then-xor hash.
 */
#include "engine/core/VeTypeInfo.h"

#include <cctype>

namespace ve {

long veTypeNameHash(const char* typeName)
{
    unsigned int h = 0;
    for (const char* p = typeName; *p; ++p)
        h = (h * 16777619u) ^ static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(*p)));
    return static_cast<long>(h);
}

} // namespace ve
