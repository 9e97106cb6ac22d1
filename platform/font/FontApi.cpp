/*
 * Binds the FreeType and Fontconfig functions from their shared libraries on first use. Each
 * library is held in a function-local static, so the loading and binding run once per process; the
 * macro lists expand inside each lambda, using the names `library`, `api` and `ok` declared there.
 */
#include "platform/font/FontApi.h"

#include "platform/base/SharedLibrary.h"

namespace ve::platform {

const FreeTypeApi* freeTypeApi(std::string* error)
{
    static const BoundLibrary<FreeTypeApi> s_freetype({"libfreetype.so.6"}, [](SharedLibrary& library, FreeTypeApi& api) {
        bool ok = true;
        VE_FREETYPE_FUNCTIONS(VE_BIND_FUNCTION)
        return ok;
    });
    return s_freetype.api(error);
}

const FontconfigApi* fontconfigApi(std::string* error)
{
    static const BoundLibrary<FontconfigApi> s_fontconfig({"libfontconfig.so.1"},
                                                          [](SharedLibrary& library, FontconfigApi& api) {
                                                              bool ok = true;
                                                              VE_FONTCONFIG_FUNCTIONS(VE_BIND_FUNCTION)
                                                              return ok;
                                                          });
    return s_fontconfig.api(error);
}

}  // namespace ve::platform
