#pragma once
// FreeType and fontconfig, loaded on first use (see SharedLibrary): the first screen draws no
// system-font text, so the program's start does not pay for mapping them. Callers reach each
// function through its table under its own name: `fonts->FcInit()`.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <string>

#define VE_FREETYPE_FUNCTIONS(X)                                                                   \
    X(FT_Init_FreeType) X(FT_Done_FreeType) X(FT_New_Face) X(FT_New_Memory_Face) X(FT_Done_Face) \
    X(FT_Set_Pixel_Sizes) X(FT_Select_Size) X(FT_Get_Char_Index) X(FT_Load_Glyph) \
    X(FT_Get_Advance)

#define VE_FONTCONFIG_FUNCTIONS(X)                                                                  \
    X(FcInit) X(FcFini) X(FcPatternCreate) X(FcPatternDestroy) X(FcPatternAddString)               \
    X(FcPatternGetString) X(FcPatternGetInteger) X(FcPatternGetCharSet) X(FcCharSetHasChar)         \
    X(FcCharSetFirstPage) X(FcCharSetNextPage)                                                      \
    X(FcConfigSubstitute) X(FcDefaultSubstitute) X(FcFontMatch) X(FcFontSort) X(FcFontSetDestroy)

namespace ve::platform {

#define VE_API_MEMBER(name) decltype(&::name) name = nullptr;
struct FreeTypeApi {
    VE_FREETYPE_FUNCTIONS(VE_API_MEMBER)
};
struct FontconfigApi {
    VE_FONTCONFIG_FUNCTIONS(VE_API_MEMBER)
};
#undef VE_API_MEMBER

// The tables, or null when the library cannot be loaded; `error` (when given) then says why.
const FreeTypeApi* freeTypeApi(std::string* error = nullptr);
const FontconfigApi* fontconfigApi(std::string* error = nullptr);

}  // namespace ve::platform
