#pragma once
// The engine's own model-view, projection and texture matrix stacks (GLES2 has none).
// Process-wide, main thread only; created on first use with an identity on each stack.

#include "engine/math/kmMat4.h"

namespace ve {

using kmGLEnum = unsigned int;

constexpr kmGLEnum KM_GL_MODELVIEW = 0x1700;
constexpr kmGLEnum KM_GL_PROJECTION = 0x1701;
constexpr kmGLEnum KM_GL_TEXTURE = 0x1702;

void kmGLLazyInitialize();
void kmGLFreeAll();
void kmGLMatrixMode(kmGLEnum mode);
void kmGLPushMatrix();
void kmGLPopMatrix();
void kmGLLoadIdentity();
void kmGLMultMatrix(const kmMat4* m);
// Expects the stacks to be in use already.
void kmGLTranslatef(float x, float y, float z);
// Copies the top of that mode's stack; an unknown mode leaves out unchanged.
void kmGLGetMatrix(kmGLEnum mode, kmMat4* out);

}  // namespace ve
