#pragma once
// A shared library opened with dlopen when first needed and kept for the life of the program.
// The large optional libraries (SDL for windows and sound, libcurl for downloads) are reached
// this way, so a run that never uses them does not pay for loading them and the dozens of
// libraries they pull in.
#include <initializer_list>
#include <string>

namespace ve::platform {

class SharedLibrary {
public:
    // Opens the first of `names` that loads.
    explicit SharedLibrary(std::initializer_list<const char*> names);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isOpen() const { return m_handle != nullptr; }
    // Why no name loaded, or which symbol was missing.
    const std::string& error() const { return m_error; }

    // Points `function` at the library's `name`; false (and the reason kept) when it lacks it.
    template <class Fn>
    bool bind(Fn*& function, const char* name)
    {
        function = reinterpret_cast<Fn*>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    void* m_handle = nullptr;
    std::string m_error;
};

}  // namespace ve::platform
