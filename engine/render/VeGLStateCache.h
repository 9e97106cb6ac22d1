#pragma once
// Process-wide record of the GL state the engine last set: current program, blend factors,
// textures bound per unit, vertex array object and enabled vertex attributes. A GL call is made
// only when the requested state differs. Main thread only; code that changes GL state behind
// the cache's back must call veGLInvalidateStateCache.

#include <GLES2/gl2.h>

namespace ve {

// Fixed vertex attribute locations of every program.
enum {
    kVeVertexAttrib_Position = 0,
    kVeVertexAttrib_Color = 1,
    kVeVertexAttrib_TexCoords = 2,
};

// Flags of veGLEnableVertexAttribs.
enum {
    kVeVertexAttribFlag_None = 0,
    kVeVertexAttribFlag_Position = 1 << 0,
    kVeVertexAttribFlag_Color = 1 << 1,
    kVeVertexAttribFlag_TexCoords = 1 << 2,
    kVeVertexAttribFlag_PosColorTex =
        kVeVertexAttribFlag_Position | kVeVertexAttribFlag_Color | kVeVertexAttribFlag_TexCoords,
};

constexpr int kVeMaxActiveTexture = 16;

void veGLInvalidateStateCache();
void veGLUseProgram(GLuint program);
void veGLDeleteProgram(GLuint program);
void veGLBlendFunc(GLenum sfactor, GLenum dfactor);
void veGLBindTexture2D(GLuint textureId);
void veGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
void veGLDeleteTexture(GLuint textureId);
void veGLBindVAO(GLuint vaoId);
void veGLEnableVertexAttribs(unsigned int flags);
void veGLEnableServerState(int flags);
void veNotifyProjectionChanged(int projection);

} // namespace ve
