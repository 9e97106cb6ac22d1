#pragma once
// 4x4 float matrices in column-major order (elements 12, 13, 14 hold the translation).

#include "engine/math/kmVec.h"

namespace ve {

struct kmMat4 {
    float mat[16];
};

// The truncated factor the projections have always used.
constexpr float kmDegreesToRadiansFactor = 0.017453f;
float kmDegreesToRadians(float degrees);

kmMat4* kmMat4Identity(kmMat4* out);
// out and m must be different matrices.
kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* m);
// out = m1 * m2; out may be m1 or m2.
kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* m1, const kmMat4* m2);
// Null, with out unchanged, when m is singular.
kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m);
kmMat4* kmMat4Translation(kmMat4* out, float x, float y, float z);
// Null, with out unchanged, for a degenerate frustum.
kmMat4* kmMat4PerspectiveProjection(kmMat4* out, float fovY, float aspect, float zNear, float zFar);
kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top,
                                     float nearVal, float farVal);
kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* centre, const kmVec3* up);

}  // namespace ve
