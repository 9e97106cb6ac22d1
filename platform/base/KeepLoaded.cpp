/*
 * Finds the shared objects mapped since an earlier snapshot and pins them: loadedObjects collects
 * the names from the loader's list of mapped objects, and keepLoadedSince reopens each new one
 * without loading it, marks it never to be unloaded, then drops the extra reference.
 */
#include "platform/base/KeepLoaded.h"

#include <dlfcn.h>
#include <link.h>

namespace ve::platform {

std::set<std::string> loadedObjects()
{
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The main program comes with an empty name and is skipped.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

void keepLoadedSince(const std::set<std::string>& before)
{
    for (const std::string& name : loadedObjects()) {
        if (before.count(name)) continue;
        if (void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
    }
}

}  // namespace ve::platform
