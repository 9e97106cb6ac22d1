#pragma once
// dynamic_cast for paths that ask it thousands of times a frame or a layout read. A full cast
// walks the class hierarchy and, with this toolchain, compares the mangled names of the classes
// it passes. Its answer depends only on the object's dynamic type and on which subobject the
// pointer designates, so it is kept per thread in a small table under those two.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace ve::platform {

template <class To, class From>
To* cachedCast(From* object)
{
    static_assert(std::is_polymorphic<From>::value, "a cast by dynamic type needs a polymorphic class");
    static_assert(!std::is_const<From>::value && !std::is_volatile<From>::value, "for plain pointers");
    if (!object) return nullptr;
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    constexpr std::size_t kEntries = 64;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t source = 0;  // the pointer's offset within its most derived object
        std::ptrdiff_t target = 0;  // the result's, or kNone
    };
    thread_local Entry table[kEntries];

    const std::type_info* type = &typeid(*object);
    char* top = static_cast<char*>(dynamic_cast<void*>(object));
    const std::ptrdiff_t source = reinterpret_cast<char*>(object) - top;
    Entry& entry = table[(reinterpret_cast<std::uintptr_t>(type) / 16 + static_cast<std::uintptr_t>(source)) % kEntries];
    if (entry.type == type && entry.source == source)
        return entry.target == kNone ? nullptr : reinterpret_cast<To*>(top + entry.target);
    To* cast = dynamic_cast<To*>(object);
    entry = {type, source, cast ? reinterpret_cast<char*>(cast) - top : kNone};
    return cast;
}

} // namespace ve::platform
