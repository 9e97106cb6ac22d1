#pragma once
// Storage for a process-wide object that is built on first use, in place, and never destroyed:
// for objects that may still be used while the process ends, or whose teardown at exit would
// cost time for nothing (a large table set, freed row by row).
#include <new>

namespace ve::platform {

template <class T>
class NeverDestroyed {
public:
    // `build` constructs the object at the given place, so that a class with a private
    // constructor can pass a lambda from inside its own instance().
    template <class Build>
    explicit NeverDestroyed(Build build) : m_object(build(static_cast<void*>(m_storage))) {}
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T* get() const { return m_object; }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
    T* m_object;
};

}  // namespace ve::platform
