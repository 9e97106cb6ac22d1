/*
 * Tests vertexLineToPolygon and vertexLineIntersect. vertexLineToPolygon turns a polyline into a
 * triangle strip: each point gives two vertices, four floats, set half the stroke width to either
 * side, at floats 4i to 4i+3 for point i. vertexLineIntersect finds where line AB meets line CD
 * and reports the meeting point as a parameter s along AB.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/VeVertex.h"

namespace ve {
namespace {

TEST(Vertex, TwoPointsGiveHalfStrokeEitherSide) {
    const VePoint points[] = {{0, 0}, {10, 0}};
    float v[8] = {};
    // Stroke 4 puts each vertex 2 from its point, so point 0 gives (0,-2) and (0,2), and point 1
    // gives (10,-2) and (10,2).
    vertexLineToPolygon(points, 4.0f, v, 0, 2);
    // First point: perp of (P0 - P1) = perp(-1, 0) = (0, -1).
    const float expected[8] = {0, -2, 0, 2, 10, -2, 10, 2};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(v[i], expected[i]) << "float " << i;
}

TEST(Vertex, StripNeverTwistsAcrossCorners) {
    // A zig-zag and a sharp hairpin: every quad (vertices 2j, 2j+1, 2j+2, 2j+3) must have its
    // diagonals a1-b2 and a2-b1 crossing inside the first diagonal.
    const std::vector<std::vector<VePoint>> lines = {
        {{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 10}},
        {{0, 0}, {10, 0}, {0, 1}},
        {{0, 0}, {0, 10}, {0, 20}},
    };
    // The lines cover a zig-zag, a hairpin that turns back on itself, and three collinear points.
    for (const auto& line : lines) {
        // Each point takes four floats.
        std::vector<float> v(line.size() * 4, 0.0f);
        vertexLineToPolygon(line.data(), 2.0f, v.data(), 0, static_cast<unsigned>(line.size()));
        for (size_t j = 0; j + 1 < line.size(); ++j) {
            const float* a = &v[j * 4];
            const float* b = a + 4;
            float s = -1.0f;
            // The diagonals a1 to b2 and a2 to b1 must cross at s between 0 and 1 along the first
            // diagonal; otherwise the quad would fold into a bow-tie.
            ASSERT_TRUE(vertexLineIntersect(a[0], a[1], b[2], b[3], a[2], a[3], b[0], b[1], &s))
                << "segment " << j;
            EXPECT_GE(s, 0.0f) << "segment " << j;
            EXPECT_LE(s, 1.0f) << "segment " << j;
        }
    }
}

TEST(Vertex, OffsetComputesOnlyNewPointsAndFewerThanTwoDoesNothing) {
    const VePoint points[] = {{0, 0}, {10, 0}, {20, 0}};
    float full[12] = {};
    vertexLineToPolygon(points, 2.0f, full, 0, 3);
    float partial[12];
    for (float& f : partial) f = 7.0f;
    // Offset 2 with count 1 writes only point 2's floats 8 to 11, and they match the full run, so
    // the earlier point is still read as its neighbour.
    vertexLineToPolygon(points, 2.0f, partial, 2, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(partial[i], 7.0f) << "point 0 untouched";
    for (int i = 8; i < 12; ++i) EXPECT_FLOAT_EQ(partial[i], full[i]) << "float " << i;

    float single[4] = {5, 5, 5, 5};
    // One point is fewer than two, so nothing is written.
    vertexLineToPolygon(points, 2.0f, single, 0, 1);
    for (float f : single) EXPECT_EQ(f, 5.0f);
}

TEST(Vertex, LineIntersect) {
    struct Case {
        const char* name;
        float p[8];
        bool ok;
        float s;
    } cases[] = {
        {"cross at middle", {0, 0, 10, 0, 5, -5, 5, 5}, true, 0.5f},
        {"cross beyond B", {0, 0, 10, 0, 20, -1, 20, 1}, true, 2.0f},
        {"parallel", {0, 0, 10, 0, 0, 1, 10, 1}, false, 0},
        {"A equals B", {1, 1, 1, 1, 0, 0, 5, 5}, false, 0},
        {"C equals D", {0, 0, 10, 0, 3, 3, 3, 3}, false, 0},
        {"rotated", {0, 0, 10, 10, 0, 10, 10, 0}, true, 0.5f},
    };
    // Cases: s is measured along AB as lines, not segments, so a crossing at x = 20 on AB from 0
    // to 10 gives 2.0; parallel lines and a zero-length AB or CD return false.
    for (const Case& c : cases) {
        float s = -99.0f;
        const bool ok = vertexLineIntersect(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7], &s);
        EXPECT_EQ(ok, c.ok) << c.name;
        // s is compared only when a crossing is both expected and reported.
        if (ok && c.ok) {
            EXPECT_NEAR(s, c.s, 1e-5f) << c.name;
        }
    }
}

}  // namespace
}  // namespace ve
