#pragma once
// The revision of what a frame would draw. Every change to something drawing reads (a node's
// transform, visibility or children, a sprite's quad, an atlas's quads, a texture's pixels, a
// colour, a shader or its uniforms, the GL view) moves it on; code that draws from state
// this cannot see (time-driven or random shaders, per-frame simulations, armatures while they
// play) moves it on each time it draws, so it is drawn every frame. A setter given the value
// already held, and drawing a picture again, move nothing. The frame loop draws a frame only when the
// revision moved since the frame it last drew; otherwise the picture on screen is still true.
// Nodes live on the frame's thread, so a plain counter is enough.

#include <cstdint>

namespace ve {

extern std::uint64_t g_uSceneRevision;

inline void veSceneChanged() { ++g_uSceneRevision; }
inline std::uint64_t veSceneRevision() { return g_uSceneRevision; }

// While the director draws the scene: state drawing sets as it goes (a shader's uniforms for
// each node) is the drawing itself; set outside it, the same state is a change to the picture.
extern bool g_bDrawingScene;
inline bool veDrawingScene() { return g_bDrawingScene; }

} // namespace ve
