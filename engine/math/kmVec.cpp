/*
 * Plain 3- and 4-component vector arithmetic into caller-supplied outputs, used by the look-at
 * builder and to transform points by column-major matrices.
 */
#include "engine/math/kmVec.h"

#include <cmath>

#include "engine/math/kmMat4.h"

namespace ve {

kmVec3* kmVec3Fill(kmVec3* out, float x, float y, float z) {
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* v) {
    if (out != v) *out = *v;
    return out;
}

kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* v1, const kmVec3* v2) {
    return kmVec3Fill(out, v1->x - v2->x, v1->y - v2->y, v1->z - v2->z);
}

kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* v1, const kmVec3* v2) {
    // Right-handed: (1, 0, 0) x (0, 1, 0) gives (0, 0, 1). All three components are computed
    // before out is written, so out may be v1 or v2.
    return kmVec3Fill(out, v1->y * v2->z - v1->z * v2->y, v1->z * v2->x - v1->x * v2->z,
                      v1->x * v2->y - v1->y * v2->x);
}

float kmVec3Length(const kmVec3* v) { return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z); }

kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* v) {
    // Example: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    const float l = 1.0f / kmVec3Length(v);
    return kmVec3Fill(out, v->x * l, v->y * l, v->z * l);
}

kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m) {
    const kmVec4 in{v->x, v->y, v->z, 1.0f};
    kmVec4 r;
    kmVec4Transform(&r, &in, m);
    // A w of zero, such as a point on a perspective projection's eye plane, gives non-finite
    // components.
    return kmVec3Fill(out, r.x / r.w, r.y / r.w, r.z / r.w);
}

kmVec4* kmVec4Fill(kmVec4* out, float x, float y, float z, float w) {
    out->x = x;
    out->y = y;
    out->z = z;
    out->w = w;
    return out;
}

kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m) {
    const float* a = m->mat;
    // Reads v through a copy, so out may be v.
    const kmVec4 in = *v;
    return kmVec4Fill(out, a[0] * in.x + a[4] * in.y + a[8] * in.z + a[12] * in.w,
                      a[1] * in.x + a[5] * in.y + a[9] * in.z + a[13] * in.w,
                      a[2] * in.x + a[6] * in.y + a[10] * in.z + a[14] * in.w,
                      a[3] * in.x + a[7] * in.y + a[11] * in.z + a[15] * in.w);
}

}  // namespace ve
