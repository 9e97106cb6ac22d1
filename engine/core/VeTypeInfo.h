#pragma once
// Classes that can name their own type with a number: a 32-bit hash of the class's mangled
// type name, upper-cased, computed once per class.

namespace ve {

class TypeInfo {
public:
    virtual ~TypeInfo() = default;
    virtual long getClassTypeInfo() = 0;
};

// h = h * 16777619 XOR upper-cased byte, from 0.
long veTypeNameHash(const char* typeName);

} // namespace ve
