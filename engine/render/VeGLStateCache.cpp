/*
 * Records in file-scope variables the GL state last requested through these functions, and
 * forwards a request to GL only when it differs from the record. Every recorded value starts at
 * kUnknown, and veGLInvalidateStateCache resets it there. veGLDeleteProgram and veGLDeleteTexture
 * drop the deleted name from the record, so a name GL hands out again is still bound.
 */
#include "engine/render/VeGLStateCache.h"

#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeGLExtensions.h"
#include "platform/base/VeAssert.h"

namespace ve {

namespace {
// -1 marks a value the cache does not know, so the next request always reaches GL.
constexpr GLuint kUnknown = static_cast<GLuint>(-1);

GLuint s_currentProgram = kUnknown;
GLenum s_blendSource = kUnknown;
GLenum s_blendDest = kUnknown;
GLuint s_boundTextures[kVeMaxActiveTexture];
GLuint s_vao = 0;
bool s_attribPosition = false;
bool s_attribColor = false;
bool s_attribTexCoords = false;

// Runs during static initialisation and sets every unit's slot to kUnknown. A zero-initialised
// array would instead claim that texture 0 was already bound on each unit.
struct InitTextures {
    InitTextures()
    {
        for (auto& t : s_boundTextures) t = kUnknown;
    }
} s_initTextures;

// Calls GL only when the wanted state differs from the cached one. For example, wanted true with
// cached false calls glEnableVertexAttribArray and records true.
void setAttrib(bool wanted, bool& cached, GLuint location)
{
    if (wanted == cached) return;
    if (wanted) glEnableVertexAttribArray(location);
    else glDisableVertexAttribArray(location);
    cached = wanted;
}
} // namespace

void veGLInvalidateStateCache()
{
    kmGLFreeAll();
    s_currentProgram = kUnknown;
    s_blendSource = kUnknown;
    s_blendDest = kUnknown;
    for (auto& t : s_boundTextures) t = kUnknown;
    s_vao = 0;
    s_attribPosition = s_attribColor = s_attribTexCoords = false;
}

void veGLUseProgram(GLuint program)
{
    if (program == s_currentProgram) return;
    s_currentProgram = program;
    glUseProgram(program);
}

void veGLDeleteProgram(GLuint program)
{
    // Forgets the current program if it is the one deleted, so a later program given the same name
    // still gets glUseProgram.
    if (program == s_currentProgram) s_currentProgram = kUnknown;
    glDeleteProgram(program);
}

void veGLBlendFunc(GLenum sfactor, GLenum dfactor)
{
    if (sfactor == s_blendSource && dfactor == s_blendDest) return;
    s_blendSource = sfactor;
    s_blendDest = dfactor;
    // GL_ONE with GL_ZERO writes the source unchanged, which is the same as not blending, so
    // blending is switched off instead.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

void veGLBindTexture2D(GLuint textureId)
{
    veGLBindTexture2DN(0, textureId);
}

void veGLBindTexture2DN(GLuint textureUnit, GLuint textureId)
{
    VE_ASSERT(textureUnit < kVeMaxActiveTexture, "texture unit out of range");
    if (s_boundTextures[textureUnit] == textureId) return;
    s_boundTextures[textureUnit] = textureId;
    // The active unit is not cached, so it is set before every bind that gets past the check.
    glActiveTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(GL_TEXTURE_2D, textureId);
}

void veGLDeleteTexture(GLuint textureId)
{
    // GL unbinds a deleted texture from every unit, so forget it wherever it was recorded.
    for (auto& t : s_boundTextures) {
        if (t == textureId) t = kUnknown;
    }
    glDeleteTextures(1, &textureId);
}

void veGLBindVAO(GLuint vaoId)
{
    if (s_vao == vaoId) return;
    s_vao = vaoId;
    const VeGLExtensions& ext = veGLExtensions();
    if (ext.vertexArrayObject) ext.bindVertexArray(vaoId);
}

void veGLEnableVertexAttribs(unsigned int flags)
{
    // Attribute enable state belongs to the bound vertex array object. Binding 0 first keeps the
    // cached flags describing the default one.
    veGLBindVAO(0);
    setAttrib((flags & kVeVertexAttribFlag_Position) != 0, s_attribPosition, kVeVertexAttrib_Position);
    setAttrib((flags & kVeVertexAttribFlag_Color) != 0, s_attribColor, kVeVertexAttrib_Color);
    setAttrib((flags & kVeVertexAttribFlag_TexCoords) != 0, s_attribTexCoords, kVeVertexAttrib_TexCoords);
}

void veGLEnableServerState(int flags) {}

void veNotifyProjectionChanged(int projection) {}

} // namespace ve
