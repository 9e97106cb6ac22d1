#pragma once
// One linked GLSL program with the engine's common header, fixed attribute locations, the
// built-in uniforms, and a cache of the last value sent to every uniform location so that
// unchanged values are not sent again.

#include "engine/core/VeObject.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace ve {

// Attribute names of the built-in shaders.
#define kVeAttributeNameColor "a_color"
#define kVeAttributeNamePosition "a_position"
#define kVeAttributeNameTexCoord "a_texCoord"

// Uniform names of the common header.
#define kVeUniformPMatrix_s "VE_PMatrix"
#define kVeUniformMVMatrix_s "VE_MVMatrix"
#define kVeUniformMVPMatrix_s "VE_MVPMatrix"
#define kVeUniformTime_s "VE_Time"
#define kVeUniformSinTime_s "VE_SinTime"
#define kVeUniformCosTime_s "VE_CosTime"
#define kVeUniformRandom01_s "VE_Random01"
#define kVeUniformSampler_s "VE_Texture0"
#define kVeUniformAlphaTestValue "VE_alpha_value"

class VeGLProgram : public VeObject {
public:
    enum {
        kVeUniformPMatrix,
        kVeUniformMVMatrix,
        kVeUniformMVPMatrix,
        kVeUniformTime,
        kVeUniformSinTime,
        kVeUniformCosTime,
        kVeUniformRandom01,
        kVeUniformSampler,
        kVeUniform_MAX,
    };

    VeGLProgram() = default;
    ~VeGLProgram() override;

    // Compiles whichever sources are given (null skips one). A source that does not compile is
    // a programmer error: the built-in shaders are part of the program.
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    void addAttribute(const char* attributeName, GLuint index);
    bool link();
    void updateUniforms();
    void use();
    void setBuiltinUniforms();

    GLint getUniformLocationForName(const char* name) const;
    GLint getUniformLocation(int builtin) const { return m_uUniforms[builtin]; }

    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                         unsigned int numberOfMatrices);

    GLuint getProgram() const { return m_uProgram; }
    // How many uniform values actually reached GL; lets tests see the cache at work.
    unsigned int getUniformSendCount() const { return m_uUniformSends; }

    // Seconds since start for the time uniforms; by default the director's total frames x its
    // animation interval (0 without a director). Null restores the default.
    static void setTimeSource(double (*source)());
    // Source of the VE_Random01 values, in [0, 1). Defaults to rand() / 2^31.
    static void setRandomSource(float (*source)());

private:
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    // True when the bytes differ from the last ones sent to that location (and records them).
    bool updateUniformLocation(GLint location, const void* data, size_t bytes);

    GLuint m_uProgram = 0;
    GLuint m_uVertShader = 0;
    GLuint m_uFragShader = 0;
    GLint m_uUniforms[kVeUniform_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformCache;
    bool m_bUsesTime = false;
    unsigned int m_uUniformSends = 0;
};

} // namespace ve
