/*
 * Sets up what the GL benchmarks draw with. The surface is made current once, and the engine's
 * capability query and GL function loader are tied to it. The director is bound to a view over
 * that surface, drawn one frame at a time with its autorelease pool drained, and ended with its GL
 * state cache invalidated. RawQuadBatch draws the same kind of quads with plain GLES2 calls that
 * bypass the engine, so handBackToEngine must run before the engine draws again; the constructor
 * already calls it once.
 */
#include "bench/BenchGL.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/armature/VeArmature.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeConfiguration.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/layers/VeScene.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmMat4.h"
#include "engine/particles/VeParticleSystem.h"
#include "engine/render/VeGLExtensions.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeSprite.h"

namespace ve::bench {

namespace {

// A view with no window behind it: the GL context is always reported ready, and ending the view or
// toggling the keyboard does nothing.
class BenchView : public VeEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { glFinish(); }
    void setIMEKeyboardState(bool) override {}
};

// The compile log is not read; a shader that failed to compile makes the program fail to link,
// which the batch's constructor checks.
GLuint compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

// Made on the first call and kept for the process: the surface is released from its owner and
// never deleted, so every later call returns the same pointer, or nullptr every time if creation
// failed.
platform::HeadlessSurface* benchSurface()
{
    // Unloading the driver mid-run helps nobody.
    static platform::HeadlessSurface* surface = [] {
        std::string error;
        platform::HeadlessSurface* s =
            platform::HeadlessSurface::create(platform::HeadlessOptions{}, error).release();
        if (s) {
            // The context must be current before the capability query reads GL.
            s->makeCurrent();
            VeConfiguration::sharedConfiguration()->gatherGLCapabilities();
            veGLSetProcLoader([s](const char* name) { return s->procAddress(name); });
        }
        return s;
    }();
    return surface;
}

// Loads an orthographic projection of 0..1024 by 0..614 with depth -1024..1024 and an identity
// model-view, so a vertex at (x, y) lands on pixel (x, y).
void pixelProjection()
{
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, kBenchWidth, 0, kBenchHeight, -1024, 1024);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

VeScene* startBenchDirector()
{
    VeDirector* director = VeDirector::sharedDirector();
    auto* view = new BenchView();
    view->setFrameSize(kBenchWidth, kBenchHeight);
    director->setOpenGLView(view);
    // Design size equal to frame size: one point is one pixel.
    view->setDesignResolutionSize(kBenchWidth, kBenchHeight, kResolutionIndependentScale);
    director->setProjection(kVeDirectorProjection2D);
    VeScene* scene = VeScene::create();
    director->runWithScene(scene);
    return scene;
}

void drawDirectorFrame()
{
    VeDirector::sharedDirector()->drawScene();
    // Draining the pool here keeps objects the frame autoreleased from piling up across thousands
    // of timed iterations.
    VePoolManager::sharedPoolManager()->pop();
}

std::vector<std::uint8_t> framePixels()
{
    // 1024 x 614 pixels at 4 bytes each: 2,514,944 bytes.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(kBenchWidth * kBenchHeight * 4));
    glReadPixels(0, 0, kBenchWidth, kBenchHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void endBenchDirector()
{
    VeDirector* director = VeDirector::sharedDirector();
    director->end();
    // The end is followed by one loop pass, the same order main uses at exit; the state cache is
    // then invalidated so whatever draws next binds its state afresh.
    director->mainLoop();
    veGLInvalidateStateCache();
}

// Recursive: a hidden node hides its whole subtree. A visible plain node holding a sprite and a
// childless particle system with 30 live particles gives 1 + 30 = 31.
size_t quadsShown(VeNode* node)
{
    if (!node->isVisible())
        return 0;
    size_t quads = 0;
    if (dynamic_cast<VeSprite*>(node))
        ++quads;
    if (auto* particles = dynamic_cast<VeParticleSystem*>(node))
        quads += particles->getParticleCount();
    if (auto* armature = dynamic_cast<extension::VeArmature*>(node)) {
        if (VeDictionary* bones = armature->getBoneDic())
            quads += bones->count();
        // An armature's children are not visited; its bone count stands for what it draws.
        return quads;
    }
    // Every child node, a widget's renderers included.
    VeArray* children = node->VeNode::getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i)
        quads += quadsShown(static_cast<VeNode*>(children->objectAtIndex(i)));
    return quads;
}

RawQuadBatch::RawQuadBatch(GLuint texture, size_t capacity) : m_texture(texture), m_quads(capacity)
{
    const char* vs =
        "attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;\n"
        "uniform mat4 u_mvp; varying vec4 v_color; varying vec2 v_texCoord;\n"
        "void main() { gl_Position = u_mvp * a_position; v_color = a_color; v_texCoord = a_texCoord; }\n";
    const char* fs =
        "precision lowp float; varying vec4 v_color; varying vec2 v_texCoord; uniform sampler2D u_texture;\n"
        "void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }\n";
    m_program = glCreateProgram();
    glAttachShader(m_program, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(m_program, compile(GL_FRAGMENT_SHADER, fs));
    // Locations are bound before linking and match the attribute indices 0, 1 and 2 that frame
    // points at the vertex buffer.
    glBindAttribLocation(m_program, 0, "a_position");
    glBindAttribLocation(m_program, 1, "a_color");
    glBindAttribLocation(m_program, 2, "a_texCoord");
    glLinkProgram(m_program);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    // Indices are 16-bit: 16384 quads use vertices 0 to 65535, the largest a GLushort holds, so a
    // larger batch is marked not ok.
    m_ok = linked == GL_TRUE && capacity <= 16384;
    m_mvpLocation = glGetUniformLocation(m_program, "u_mvp");
    m_textureLocation = glGetUniformLocation(m_program, "u_texture");
    std::vector<GLushort> indices(capacity * 6);
    for (size_t i = 0; i < capacity; ++i) {
        const auto v = static_cast<GLushort>(i * 4);
        // Two triangles per quad sharing vertices v+1 and v+2; quad 2 gives 8, 9, 10, 11, 10, 9.
        const GLushort quad[6] = {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2),
                                  static_cast<GLushort>(v + 3), static_cast<GLushort>(v + 2),
                                  static_cast<GLushort>(v + 1)};
        std::copy(quad, quad + 6, &indices[i * 6]);
    }
    // The index buffer binding belongs to the bound vertex array object, so vertex array 0 is
    // bound first to keep it off any array the engine has bound.
    veGLBindVAO(0);
    glGenBuffers(2, m_buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    // Allocated once at full capacity with no data; frame writes into it only the quads it draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quads.size() * sizeof(_veV3F_C4B_T2F_Quad)), nullptr,
                 GL_DYNAMIC_DRAW);
    handBackToEngine();
}

RawQuadBatch::~RawQuadBatch()
{
    // The texture is the caller's and is not deleted here.
    glDeleteBuffers(2, m_buffers);
    glDeleteProgram(m_program);
}

void RawQuadBatch::setQuad(_veV3F_C4B_T2F_Quad& q, float left, float bottom, float width, float height)
{
    // Opaque white vertices make the shader's output the texel itself. Left 10, bottom 20, width
    // 30, height 40 gives right 40 and top 60, with texture v 0 at the top edge.
    const _veColor4B white{255, 255, 255, 255};
    const float right = left + width, top = bottom + height;
    q.tl = {{left, top, 0}, white, {0, 0}};
    q.bl = {{left, bottom, 0}, white, {0, 1}};
    q.tr = {{right, top, 0}, white, {1, 0}};
    q.br = {{right, bottom, 0}, white, {1, 1}};
}

void RawQuadBatch::frame(size_t count)
{
    // Asking for more quads than the batch holds draws all of them.
    count = std::min(count, m_quads.size());
    veGLBindVAO(0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(m_program);
    // Column-major, the same mapping as pixelProjection: x*2/1024 - 1 and y*2/614 - 1, so pixel
    // (512, 307) lands at (0, 0) and (1024, 614) at (1, 1); depth is scaled by -1/1024 for the
    // same -1024..1024 range.
    const GLfloat mvp[16] = {2.0f / kBenchWidth, 0, 0, 0, 0, 2.0f / kBenchHeight, 0, 0, 0, 0, -1.0f / 1024, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(m_mvpLocation, 1, GL_FALSE, mvp);
    glUniform1i(m_textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    // Only the first count quads are uploaded, so a small frame does not pay for the whole buffer.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(_veV3F_C4B_T2F_Quad)), m_quads.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    const GLsizei stride = sizeof(_veV3F_C4B_T2F);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(_veV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(_veV3F_C4B_T2F, colors)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(_veV3F_C4B_T2F, texCoords)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
    glFinish();
}

void RawQuadBatch::handBackToEngine() const
{
    // First the values set here, which the cache then agrees with, then neutral ones.
    veGLUseProgram(m_program);
    veGLUseProgram(0);
    veGLBindTexture2D(m_texture);
    veGLBindTexture2D(0);
    veGLEnableVertexAttribs(kVeVertexAttribFlag_PosColorTex);
    veGLEnableVertexAttribs(0);
    veGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // With no buffers bound, attribute pointers and indices given later are read from client
    // memory rather than from the batch's buffers.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace ve::bench
