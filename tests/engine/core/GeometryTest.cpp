/*
 * Checks the 2D geometry value types and free functions. These cover equality with an absolute
 * epsilon, rectangle containment, vector helpers, parsing points, sizes and rectangles from brace
 * text, and affine transform composition, inversion and conversion to a 4x4 GL matrix. Each test
 * lists its cases in a table and loops over them, printing the inputs when a case fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/VeAffineTransform.h"
#include "engine/core/VeGeometry.h"

namespace ve {
namespace {

TEST(Geometry, EqualityUsesAbsoluteEpsilon) {
    struct Case {
        VePoint a, b;
        bool equal;
    } cases[] = {
        {{0, 0}, {1e-8f, -1e-8f}, true},
        {{1000, 0}, {1000.0001f, 0}, false},
        {{1, 1}, {1, 1}, true},
        {{0, 0}, {0, 2e-7f}, false},
    };
    // Each coordinate is compared against a fixed tolerance, not a relative one: a difference of
    // 1e-8 is equal and 2e-7 is not, and 1000.0001f, which differs from 1000 by about 6e-5, is not
    // equal either.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.equals(c.b), c.equal) << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y;
    }
    EXPECT_TRUE(VeSize(2, 3).equals(VeSize(2, 3)));
    // Rectangles compare both origin and size, so a single differing height is enough to make them
    // unequal.
    EXPECT_FALSE(VeRect(0, 0, 1, 1).equals(VeRect(0, 0, 1, 1.5f)));
}

TEST(Geometry, RectContainsEdgesOnly) {
    struct Case {
        VeRect rect;
        VePoint p;
        bool inside;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 10}, true},
        {{0, 0, 10, 10}, {0, 0}, true},
        {{0, 0, 10, 10}, {10.0001f, 5}, false},
        {{0, 0, 10, 10}, {5, -0.001f}, false},
        {{0, 0, -10, 10}, {-5, 5}, false},
        {{0, 0, -10, 10}, {0, 5}, false},
    };
    // containsPoint includes all four edges, so (0, 0) and (10, 10) lie inside a 10 by 10
    // rectangle. A rectangle of negative width contains nothing, not even a point on its origin
    // edge.
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(Geometry, VectorHelpers) {
    // Normalising the zero vector returns the unit x vector instead of dividing by zero.
    EXPECT_TRUE(normalizePoint(VePointZero).equals(VePoint(1, 0)));
    EXPECT_TRUE(VePointZero.normalize().equals(VePoint(1, 0)));
    EXPECT_TRUE(VePoint(0, 3).normalize().equals(VePoint(0, 1)));
    EXPECT_FLOAT_EQ(pointLength(VePoint(3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(VePoint(1, 1).getDistance(VePoint(4, 5)), 5.0f);
    // pointToAngle gives the angle from the positive x axis in radians: straight up is pi/2, and
    // left is pi.
    EXPECT_FLOAT_EQ(pointToAngle(VePoint(0, 2)), float(M_PI / 2));
    EXPECT_FLOAT_EQ(pointToAngle(VePoint(-1, 0)), float(M_PI));

    struct Clamp {
        float value, a, b, expected;
    } clamps[] = {
        {5, 10, 0, 5}, {-1, 10, 0, 0}, {11, 0, 10, 10}, {10, 0, 10, 10}, {0, 0, 10, 0},
    };
    // clampFloat orders its bounds first, so 5 within (10, 0) stays 5 and -1 clamps to 0; a value
    // on a bound is returned as it is.
    for (const Clamp& c : clamps) {
        EXPECT_EQ(clampFloat(c.value, c.a, c.b), c.expected) << c.value << " in " << c.a << ".." << c.b;
    }

    struct Pow {
        std::uint32_t in, out;
    } pows[] = {{0, 0}, {1, 1}, {2, 2}, {5, 8}, {64, 64}, {1025, 2048}, {0x80000000u, 0x80000000u}};
    // nextPowerOfTwo leaves 0 and exact powers unchanged and rounds the rest up: 5 gives 8 and
    // 1025 gives 2048, while the top 32-bit power 0x80000000 stays itself.
    for (const Pow& p : pows) EXPECT_EQ(nextPowerOfTwo(p.in), p.out) << p.in;
}

TEST(Geometry, PointAndSizeFromString) {
    struct Case {
        const char* text;
        VePoint expected;
    } cases[] = {
        {"{3,4}", {3, 4}},
        {"{ 1.5 , 2}", {1.5f, 2}},
        {"{a,b}", {0, 0}},
        {"pre{-1,2e1}post", {-1, 20}},
        {"3,4", {0, 0}},
        {"{3}", {0, 0}},
        {"{3,4,5}", {0, 0}},
        {"{,4}", {0, 0}},
        {"{3,}", {0, 0}},
        {"{{3,4}}", {0, 0}},
        {"}3,4{", {0, 0}},
        {"{}", {0, 0}},
        {"", {0, 0}},
        {nullptr, {0, 0}},
    };
    // Point text must be exactly one brace pair around two comma-separated numbers. Text outside
    // the pair is skipped, but a missing brace or number, a third number or nested braces all
    // yield zero. Numbers use the usual float syntax, so 2e1 is 20.
    for (const Case& c : cases) {
        const std::string name = c.text ? c.text : "(null)";
        EXPECT_TRUE(VePointFromString(c.text).equals(c.expected)) << name;
        // Sizes are parsed with the same grammar, so each row's point doubles as the expected
        // size.
        EXPECT_TRUE(VeSizeFromString(c.text).equals(VeSize(c.expected))) << name;
    }
    // Every non-zero row above must really parse, not just land on zero by accident.
    EXPECT_FLOAT_EQ(VeSizeFromString("{7,9}").height, 9.0f);
}

TEST(Geometry, RectFromString) {
    struct Case {
        const char* text;
        VeRect expected;
    } cases[] = {
        {"{{0,0},{100,50}}", {0, 0, 100, 50}},
        {"{{1.5,-2},{3,4}}", {1.5f, -2, 3, 4}},
        {" {{1,2}, {3,4}} tail", {1, 2, 3, 4}},
        {"{{0,0},{100,50}", {0, 0, 0, 0}},
        {"{{0,0}{100,50}}", {0, 0, 0, 0}},
        {"{{0,0},{100}}", {0, 0, 0, 0}},
        {"{0,0,100,50}", {0, 0, 0, 0}},
        {"}}}{", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {nullptr, {0, 0, 0, 0}},
    };
    // A rectangle must be written as a braced point, a comma and a braced size, all inside one
    // outer pair. Spaces and trailing text are allowed, and any other shape gives the zero
    // rectangle.
    for (const Case& c : cases) {
        const VeRect r = VeRectFromString(c.text);
        EXPECT_TRUE(r.equals(c.expected))
            << (c.text ? c.text : "(null)") << " -> " << r.origin.x << "," << r.origin.y << ","
            << r.size.width << "," << r.size.height;
    }
}

// Compares the six fields one by one within 1e-5, naming the field index when one fails.
void expectTransform(const VeAffineTransform& t, const VeAffineTransform& e, const char* name) {
    const float got[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
    const float want[6] = {e.a, e.b, e.c, e.d, e.tx, e.ty};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << name << " field " << i;
}

TEST(AffineTransform, Operations) {
    const VeAffineTransform translate5 = VeAffineTransformMake(1, 0, 0, 1, 5, 0);
    const VeAffineTransform scale2 = VeAffineTransformMake(2, 0, 0, 2, 0, 0);
    const VeAffineTransform general = VeAffineTransformMake(2, 1, -1, 3, 4, -7);

    struct Case {
        const char* name;
        VeAffineTransform got, expected;
    } cases[] = {
        {"identity", VeAffineTransformMakeIdentity(), {1, 0, 0, 1, 0, 0}},
        {"translate then scale", VeAffineTransformConcat(translate5, scale2), {2, 0, 0, 2, 10, 0}},
        {"scale then translate", VeAffineTransformConcat(scale2, translate5), {2, 0, 0, 2, 5, 0}},
        {"translate", VeAffineTransformTranslate(scale2, 1, 2), {2, 0, 0, 2, 2, 4}},
        {"rotate quarter", VeAffineTransformRotate(VeAffineTransformIdentity, float(M_PI / 2)),
         {0, 1, -1, 0, 0, 0}},
        {"invert then concat", VeAffineTransformConcat(general, VeAffineTransformInvert(general)),
         VeAffineTransformIdentity},
    };
    // Concat(t1, t2) applies t1 first: translating by 5 and then scaling by 2 moves the
    // translation to 10, while the reverse order leaves it at 5. Translate works in the
    // transform's own space, so (1, 2) under scale 2 becomes (2, 4). A quarter turn sets b to the
    // sine and c to minus the sine.
    for (const Case& c : cases) expectTransform(c.got, c.expected, c.name);

    // The origin goes through translate5 and then scale2: (0 + 5) * 2 = 10.
    const VePoint origin = VePointApplyAffineTransform(VePointZero, VeAffineTransformConcat(translate5, scale2));
    EXPECT_TRUE(origin.equals(VePoint(10, 0)));
    const VePoint p = VePointApplyAffineTransform(VePoint(1, 2), general);
    // The expected point spells out x = a*x + c*y + tx and y = b*x + d*y + ty term by term.
    EXPECT_TRUE(p.equals(VePoint(2 - 2 + 4, 1 + 6 - 7)));

    // The determinant 1*4 - 2*2 is zero, and the inverse comes back with non-finite fields instead
    // of failing.
    const VeAffineTransform singular = VeAffineTransformInvert(VeAffineTransformMake(1, 2, 2, 4, 0, 0));
    EXPECT_FALSE(std::isfinite(singular.a));
}

TEST(AffineTransform, RectBoundsAndGLMatrix) {
    const VeAffineTransform rotation = VeAffineTransformRotate(VeAffineTransformIdentity, float(M_PI / 2));
    // The rotated rectangle's corners span x from -1 to 0 and y from 0 to 2, so the bounding box
    // is 1 wide and 2 high.
    const VeRect r = VeRectApplyAffineTransform(VeRect(0, 0, 2, 1), rotation);
    EXPECT_NEAR(r.origin.x, -1, 1e-6f);
    EXPECT_NEAR(r.origin.y, 0, 1e-6f);
    EXPECT_NEAR(r.size.width, 1, 1e-6f);
    EXPECT_NEAR(r.size.height, 2, 1e-6f);

    float m[16];
    // Every element is preset to 99, so any element affineToGL leaves unwritten would show.
    for (float& e : m) e = 99.0f;
    affineToGL(VeAffineTransformMake(1, 2, 3, 4, 5, 6), m);
    // The layout is column-major: a and b fill the first column, c and d the second, and tx and ty
    // the fourth, while the z row and column are identity.
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], expected[i]) << "element " << i;
}

}  // namespace
}  // namespace ve
