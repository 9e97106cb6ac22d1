#pragma once
// Turning a stroked polyline into a triangle strip (used by trails such as the motion streak).

#include "engine/core/VeGeometry.h"

namespace ve {

// Computes the two edge vertices of points offset .. offset + count - 1 of the polyline
// `points` (offset + count points in all) for a stroke of width `stroke`. `vertices` holds
// x, y floats, two vertices (four floats) per point: vertex 2i = point i + p, vertex
// 2i + 1 = point i - p. Pairs are then swapped where needed so the strip never twists.
// Nothing happens for fewer than two points.
void vertexLineToPolygon(const VePoint* points, float stroke, float* vertices, unsigned int offset,
                         unsigned int count);

// Where the line A-B crosses the line C-D, as a fraction `s` of |AB| from A. False when
// either line is degenerate (A = B or C = D) or the lines are parallel.
bool vertexLineIntersect(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                         float dy, float* s);

}  // namespace ve
