/*
 * GLSL sources for the built-in programs; precision qualifiers are used only under GL_ES. Every
 * vertex shader multiplies a_position by VE_MVPMatrix, which none of them declares. Colour and
 * texture coordinates reach the fragment stage through varyings whose names must match between
 * each pair of shaders. Some sources are reused under a second name rather than repeated.
 */
#include "engine/render/VeShaders.h"

namespace ve {

const char* const vePositionTextureColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = VE_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const vePositionTextureColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D VE_Texture0;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(VE_Texture0, v_texCoord);
}
)";

// Fragments whose texture alpha is at or below VE_alpha_value are discarded. With 0.5, a texel
// alpha of 0.5 is dropped and 0.51 is kept.
const char* const vePositionTextureColorAlphaTest_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D VE_Texture0;
uniform float VE_alpha_value;
void main()
{
    vec4 texColor = texture2D(VE_Texture0, v_texCoord);
    if (texColor.a <= VE_alpha_value)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* const vePositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = VE_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const vePositionColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

const char* const vePositionTexture_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = VE_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const vePositionTexture_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec2 v_texCoord;
uniform sampler2D VE_Texture0;
void main()
{
    gl_FragColor = texture2D(VE_Texture0, v_texCoord);
}
)";

// Shares the plain textured vertex source; the tint comes from the u_color uniform in the fragment
// stage.
const char* const vePositionTexture_uColor_vert = vePositionTexture_vert;

const char* const vePositionTexture_uColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
uniform vec4 u_color;
varying vec2 v_texCoord;
uniform sampler2D VE_Texture0;
void main()
{
    gl_FragColor = texture2D(VE_Texture0, v_texCoord) * u_color;
}
)";

// Only the texel's alpha is read. The rgb comes from the vertex colour, and the alpha is the
// vertex alpha times the texel alpha.
const char* const vePositionTextureA8Color_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D VE_Texture0;
void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(VE_Texture0, v_texCoord).a);
}
)";

// Colour and point size come from uniforms, so every vertex of one draw gets the same colour.
const char* const vePosition_uColor_vert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = VE_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

const char* const vePosition_uColor_frag = vePositionColor_frag;

// The vertex colour is premultiplied by its alpha here, so the fragment stage passes it on
// unchanged inside the shape.
const char* const vePositionColorLengthTexture_vert = R"(
#ifdef GL_ES
attribute mediump vec4 a_position;
attribute mediump vec2 a_texcoord;
attribute mediump vec4 a_color;
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
attribute vec4 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;
varying vec4 v_color;
varying vec2 v_texcoord;
#endif
void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = VE_MVPMatrix * a_position;
}
)";

// step(0.0, 1.0 - length(v)) is 1 where the coordinate lies within the unit circle and 0 outside
// it. (0.6, 0.8) has length 1 and is kept; (0.8, 0.8) has length about 1.13 and gives all zero.
const char* const vePositionColorLengthTexture_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_color;
varying vec2 v_texcoord;
void main()
{
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

// Samples two textures through u_texture and u_mask rather than VE_Texture0. The output alpha is
// texture alpha times mask alpha, the rgb comes from the texture alone, and the whole is modulated
// by the vertex colour.
const char* const veControlSwitch_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    vec4 maskColor = texture2D(u_mask, v_texCoord);
    gl_FragColor = v_fragmentColor * vec4(texColor.rgb, texColor.a * maskColor.a);
}
)";

} // namespace ve
