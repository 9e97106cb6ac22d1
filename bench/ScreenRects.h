#pragma once
// What an open screen puts on the surface, as a raw batch would draw it: the benchmarks of
// whole screens compare the engine against drawing these rectangles once.
#include "bench/BenchGL.h"
#include "engine/core/VeGeometry.h"

#include <vector>

namespace ve {
class VeNode;
}

namespace ve::bench {

// The world rectangle of every visible sprite (image pieces and labels included) and colour
// layer of the tree under node, widgets' renderers among them, cut to the clipping layouts
// around it and to clip.
void collectRects(VeNode* node, const VeRect& clip, std::vector<VeRect>& rects);

// The first rects.size() quads of the batch, one per rectangle.
void fillQuads(RawQuadBatch& batch, const std::vector<VeRect>& rects);

}  // namespace ve::bench
