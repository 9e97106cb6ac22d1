/*
 * Column-major 4x4 matrix math: identity, assignment, product, inverse, translation, two
 * projections and a look-at view. Each function writes into the caller's out and returns it. The
 * product and inverse build the result in a local matrix first, so out may alias an input. Inverse
 * and perspective return null instead of writing a partial result.
 */
#include "engine/math/kmMat4.h"

#include <cmath>
#include <utility>

#include "platform/base/VeAssert.h"

namespace ve {

namespace {

// Row r, column c of a column-major matrix.
float& at(kmMat4& m, int r, int c) { return m.mat[c * 4 + r]; }

}  // namespace

float kmDegreesToRadians(float degrees) { return degrees * kmDegreesToRadiansFactor; }

kmMat4* kmMat4Identity(kmMat4* out) {
    for (float& e : out->mat) e = 0.0f;
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* m) {
    VE_ASSERT(out != m, "You have tried to self-assign!!");
    *out = *m;
    return out;
}

kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* m1, const kmMat4* m2) {
    const float* a = m1->mat;
    const float* b = m2->mat;
    kmMat4 r;
    // Element (row, c) is row `row` of m1 dotted with column c of m2; in column-major storage the
    // elements of one row of m1 sit 4 apart.
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r.mat[c * 4 + row] = a[row] * b[c * 4] + a[4 + row] * b[c * 4 + 1] +
                                 a[8 + row] * b[c * 4 + 2] + a[12 + row] * b[c * 4 + 3];
        }
    }
    *out = r;
    return out;
}

// Gauss-Jordan elimination with full pivoting: the pivot at each step is the element of
// largest magnitude among the rows and columns not pivoted yet.
kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m) {
    kmMat4 a = *m;
    // ipiv marks columns already pivoted; indxr and indxc record each step's pivot row and column
    // so the column swaps can be undone at the end.
    int ipiv[4] = {0, 0, 0, 0};
    int indxr[4] = {0, 0, 0, 0};
    int indxc[4] = {0, 0, 0, 0};

    for (int i = 0; i < 4; ++i) {
        float big = 0.0f;
        int irow = 0;
        int icol = 0;
        for (int j = 0; j < 4; ++j) {
            if (ipiv[j] == 1) continue;
            for (int k = 0; k < 4; ++k) {
                // Because big starts at zero and the test is >=, some unpivoted element is always
                // chosen, even a zero one; the zero test below then reports the matrix singular.
                if (ipiv[k] == 0 && std::fabs(at(a, j, k)) >= big) {
                    big = std::fabs(at(a, j, k));
                    irow = j;
                    icol = k;
                }
            }
        }
        ++ipiv[icol];
        if (irow != icol) {
            for (int l = 0; l < 4; ++l) std::swap(at(a, irow, l), at(a, icol, l));
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (at(a, icol, icol) == 0.0f) return nullptr;

        const float pivinv = 1.0f / at(a, icol, icol);
        // The pivot slot is set to 1 before the row is scaled, so it ends up holding 1/pivot; the
        // inverse is built in place rather than in a separate identity matrix.
        at(a, icol, icol) = 1.0f;
        for (int l = 0; l < 4; ++l) at(a, icol, l) *= pivinv;
        for (int ll = 0; ll < 4; ++ll) {
            if (ll == icol) continue;
            const float dum = at(a, ll, icol);
            at(a, ll, icol) = 0.0f;
            // Eliminates column icol from every other row; the slot zeroed first likewise ends up
            // holding the inverse's entry.
            for (int l = 0; l < 4; ++l) at(a, ll, l) -= at(a, icol, l) * dum;
        }
    }
    // Undo the column interchanges in reverse order.
    for (int l = 3; l >= 0; --l) {
        if (indxr[l] != indxc[l]) {
            for (int k = 0; k < 4; ++k) std::swap(at(a, k, indxr[l]), at(a, k, indxc[l]));
        }
    }
    *out = a;
    return out;
}

kmMat4* kmMat4Translation(kmMat4* out, float x, float y, float z) {
    kmMat4Identity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* out, float fovY, float aspect, float zNear, float zFar) {
    // Half the field of view in radians, through the truncated factor: fovY 90 gives r about 0.785
    // and a cotangent close to 1, so with aspect 2 element 0 is about 0.5.
    const float r = kmDegreesToRadians(fovY / 2.0f);
    const float deltaZ = zFar - zNear;
    const float s = std::sin(r);
    if (deltaZ == 0.0f || s == 0.0f || aspect == 0.0f) return nullptr;

    const float cotangent = std::cos(r) / s;
    for (float& e : out->mat) e = 0.0f;
    out->mat[0] = cotangent / aspect;
    out->mat[5] = cotangent;
    out->mat[10] = -(zFar + zNear) / deltaZ;
    // Element 11 copies -z into w, so dividing by w, as kmVec3TransformCoord does, shrinks distant
    // points.
    out->mat[11] = -1.0f;
    out->mat[14] = -2.0f * zNear * zFar / deltaZ;
    return out;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top,
                                     float nearVal, float farVal) {
    for (float& e : out->mat) e = 0.0f;
    // Equal bounds on any axis divide by zero here and give non-finite entries. Example: left 0
    // and right 480 give element 0 = 2/480 and element 12 = -1, mapping x 0 to -1 and x 480 to 1.
    out->mat[0] = 2.0f / (right - left);
    out->mat[5] = 2.0f / (top - bottom);
    out->mat[10] = -2.0f / (farVal - nearVal);
    out->mat[12] = -((right + left) / (right - left));
    out->mat[13] = -((top + bottom) / (top - bottom));
    out->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
    out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* centre, const kmVec3* up) {
    kmVec3 f;
    kmVec3Subtract(&f, centre, eye);
    kmVec3Normalize(&f, &f);
    kmVec3 u0;
    kmVec3Normalize(&u0, up);
    kmVec3 s;
    // s = f x up points to the camera's right, and u = s x f makes the up axis exactly
    // perpendicular to the view direction. An up parallel to f makes s zero, and normalizing it
    // gives non-finite values.
    kmVec3Cross(&s, &f, &u0);
    kmVec3Normalize(&s, &s);
    kmVec3 u;
    kmVec3Cross(&u, &s, &f);

    kmMat4 m;
    for (float& e : m.mat) e = 0.0f;
    m.mat[0] = s.x;
    m.mat[4] = s.y;
    m.mat[8] = s.z;
    m.mat[1] = u.x;
    m.mat[5] = u.y;
    m.mat[9] = u.z;
    m.mat[2] = -f.x;
    m.mat[6] = -f.y;
    m.mat[10] = -f.z;
    m.mat[15] = 1.0f;

    kmMat4 translate;
    kmMat4Translation(&translate, -eye->x, -eye->y, -eye->z);
    // Translating by -eye first and rotating second puts the eye at the origin, looking down -z.
    kmMat4Multiply(out, &m, &translate);
    return out;
}

}  // namespace ve
