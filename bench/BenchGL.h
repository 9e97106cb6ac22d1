#pragma once
// The headless GL surface of the benchmark run (1024x614, current), made on first use and never
// torn down (GL objects of the engine's caches belong to one context), a pixel projection, a
// director that draws into it, and the raw GLES2 batch that the engine's frames are measured
// against.
#include "engine/render/VeTypes.h"
#include "platform/gl/HeadlessSurface.h"

#include <GLES2/gl2.h>

#include <vector>

#include <cstddef>
#include <cstdint>

namespace ve {
class VeNode;
class VeScene;
}

namespace ve::bench {

constexpr int kBenchWidth = 1024;
constexpr int kBenchHeight = 614;

// nullptr when no surface can be made.
platform::HeadlessSurface* benchSurface();

// Points are pixels of the 1024 x 614 surface.
void pixelProjection();

// A running director drawing into the bench surface through a view whose present waits for
// the GPU (glFinish), so a frame's wall time includes its drawing; its empty running scene.
VeScene* startBenchDirector();
void endBenchDirector();
// One director frame drawn whether or not anything changed (the frame loop skips a frame that
// would draw the same picture), its pool drained as the loop does: what a frame that draws costs.
void drawDirectorFrame();
// What the last frame left on the bench surface, RGBA rows from the bottom.
std::vector<std::uint8_t> framePixels();

// The quads a frame draws, counted from what is shown under `node`: a sprite (glyphs and skins
// included) is one, a particle system one per live particle, an armature one per bone.
size_t quadsShown(VeNode* node);

// The least GLES2 needs to draw textured quads: one program, one vertex buffer written with
// the quads each frame (sub-data), one index buffer, one draw call, premultiplied blending, and
// a finish so the frame's drawing is timed.
class RawQuadBatch {
public:
    RawQuadBatch(GLuint texture, size_t capacity);
    ~RawQuadBatch();
    RawQuadBatch(const RawQuadBatch&) = delete;
    RawQuadBatch& operator=(const RawQuadBatch&) = delete;

    bool ok() const { return m_ok; }
    // Filled by the caller before each frame.
    std::vector<_veV3F_C4B_T2F_Quad>& quads() { return m_quads; }
    static void setQuad(_veV3F_C4B_T2F_Quad& q, float left, float bottom, float width, float height);
    // Clears, draws the first `count` quads and waits for them.
    void frame(size_t count);
    // Tells the engine's GL state cache what the batch changed, so the engine's next frame
    // binds what it needs.
    void handBackToEngine() const;

private:
    GLuint m_texture;
    GLuint m_program = 0;
    GLint m_mvpLocation = -1;
    GLint m_textureLocation = -1;
    bool m_ok = false;
    GLuint m_buffers[2] = {0, 0};
    std::vector<_veV3F_C4B_T2F_Quad> m_quads;
};

}  // namespace ve::bench
