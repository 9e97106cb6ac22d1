#pragma once
// Vertex and blend types shared by sprites, texture atlases, atlas nodes, labels and particles.

#include <GLES2/gl2.h>

namespace ve {

struct _veColor4B {
    GLubyte r, g, b, a;
};

struct _veColor4F {
    GLfloat r, g, b, a;
};

struct _veVertex3F {
    GLfloat x, y, z;
};

struct _veTex2F {
    GLfloat u, v;
};

// One vertex: position, colour, texture coordinates; 24 bytes.
struct _veV3F_C4B_T2F {
    _veVertex3F vertices;
    _veColor4B colors;
    _veTex2F texCoords;
};

// Vertices in the order top-left, bottom-left, top-right, bottom-right; 96 bytes.
struct _veV3F_C4B_T2F_Quad {
    _veV3F_C4B_T2F tl;
    _veV3F_C4B_T2F bl;
    _veV3F_C4B_T2F tr;
    _veV3F_C4B_T2F br;
};

static_assert(sizeof(_veV3F_C4B_T2F) == 24, "vertex layout is shared with GL");
static_assert(sizeof(_veV3F_C4B_T2F_Quad) == 96, "quad layout is shared with GL");

struct _veBlendFunc {
    GLenum src;
    GLenum dst;
};

constexpr _veBlendFunc kVeBlendFuncPremultiplied = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
constexpr _veBlendFunc kVeBlendFuncStraight = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
// Source replaces destination: blending off.
constexpr _veBlendFunc kVeBlendFuncNone = {GL_ONE, GL_ZERO};

} // namespace ve
