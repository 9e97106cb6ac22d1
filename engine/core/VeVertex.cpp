/*
 * Builds the triangle-strip vertices of a stroked polyline. For each point a unit offset direction
 * p is chosen, and the two vertices point ± p·stroke/2 are written. Consecutive pairs are then
 * tested with vertexLineIntersect, and the later pair is swapped wherever its quad would twist.
 * vertexLineIntersect does its work in a frame where A is the origin and AB lies along +x.
 */
#include "engine/core/VeVertex.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ve {

namespace {

// Rotates a vector 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
VePoint perp(const VePoint& v) { return VePoint(-v.y, v.x); }

float dot(const VePoint& a, const VePoint& b) { return a.x * b.x + a.y * b.y; }

constexpr float kSharpAngle = 1.2217305f;    // 70 degrees
constexpr float kStraightAngle = 2.9670596f; // 170 degrees

}  // namespace

void vertexLineToPolygon(const VePoint* points, float stroke, float* vertices, unsigned int offset,
                         unsigned int count) {
    const unsigned int total = offset + count;
    if (total <= 1) return;

    const float half = stroke / 2.0f;
    for (unsigned int i = offset; i < total; ++i) {
        VePoint p;
        // An end point has only one neighbour, so its offset is perpendicular to the single
        // segment it touches.
        if (i == 0) {
            p = perp(normalizePoint(points[0] - points[1]));
        } else if (i == total - 1) {
            p = perp(normalizePoint(points[total - 2] - points[total - 1]));
        } else {
            const VePoint u = normalizePoint(points[i + 1] - points[i]);
            const VePoint v = normalizePoint(points[i - 1] - points[i]);
            // Rounding can push the dot product of unit vectors just past 1 in magnitude.
            const float angle = std::acos(std::clamp(dot(u, v), -1.0f, 1.0f));
            // u and v point from this point to its neighbours. At a sharp bend (under 70°) their
            // bisector runs along the strip, so its perpendicular is used. Between 70° and 170°
            // the bisector already points across the strip. Near straight, u + v approaches zero,
            // so the chord from the previous point to the next is used instead. Example: a
            // right-angle corner gives about 1.571 rad, so p is the bisector itself.
            if (angle < kSharpAngle) {
                p = perp(normalizePoint((u + v) / 2.0f));
            } else if (angle < kStraightAngle) {
                p = normalizePoint((u + v) / 2.0f);
            } else {
                p = perp(normalizePoint(points[i + 1] - points[i - 1]));
            }
        }
        const VePoint left = points[i] + p * half;
        const VePoint right = points[i] - p * half;
        vertices[i * 4 + 0] = left.x;
        vertices[i * 4 + 1] = left.y;
        vertices[i * 4 + 2] = right.x;
        vertices[i * 4 + 3] = right.y;
    }

    // Where the quad between two points would cross itself, swap the later pair.
    const unsigned int first = offset > 0 ? offset - 1 : 0;
    for (unsigned int j = first; j + 1 < total; ++j) {
        float* a = vertices + j * 4;
        float* b = a + 4;
        float s = 0.0f;
        const bool crosses = vertexLineIntersect(a[0], a[1], b[2], b[3], a[2], a[3], b[0], b[1], &s);
        // A is a's first vertex, B is b's second, C is a's second and D is b's first. An untwisted
        // quad has diagonals AB and CD crossing between A and B, and anything else triggers the
        // swap.
        if (!crosses || s < 0.0f || s > 1.0f) {
            std::swap(b[0], b[2]);
            std::swap(b[1], b[3]);
        }
    }
}

bool vertexLineIntersect(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                         float dy, float* s) {
    if ((ax == bx && ay == by) || (cx == dx && cy == dy)) return false;

    // Move A to the origin and rotate B onto the positive x axis.
    bx -= ax;
    by -= ay;
    cx -= ax;
    cy -= ay;
    dx -= ax;
    dy -= ay;
    // Non-zero, because A = B was rejected above.
    const float distance = std::sqrt(bx * bx + by * by);
    const float cosine = bx / distance;
    const float sine = by / distance;

    float x = cx * cosine + cy * sine;
    cy = cy * cosine - cx * sine;
    cx = x;
    x = dx * cosine + dy * sine;
    dy = dy * cosine - dx * sine;
    dx = x;

    // After the rotation AB lies on the x axis, so C and D at equal height means CD is parallel to
    // it.
    if (cy == dy) return false;
    *s = (dx + (cx - dx) * dy / (dy - cy)) / distance;
    return true;
}

}  // namespace ve
