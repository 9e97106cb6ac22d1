#pragma once
// 2D affine transforms: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).

#include "engine/core/VeGeometry.h"

namespace ve {

struct VeAffineTransform {
    float a, b, c, d;
    float tx, ty;
};

static constexpr VeAffineTransform VeAffineTransformIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

VeAffineTransform VeAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
VeAffineTransform VeAffineTransformMakeIdentity();

VePoint VePointApplyAffineTransform(const VePoint& point, const VeAffineTransform& t);
// The bounding rectangle of the four transformed corners.
VeRect VeRectApplyAffineTransform(const VeRect& rect, const VeAffineTransform& t);

VeAffineTransform VeAffineTransformTranslate(const VeAffineTransform& t, float x, float y);
VeAffineTransform VeAffineTransformRotate(const VeAffineTransform& t, float angle);
// t1 followed by t2.
VeAffineTransform VeAffineTransformConcat(const VeAffineTransform& t1, const VeAffineTransform& t2);
// A singular transform gives non-finite fields rather than an error.
VeAffineTransform VeAffineTransformInvert(const VeAffineTransform& t);

// Column-major 4x4 matrix for GL.
void affineToGL(const VeAffineTransform& t, float* m);

}  // namespace ve
