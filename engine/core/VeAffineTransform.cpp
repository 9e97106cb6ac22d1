/*
 * Builds, applies and combines 2D affine transforms stored as a, b, c, d, tx, ty. Point mapping is
 * done in double and rounded to float once. Rectangles map through their four corners. Translate
 * and Rotate apply their step in the transform's own local space before the transform itself.
 * affineToGL expands a transform into a 4x4 matrix for GL.
 */
#include "engine/core/VeAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace ve {

VeAffineTransform VeAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return VeAffineTransform{a, b, c, d, tx, ty};
}

VeAffineTransform VeAffineTransformMakeIdentity() { return VeAffineTransformIdentity; }

VePoint VePointApplyAffineTransform(const VePoint& point, const VeAffineTransform& t) {
    const double x = point.x;
    const double y = point.y;
    return VePoint(static_cast<float>(double(t.a) * x + double(t.c) * y + t.tx),
                   static_cast<float>(double(t.b) * x + double(t.d) * y + t.ty));
}

// All four corners are mapped because rotation or shear can move any of them to an extreme. Worked
// example: a 90° rotation (a=0, b=1, c=-1, d=0) of rect (0, 0, 2, 1) maps its corners to (0,0),
// (0,2), (-1,0) and (-1,2), giving rect (-1, 0, 1, 2).
VeRect VeRectApplyAffineTransform(const VeRect& rect, const VeAffineTransform& t) {
    const float top = rect.getMinY();
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMaxY();

    const VePoint corners[4] = {
        VePointApplyAffineTransform(VePoint(left, top), t),
        VePointApplyAffineTransform(VePoint(right, top), t),
        VePointApplyAffineTransform(VePoint(left, bottom), t),
        VePointApplyAffineTransform(VePoint(right, bottom), t),
    };
    float minX = corners[0].x, maxX = corners[0].x;
    float minY = corners[0].y, maxY = corners[0].y;
    for (const VePoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return VeRect(minX, minY, maxX - minX, maxY - minY);
}

VeAffineTransform VeAffineTransformTranslate(const VeAffineTransform& t, float x, float y) {
    // The offset added is the linear part of t applied to (x, y), so the move happens in t's local
    // space. Worked example: with a = d = 2, translating by (3, 0) adds 6 to tx.
    return VeAffineTransform{t.a, t.b, t.c, t.d, t.tx + t.a * x + t.c * y, t.ty + t.b * x + t.d * y};
}

VeAffineTransform VeAffineTransformRotate(const VeAffineTransform& t, float angle) {
    const float s = static_cast<float>(std::sin(double(angle)));
    const float k = static_cast<float>(std::cos(double(angle)));
    // This right-multiplies the linear part by a rotation of angle radians, so points are rotated
    // first and then mapped by t. The translation is left as it was.
    return VeAffineTransform{t.a * k + t.c * s, t.b * k + t.d * s, t.c * k - t.a * s,
                             t.d * k - t.b * s, t.tx, t.ty};
}

VeAffineTransform VeAffineTransformConcat(const VeAffineTransform& t1, const VeAffineTransform& t2) {
    // Each entry is the row of t1 times t2's matrix, so a point goes through t1 and then t2.
    // Worked example: t1 translating by (1, 0) then t2 scaling by 2 gives tx = 2.
    return VeAffineTransform{t1.a * t2.a + t1.b * t2.c,
                             t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,
                             t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                             t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

VeAffineTransform VeAffineTransformInvert(const VeAffineTransform& t) {
    // q is one over the determinant. The linear part becomes the adjugate scaled by q, and the
    // offset is chosen so that inverting undoes t's translation.
    const float q = 1.0f / (t.a * t.d - t.b * t.c);
    return VeAffineTransform{q * t.d, -q * t.b, -q * t.c, q * t.a,
                             q * (t.c * t.ty - t.d * t.tx), q * (t.b * t.tx - t.a * t.ty)};
}

void affineToGL(const VeAffineTransform& t, float* m) {
    // The matrix is zeroed first, so only the 2D entries plus z and w scale are set. In
    // column-major order, m[12] and m[13] form the translation column.
    std::fill(m, m + 16, 0.0f);
    m[0] = t.a;
    m[1] = t.b;
    m[4] = t.c;
    m[5] = t.d;
    m[10] = 1.0f;
    m[12] = t.tx;
    m[13] = t.ty;
    m[15] = 1.0f;
}

}  // namespace ve
