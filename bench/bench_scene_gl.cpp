// What the game draws: 10,000 textured sprites in one batch node, every one moved every frame,
// drawn headless at 1024x614 through the director's frame, against its limit: a hand-written
// minimal GLES2 batch of the same quads (one VBO written with the moved quads each frame, one
// draw call, the same texture and blend). The two run in turns, frame by frame, and are compared
// by their medians. At 1-pixel quads both sides fill the same few pixels, so the ratio shows the
// engine's own work; at 32 pixels it shows what that work weighs in a frame that fills.
// Also the fixed cost of a frame that draws one sprite.
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"
#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/layers/VeScene.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTypes.h"
#include "engine/sprites/VeSpriteBatchNode.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace ve;
using namespace ve::bench;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 614;
constexpr int kSprites = 10000;

// Presents by waiting for the GPU, so a frame's wall time includes its drawing.
class BenchView : public VeEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { glFinish(); }
    void setIMEKeyboardState(bool) override {}
};

// A side x side texture with soft edges (when there is room for them), so blending does real work.
VeTexture2D* spriteTexture(int side)
{
    std::vector<std::uint8_t> rgba(static_cast<size_t>(side * side * 4));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &rgba[static_cast<size_t>((y * side + x) * 4)];
            const int edge = std::min(std::min(x, side - 1 - x), std::min(y, side - 1 - y));
            const std::uint8_t a = static_cast<std::uint8_t>(side < 8 || edge >= 4 ? 255 : edge * 60);
            p[0] = static_cast<std::uint8_t>(x * 8 * a / 255);
            p[1] = static_cast<std::uint8_t>(y * 8 * a / 255);
            p[2] = static_cast<std::uint8_t>(128 * a / 255);
            p[3] = a;
        }
    auto* texture = new VeTexture2D();
    texture->initWithData(rgba.data(), kVeTexture2DPixelFormat_RGBA8888, static_cast<unsigned>(side),
                          static_cast<unsigned>(side), VeSize(static_cast<float>(side), static_cast<float>(side)));
    return texture;
}

// Where sprite i is in frame f: a slow drift over the screen.
void spritePosition(int i, int frame, int side, float& x, float& y)
{
    x = static_cast<float>((i * 37 + frame * 3) % (kWidth - side)) + side / 2.0f;
    y = static_cast<float>((i * 53 + frame * 2) % (kHeight - side)) + side / 2.0f;
}

GLuint compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The minimal batch: one program, one VBO rewritten per frame, one index buffer, one draw.
class MinimalBatch {
public:
    MinimalBatch(GLuint texture, int side) : m_texture(texture), m_side(side), m_quads(kSprites)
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
        glBindAttribLocation(m_program, 0, "a_position");
        glBindAttribLocation(m_program, 1, "a_color");
        glBindAttribLocation(m_program, 2, "a_texCoord");
        glLinkProgram(m_program);
        GLint linked = GL_FALSE;
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
        m_ok = linked == GL_TRUE;
        m_mvpLocation = glGetUniformLocation(m_program, "u_mvp");
        m_textureLocation = glGetUniformLocation(m_program, "u_texture");
        std::vector<GLushort> indices(kSprites * 6);
        for (int i = 0; i < kSprites; ++i) {
            const GLushort v = static_cast<GLushort>(i * 4);
            const GLushort quad[6] = {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2),
                                      static_cast<GLushort>(v + 3), static_cast<GLushort>(v + 2),
                                      static_cast<GLushort>(v + 1)};
            std::copy(quad, quad + 6, &indices[i * 6]);
        }
        glGenBuffers(2, m_buffers);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quads.size() * sizeof(_veV3F_C4B_T2F_Quad)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    ~MinimalBatch()
    {
        glDeleteBuffers(2, m_buffers);
        glDeleteProgram(m_program);
    }

    bool ok() const { return m_ok; }

    void frame(int n)
    {
        const _veColor4B white{255, 255, 255, 255};
        const float side = static_cast<float>(m_side);
        for (int i = 0; i < kSprites; ++i) {
            float x = 0, y = 0;
            spritePosition(i, n, m_side, x, y);
            const float l = x - side / 2, b = y - side / 2, r = l + side, t = b + side;
            _veV3F_C4B_T2F_Quad& q = m_quads[static_cast<size_t>(i)];
            q.tl = {{l, t, 0}, white, {0, 0}};
            q.bl = {{l, b, 0}, white, {0, 1}};
            q.tr = {{r, t, 0}, white, {1, 0}};
            q.br = {{r, b, 0}, white, {1, 1}};
        }
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(m_program);
        const GLfloat mvp[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1.0f / 1024, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(m_mvpLocation, 1, GL_FALSE, mvp);
        glUniform1i(m_textureLocation, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_quads.size() * sizeof(_veV3F_C4B_T2F_Quad)),
                        m_quads.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        const GLsizei stride = sizeof(_veV3F_C4B_T2F);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(_veV3F_C4B_T2F, vertices)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(_veV3F_C4B_T2F, colors)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(_veV3F_C4B_T2F, texCoords)));
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }

    // Tells the engine's GL state cache what this batch changed, so the engine's next frame
    // binds what it needs (first the values set here, which the cache then agrees with, then
    // neutral ones).
    void handBackToEngine() const
    {
        veGLUseProgram(m_program);
        veGLUseProgram(0);
        veGLBindTexture2D(m_texture);
        veGLBindTexture2D(0);
        veGLEnableVertexAttribs(kVeVertexAttribFlag_PosColorTex);
        veGLEnableVertexAttribs(0);
        veGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

private:
    GLuint m_texture;
    int m_side;
    GLuint m_program = 0;
    GLint m_mvpLocation = -1;
    GLint m_textureLocation = -1;
    bool m_ok = false;
    GLuint m_buffers[2] = {0, 0};
    std::vector<_veV3F_C4B_T2F_Quad> m_quads;
};

// A director drawing into the bench surface through a view that waits for the GPU.
VeScene* startDirector()
{
    VeDirector* director = VeDirector::sharedDirector();
    auto* view = new BenchView();
    view->setFrameSize(kWidth, kHeight);
    director->setOpenGLView(view);
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionIndependentScale);
    director->setProjection(kVeDirectorProjection2D);
    VeScene* scene = VeScene::create();
    director->runWithScene(scene);
    return scene;
}

void endDirector()
{
    VeDirector* director = VeDirector::sharedDirector();
    director->end();
    director->mainLoop();
    veGLInvalidateStateCache();
}

// Targets: at most 1.10x the minimal batch at 1-pixel quads and 1.05x at 32-pixel quads, in
// wall and CPU time.
void BM_SceneSprites10k(benchmark::State& state)
{
    if (!benchSurface()) return state.SkipWithError("no GL surface");
    const int side = static_cast<int>(state.range(0));
    VeTexture2D* texture = spriteTexture(side);
    VeScene* scene = startDirector();
    VeSpriteBatchNode* batch = VeSpriteBatchNode::createWithTexture(texture, kSprites);
    scene->addChild(batch);
    std::vector<VeSprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        VeSprite* sprite = VeSprite::createWithTexture(texture);
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    VeDirector* director = VeDirector::sharedDirector();
    int n = 0;
    auto engineFrame = [&] {
        for (int i = 0; i < kSprites; ++i) {
            float x = 0, y = 0;
            spritePosition(i, n, side, x, y);
            sprites[static_cast<size_t>(i)]->setPosition(VePoint(x, y));
        }
        director->mainLoop();
    };
    veGLBindVAO(0);
    MinimalBatch minimal(texture->getName(), side);
    if (!minimal.ok()) state.SkipWithError("minimal batch program did not link");
    auto limitFrame = [&] {
        veGLBindVAO(0);
        minimal.frame(n);
    };

    g_uNumberOfDraws = 0;
    engineFrame();
    if (g_uNumberOfDraws != 1) state.SkipWithError("the batch node did not draw in one call");
    limitFrame();
    minimal.handBackToEngine();
    CostSamples engine, limit;
    for (auto _ : state) {
        ++n;
        const Cost cost = timeOnce(engineFrame);
        engine.add(cost);
        limit.add(timeOnce(limitFrame));
        minimal.handBackToEngine();
        state.SetIterationTime(cost.wall);
    }
    reportCost(state, engine.median(), limit.median(), "limit");
    endDirector();
    texture->release();
}
BENCHMARK(BM_SceneSprites10k)->ArgName("px")->Arg(1)->Arg(32)->MinTime(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The fixed cost of a frame: one sprite, drawn through the director.
void BM_SceneOneSpriteFrame(benchmark::State& state)
{
    if (!benchSurface()) return state.SkipWithError("no GL surface");
    VeTexture2D* texture = spriteTexture(32);
    VeScene* scene = startDirector();
    VeSprite* sprite = VeSprite::createWithTexture(texture);
    sprite->setPosition(VePoint(100, 100));
    scene->addChild(sprite);
    VeDirector* director = VeDirector::sharedDirector();
    director->mainLoop();
    const LoopTimer timer;
    for (auto _ : state) director->mainLoop();
    const Cost cost = timer.stop(state);
    state.counters["ms"] = cost.wall * 1e3;
    state.counters["cpu_ms"] = cost.cpu * 1e3;
    endDirector();
    texture->release();
}
BENCHMARK(BM_SceneOneSpriteFrame)->Unit(benchmark::kMillisecond);

}  // namespace
