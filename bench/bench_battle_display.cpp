// The battle display, headless at 1024x614 through the director's frame: the sample six
// against six battle with every effect shown, frame by frame, and the same battle in skip
// mode.
//
// BM_BattleBusiestFrame: the frame of the shown battle with the most quads on screen, timed
// again on its own, against its limit measured in the same run: a hand-written minimal GLES2
// batch of as many textured quads in one draw call (64x64 quads over a full-screen one, the
// field's own background). Target: at most 3x.
// BM_BattleSkipped: the frames of the whole battle in skip mode (one logic step each), against
// frames of the same field once the battle is over, which draw the same and step nothing.
#include "bench/SampleTables.h"
#include "bench/BenchCost.h"
#include "bench/BenchGL.h"

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/battle/UIBattleLayer.h"
#include "Classes/modules/BattleModule.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "engine/core/VeScheduler.h"
#include "engine/layers/VeScene.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeTypes.h"
#include "engine/ui/TouchGroup.h"
#include "tools/battlesim/BattleStateFile.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

using namespace ve;
using namespace ve::bench;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool loadAssets(BattleState& state, std::string& error)
{
    static bool loaded = false;
    static bool ok = false;
    if (!loaded) {
        loaded = true;
        VeFileUtilsLinux::setResourceDirectory(VELM_TABLE_ASSETS);
        tableEnv().searchRoot = VELM_TABLE_ASSETS;
        ok = sampleTablesLoaded();
    }
    if (!ok) {
        error = "the sample tables did not load";
        return false;
    }
    BattleSetup setup;
    if (!loadBattleStateFile(std::string(VELM_TABLE_ASSETS) + "/battle/sample_6v6.battle", setup, error))
        return false;
    state = setup.state;
    return true;
}

// The children of a node that are of type T.
template <class T>
std::vector<T*> childrenOf(VeNode* parent)
{
    std::vector<T*> found;
    VeArray* children = parent->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i)
        if (T* child = dynamic_cast<T*>(children->objectAtIndex(i))) found.push_back(child);
    return found;
}


GLuint compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The limit: one program, one texture, one VBO written per frame, one draw of `count` quads.
class RawBatch {
public:
    explicit RawBatch(size_t count)
    {
        veGLBindVAO(0);
        const char* vs =
            "attribute vec4 a_position; attribute vec2 a_texCoord; uniform mat4 u_mvp; varying vec2 v_texCoord;\n"
            "void main() { gl_Position = u_mvp * a_position; v_texCoord = a_texCoord; }\n";
        const char* fs = "precision lowp float; varying vec2 v_texCoord; uniform sampler2D u_texture;\n"
                         "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n";
        m_program = glCreateProgram();
        glAttachShader(m_program, compile(GL_VERTEX_SHADER, vs));
        glAttachShader(m_program, compile(GL_FRAGMENT_SHADER, fs));
        glBindAttribLocation(m_program, 0, "a_position");
        glBindAttribLocation(m_program, 1, "a_texCoord");
        glLinkProgram(m_program);
        std::vector<GLubyte> pixels(64 * 64 * 4, 200);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (size_t i = 0; i < count; ++i) {
            // The first quad covers the screen, as the field's background does.
            const bool background = i == 0;
            const float l = background ? 0 : static_cast<float>((i * 97) % (kBenchWidth - 64));
            const float b = background ? 0 : static_cast<float>((i * 61) % (kBenchHeight - 64));
            const float r = background ? kBenchWidth : l + 64, t = background ? kBenchHeight : b + 64;
            const GLushort v = static_cast<GLushort>(m_vertices.size());
            const float su = (r - l) / 64, sv = (t - b) / 64;  // texels drawn 1:1, as sprites draw them
            m_vertices.insert(m_vertices.end(), {{l, b, 0, sv}, {r, b, su, sv}, {l, t, 0, 0}, {r, t, su, 0}});
            m_indices.insert(m_indices.end(), {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2),
                                               static_cast<GLushort>(v + 3), static_cast<GLushort>(v + 2),
                                               static_cast<GLushort>(v + 1)});
        }
        glGenBuffers(2, m_buffers);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * sizeof(GLushort)),
                     m_indices.data(), GL_STATIC_DRAW);
        veGLInvalidateStateCache();
    }
    ~RawBatch()
    {
        glDeleteBuffers(2, m_buffers);
        glDeleteTextures(1, &m_texture);
        glDeleteProgram(m_program);
        veGLInvalidateStateCache();
    }

    // One frame, finished; the engine's GL state cache is told GL changed under it.
    void frame()
    {
        veGLBindVAO(0);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(m_program);
        const GLfloat mvp[16] = {2.0f / kBenchWidth, 0, 0, 0, 0, 2.0f / kBenchHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(m_program, "u_mvp"), 1, GL_FALSE, mvp);
        glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                        m_vertices.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
        veGLInvalidateStateCache();
    }

private:
    struct Vertex {
        GLfloat x, y, u, v;
    };
    GLuint m_program = 0;
    GLuint m_texture = 0;
    GLuint m_buffers[2] = {0, 0};
    std::vector<Vertex> m_vertices;
    std::vector<GLushort> m_indices;
};

// Target: the busiest frame at most 3x the raw batch of as many quads.
void BM_BattleBusiestFrame(benchmark::State& state)
{
    if (!benchSurface()) return state.SkipWithError("no GL surface");
    BattleState battle;
    std::string error;
    if (!loadAssets(battle, error)) return state.SkipWithError(error.c_str());
    VeScene* scene = startBenchDirector();
    VeDirector* director = VeDirector::sharedDirector();
    // Play the battle once, drawn, and find its busiest frame by quads shown.
    BattleFieldLayer* field = BattleFieldLayer::create(battle);
    if (!field) return state.SkipWithError("the battle field refused the sample state");
    scene->addChild(field);
    size_t busiestQuads = 0;
    int busiestFrame = 0;
    int frames = 0;
    while (!field->isBattleOver() && frames < 60 * 900) {
        director->getScheduler()->update(kFrame);
        const size_t quads = quadsShown(scene);
        if (quads > busiestQuads) {
            busiestQuads = quads;
            busiestFrame = frames;
        }
        ++frames;
        if (frames % 600 == 0) director->mainLoop();  // lets finished objects go
    }
    field->removeFromParentAndCleanup(true);
    // The same battle again up to its busiest frame, which is then drawn over and over.
    field = BattleFieldLayer::create(battle);
    scene->addChild(field);
    for (int n = 0; n < busiestFrame; ++n) director->getScheduler()->update(kFrame);
    // The frame and its limit timed in turns, compared by medians.
    RawBatch raw(busiestQuads);
    raw.frame();
    director->drawScene();
    CostSamples frameCosts, rawCosts;
    for (auto _ : state) {
        frameCosts.add(timeOnce([&] { director->drawScene(); }));
        rawCosts.add(timeOnce([&] { raw.frame(); }));
    }
    reportCost(state, frameCosts.median(), rawCosts.median(), "raw_batch");
    state.counters["quads"] = static_cast<double>(busiestQuads);
    state.counters["frames"] = frames;
    endBenchDirector();
}
BENCHMARK(BM_BattleBusiestFrame)->Unit(benchmark::kMillisecond);

// The whole battle skipped, per frame, against its lower bound measured in turns with it: a
// frame of the same field drawn once the battle is over (nothing steps, the same nodes draw).
void BM_BattleSkipped(benchmark::State& state)
{
    if (!benchSurface()) return state.SkipWithError("no GL surface");
    BattleState battle;
    std::string error;
    if (!loadAssets(battle, error)) return state.SkipWithError(error.c_str());
    VeScene* scene = startBenchDirector();
    VeDirector* director = VeDirector::sharedDirector();
    CostSamples skipped, idle;
    int frames = 0;
    for (auto _ : state) {
        BattleFieldLayer* field = BattleFieldLayer::create(battle);
        scene->addChild(field);
        // Skipped from the first frame: the skip button released.
        for (ui::TouchGroup* group : childrenOf<ui::TouchGroup>(field->getHud()))
            if (ui::Widget* skip = group->getWidgetByName("Button_39")) skip->dispatchTouchEnded();
        if (!field->getHud()->isSkip()) return state.SkipWithError("skip mode could not be turned on");
        frames = 0;
        while (!field->isBattleOver() && frames < 100000) {
            skipped.add(timeOnce([&] { director->mainLoop(); }));
            ++frames;
        }
        for (int n = 0; n < 100; ++n) idle.add(timeOnce([&] { drawDirectorFrame(); }));
        field->removeFromParentAndCleanup(true);
        director->mainLoop();
    }
    state.counters["frames"] = frames;
    reportCost(state, skipped.median(), idle.median(), "idle_frame");
    endBenchDirector();
}
BENCHMARK(BM_BattleSkipped)->Unit(benchmark::kMillisecond)->Iterations(ve::bench::runsOr(3));

} // namespace
