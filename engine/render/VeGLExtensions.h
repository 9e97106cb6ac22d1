#pragma once
// The two GL extensions the renderer uses when the driver has them: vertex array objects and
// buffer mapping. Their entry points come from a loader the GL view installs (the platform's
// proc-address lookup). Without a loader, or when the driver lacks an extension, callers take
// the plain GLES2 road (attribute pointers set per draw, glBufferData uploads).

#include <GLES2/gl2.h>

#include <functional>

namespace ve {

struct VeGLExtensions {
    bool vertexArrayObject = false;
    bool mapBuffer = false;
    void (*genVertexArrays)(GLsizei, GLuint*) = nullptr;
    void (*bindVertexArray)(GLuint) = nullptr;
    void (*deleteVertexArrays)(GLsizei, const GLuint*) = nullptr;
    void* (*mapBuffer_)(GLenum, GLenum) = nullptr;
    GLboolean (*unmapBuffer)(GLenum) = nullptr;
};

using VeGLProcLoader = std::function<void*(const char*)>;

// Installs the loader and looks the entry points up again (needs a current context).
// An empty loader turns both extensions off.
void veGLSetProcLoader(VeGLProcLoader loader);
// For tests of the fallback roads: pretend the driver lacks the extensions.
void veGLDisableExtensions(bool disable);
const VeGLExtensions& veGLExtensions();

} // namespace ve
