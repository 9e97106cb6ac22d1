#pragma once
// Sources of the built-in shader programs (the common header and precision line are added when
// they compile).

namespace ve {

extern const char* const vePositionTextureColor_vert;
extern const char* const vePositionTextureColor_frag;
extern const char* const vePositionTextureColorAlphaTest_frag;
extern const char* const vePositionColor_vert;
extern const char* const vePositionColor_frag;
extern const char* const vePositionTexture_vert;
extern const char* const vePositionTexture_frag;
extern const char* const vePositionTexture_uColor_vert;
extern const char* const vePositionTexture_uColor_frag;
extern const char* const vePositionTextureA8Color_frag;
extern const char* const vePosition_uColor_vert;
extern const char* const vePosition_uColor_frag;
extern const char* const vePositionColorLengthTexture_vert;
extern const char* const vePositionColorLengthTexture_frag;
extern const char* const veControlSwitch_frag;

} // namespace ve
