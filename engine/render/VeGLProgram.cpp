/*
 * Wraps one GLSL program. It compiles sources behind a precision line and the common header, binds
 * attributes, links, and then looks up the built-in uniform locations. Every uniform setter goes
 * through a cache of the last bytes sent to each location, so a repeated value makes no GL call
 * and does not mark the scene changed. setBuiltinUniforms runs at each draw to send the matrices,
 * and sends time and random values when the shader declares them.
 */
#include "engine/render/VeGLProgram.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/core/VeDirector.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeGLStateCache.h"
#include "platform/base/VeAssert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ve {

namespace {
// Seconds as frames × interval: 120 frames at 1/60 s give 2.0.
double directorTime()
{
    if (!VeDirector::hasSharedDirector()) return 0.0;
    VeDirector* director = VeDirector::sharedDirector();
    return director->getTotalFrames() * director->getAnimationInterval();
}
double (*s_timeSource)() = directorTime;

float defaultRandom()
{
    // Divides by 2^31, so the result stays below 1.
    return static_cast<float>(std::rand() / 2147483648.0);
}
float (*s_randomSource)() = defaultRandom;

const char kCommonHeader[] =
    "uniform mat4 VE_PMatrix;\n"
    "uniform mat4 VE_MVMatrix;\n"
    "uniform mat4 VE_MVPMatrix;\n"
    "uniform vec4 VE_Time;\n"
    "uniform vec4 VE_SinTime;\n"
    "uniform vec4 VE_CosTime;\n"
    "uniform vec4 VE_Random01;\n"
    "//VE INCLUDES END\n\n";
} // namespace

void VeGLProgram::setTimeSource(double (*source)())
{
    s_timeSource = source ? source : directorTime;
}

void VeGLProgram::setRandomSource(float (*source)())
{
    s_randomSource = source ? source : defaultRandom;
}

VeGLProgram::~VeGLProgram()
{
    if (m_uVertShader) glDeleteShader(m_uVertShader);
    if (m_uFragShader) glDeleteShader(m_uFragShader);
    if (m_uProgram) veGLDeleteProgram(m_uProgram);
}

bool VeGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray,
                                                const GLchar* fShaderByteArray)
{
    m_uProgram = glCreateProgram();
    m_uVertShader = m_uFragShader = 0;
    if (vShaderByteArray) {
        compileShader(&m_uVertShader, GL_VERTEX_SHADER, vShaderByteArray);
        glAttachShader(m_uProgram, m_uVertShader);
    }
    if (fShaderByteArray) {
        compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fShaderByteArray);
        glAttachShader(m_uProgram, m_uFragShader);
    }
    // A new program has new locations, so values cached for the old ones are dropped.
    m_uniformCache.clear();
    return true;
}

bool VeGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source)
{
    // The precision line goes first, then the header, then the caller's source, so every shader
    // can use the built-in uniforms without declaring them.
    const GLchar* sources[] = {
        type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n",
        kCommonHeader,
        source,
    };
    *shader = glCreateShader(type);
    glShaderSource(*shader, 3, sources, nullptr);
    glCompileShader(*shader);
    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        char log[1024] = {};
        glGetShaderInfoLog(*shader, sizeof(log), nullptr, log);
        std::fprintf(stderr, "shader does not compile:\n%s\n%s\n", source, log);
    }
    VE_ASSERT(status, "a built-in shader failed to compile");
    return status == GL_TRUE;
}

void VeGLProgram::addAttribute(const char* attributeName, GLuint index)
{
    glBindAttribLocation(m_uProgram, index, attributeName);
}

bool VeGLProgram::link()
{
    glLinkProgram(m_uProgram);
    // After linking the program no longer needs its shader objects, so they are deleted and set to
    // 0 so the destructor skips them.
    if (m_uVertShader) glDeleteShader(m_uVertShader);
    if (m_uFragShader) glDeleteShader(m_uFragShader);
    m_uVertShader = m_uFragShader = 0;
    return true;
}

void VeGLProgram::updateUniforms()
{
    static const char* const kNames[kVeUniform_MAX] = {
        kVeUniformPMatrix_s, kVeUniformMVMatrix_s, kVeUniformMVPMatrix_s, kVeUniformTime_s,
        kVeUniformSinTime_s, kVeUniformCosTime_s,  kVeUniformRandom01_s,  kVeUniformSampler_s,
    };
    // An absent uniform gets -1, and the setters then ignore it.
    for (int i = 0; i < kVeUniform_MAX; ++i) m_uUniforms[i] = glGetUniformLocation(m_uProgram, kNames[i]);
    m_bUsesTime = m_uUniforms[kVeUniformTime] != -1 || m_uUniforms[kVeUniformSinTime] != -1 ||
                  m_uUniforms[kVeUniformCosTime] != -1;
    // glUniform acts on the program in use, so it is made current before the sampler is set to
    // texture unit 0.
    use();
    setUniformLocationWith1i(m_uUniforms[kVeUniformSampler], 0);
}

void VeGLProgram::use()
{
    veGLUseProgram(m_uProgram);
}

GLint VeGLProgram::getUniformLocationForName(const char* name) const
{
    return glGetUniformLocation(m_uProgram, name);
}

bool VeGLProgram::updateUniformLocation(GLint location, const void* data, size_t bytes)
{
    if (location < 0) return false;
    const auto* p = static_cast<const unsigned char*>(data);
    auto it = m_uniformCache.find(location);
    // The first value for a location is always sent. After that, only a change in size or bytes
    // gets through.
    if (it == m_uniformCache.end()) {
        m_uniformCache.emplace(location, std::vector<unsigned char>(p, p + bytes));
    } else {
        if (it->second.size() == bytes && std::memcmp(it->second.data(), p, bytes) == 0) return false;
        it->second.assign(p, p + bytes);
    }
    ++m_uUniformSends;
    // A change made outside scene drawing means the next frame looks different.
    if (!veDrawingScene()) veSceneChanged();  // e.g. a uniform a screen sets for its next frame
    return true;
}

void VeGLProgram::setUniformLocationWith1i(GLint location, GLint i1)
{
    if (updateUniformLocation(location, &i1, sizeof(i1))) glUniform1i(location, i1);
}

void VeGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1)
{
    if (updateUniformLocation(location, &f1, sizeof(f1))) glUniform1f(location, f1);
}

void VeGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3,
                                           GLfloat f4)
{
    const GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof(floats))) glUniform4f(location, f1, f2, f3, f4);
}

void VeGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats,
                                            unsigned int numberOfArrays)
{
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * numberOfArrays))
        glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void VeGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                  unsigned int numberOfMatrices)
{
    if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices))
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

void VeGLProgram::setBuiltinUniforms()
{
    kmMat4 projection;
    kmMat4 modelView;
    kmMat4 mvp;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    // The combined matrix is projection × modelview.
    kmMat4Multiply(&mvp, &projection, &modelView);

    setUniformLocationWithMatrix4fv(m_uUniforms[kVeUniformPMatrix], projection.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kVeUniformMVMatrix], modelView.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kVeUniformMVPMatrix], mvp.mat, 1);

    if (m_bUsesTime) {
        veSceneChanged();  // a shader that reads the time draws a new picture every frame
        const float time = static_cast<float>(s_timeSource());
        // At time 2, VE_Time gets (0.2, 2, 4, 8).
        setUniformLocationWith4f(m_uUniforms[kVeUniformTime], time / 10.0f, time, time * 2, time * 4);
        setUniformLocationWith4f(m_uUniforms[kVeUniformSinTime], time / 8.0f, time / 4.0f,
                                 time / 2.0f, std::sin(time));
        setUniformLocationWith4f(m_uUniforms[kVeUniformCosTime], time / 8.0f, time / 4.0f,
                                 time / 2.0f, std::cos(time));
    }
    if (m_uUniforms[kVeUniformRandom01] != -1) {
        veSceneChanged();  // as with the time: new values every frame
        // Four separate draws from the random source, one for each component.
        const float r0 = s_randomSource(), r1 = s_randomSource(), r2 = s_randomSource(),
                    r3 = s_randomSource();
        setUniformLocationWith4f(m_uUniforms[kVeUniformRandom01], r0, r1, r2, r3);
    }
}

} // namespace ve
