#pragma once
// The few 3- and 4-component vector functions the matrix stack and projections need.

namespace ve {

struct kmMat4;

struct kmVec3 {
    float x, y, z;
};

struct kmVec4 {
    float x, y, z, w;
};

kmVec3* kmVec3Fill(kmVec3* out, float x, float y, float z);
kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* v);
kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* v1, const kmVec3* v2);
kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* v1, const kmVec3* v2);
float kmVec3Length(const kmVec3* v);
// A zero vector gives non-finite components.
kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* v);
// (x, y, z, 1) transformed by m, then divided by the resulting w.
kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m);

kmVec4* kmVec4Fill(kmVec4* out, float x, float y, float z, float w);
// m times v, v taken as a column.
kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m);

}  // namespace ve
