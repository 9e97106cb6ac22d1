/*
 * Looks up the vertex-array-object and buffer-mapping entry points through an installed loader and
 * publishes them as one shared struct. Setting the loader or the disable flag rebuilds the struct,
 * so it always reflects both.
 */
#include "engine/render/VeGLExtensions.h"

#include <GLES2/gl2ext.h>

#include <cstring>
#include <string>

namespace ve {

namespace {
VeGLProcLoader s_loader;
bool s_disabled = false;
VeGLExtensions s_extensions;

bool hasExtension(const char* name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!text) return false;
    // Spaces are added around the list and the name, so only whole extension names match and a
    // name that merely starts another does not.
    const std::string all = std::string(" ") + text + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

template <class Fn>
Fn lookup(const char* name)
{
    return reinterpret_cast<Fn>(s_loader(name));
}

void reload()
{
    // The struct is reset first, so an empty loader or the disable flag leaves both extensions
    // off.
    s_extensions = VeGLExtensions();
    if (!s_loader || s_disabled) return;
    if (hasExtension("GL_OES_vertex_array_object")) {
        s_extensions.genVertexArrays = lookup<decltype(s_extensions.genVertexArrays)>("glGenVertexArraysOES");
        s_extensions.bindVertexArray = lookup<decltype(s_extensions.bindVertexArray)>("glBindVertexArrayOES");
        s_extensions.deleteVertexArrays =
            lookup<decltype(s_extensions.deleteVertexArrays)>("glDeleteVertexArraysOES");
        // The extension counts as usable only when all three entry points were found.
        s_extensions.vertexArrayObject = s_extensions.genVertexArrays &&
                                         s_extensions.bindVertexArray &&
                                         s_extensions.deleteVertexArrays;
    }
    if (hasExtension("GL_OES_mapbuffer")) {
        s_extensions.mapBuffer_ = lookup<decltype(s_extensions.mapBuffer_)>("glMapBufferOES");
        s_extensions.unmapBuffer = lookup<decltype(s_extensions.unmapBuffer)>("glUnmapBufferOES");
        s_extensions.mapBuffer = s_extensions.mapBuffer_ && s_extensions.unmapBuffer;
    }
}
} // namespace

void veGLSetProcLoader(VeGLProcLoader loader)
{
    s_loader = std::move(loader);
    reload();
}

void veGLDisableExtensions(bool disable)
{
    s_disabled = disable;
    reload();
}

const VeGLExtensions& veGLExtensions()
{
    return s_extensions;
}

} // namespace ve
