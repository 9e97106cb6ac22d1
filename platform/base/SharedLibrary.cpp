/*
 * Opens the first listed name that dlopen accepts and looks up symbols in it, gathering failures
 * in one error text: each failed name adds its dlerror reason, separated by semicolons, and a
 * missing symbol replaces the text.
 */
#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

namespace ve::platform {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        // Never closed: these libraries keep threads and exit handlers of their own.
        m_handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (m_handle) {
            // A name that loads drops the reasons earlier names failed.
            m_error.clear();
            return;
        }
        const char* reason = dlerror();
        if (!m_error.empty()) m_error += "; ";
        m_error += reason ? reason : std::string("cannot load ") + name;
    }
}

void* SharedLibrary::symbol(const char* name)
{
    if (!m_handle) return nullptr;
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address) m_error = std::string("missing ") + name;
    return address;
}

}  // namespace ve::platform
