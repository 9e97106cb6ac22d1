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

// A library with a table of its functions, bound once when it is made. `bindAll(library, api)`
// binds every member (see VE_BIND_FUNCTION) and says whether all were found.
template <class Api>
class BoundLibrary {
public:
    template <class BindAll>
    BoundLibrary(std::initializer_list<const char*> names, BindAll bindAll) : m_library(names)
    {
        m_ok = m_library.isOpen() && bindAll(m_library, m_api);
    }

    // The table, or null when the library or one of its functions is missing; `error` (when
    // given) then says which.
    const Api* api(std::string* error) const
    {
        if (!m_ok && error) *error = m_library.error();
        return m_ok ? &m_api : nullptr;
    }

private:
    SharedLibrary m_library;
    Api m_api{};
    bool m_ok = false;
};

// For an X-macro list of function names, inside a bindAll(library, api) with `bool ok = true`.
#define VE_BIND_FUNCTION(name) ok = ok && library.bind(api.name, #name);

}  // namespace ve::platform
