/*
 * Builds placement, camera and projection matrices and applies them to points and directions.
 * Vectors are columns, so in a product the right-hand matrix acts first: projection * view *
 * placement takes a model point to clip space. Storage is m[column][row], which puts the
 * translation in m[3][0] to m[3][2]. View depends on TRS and Inverse, and a projected point needs
 * MultiplyPoint, since the other two multiplications ignore the bottom row.
 */
#include "engine/core/Mat4.h"

#include "engine/core/MathUtil.h"

#include <cmath>

namespace engine {

Mat4 Mat4::TRS(const Vec3& t, const Quat& r, const Vec3& s)
{
    // Each column is the image of one local axis: scaled first, then rotated. With scale (2, 1, 1)
    // and no rotation the first column is (2, 0, 0). The rotation should be of unit length, or it
    // distorts these axes.
    const Vec3 xAxis = r * Vec3{s.x, 0, 0};
    const Vec3 yAxis = r * Vec3{0, s.y, 0};
    const Vec3 zAxis = r * Vec3{0, 0, s.z};
    Mat4 out;
    out.m[0][0] = xAxis.x; out.m[0][1] = xAxis.y; out.m[0][2] = xAxis.z; out.m[0][3] = 0;
    out.m[1][0] = yAxis.x; out.m[1][1] = yAxis.y; out.m[1][2] = yAxis.z; out.m[1][3] = 0;
    out.m[2][0] = zAxis.x; out.m[2][1] = zAxis.y; out.m[2][2] = zAxis.z; out.m[2][3] = 0;
    out.m[3][0] = t.x; out.m[3][1] = t.y; out.m[3][2] = t.z; out.m[3][3] = 1;
    return out;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f)
{
    // Left-handed view space (+Z into the screen) mapped to OpenGL clip space.
    const float t = 1.0f / std::tan(fovYDegrees * DEG2RAD * 0.5f);
    // Starts as the identity, so the entries not set below are already 0, except m[3][3], which
    // has to be cleared.
    Mat4 out;
    out.m[0][0] = t / aspect;
    out.m[1][1] = t;
    // Together with m[3][2] this maps depth n to -1 and f to 1 after the divide. With n = 1 and f
    // = 3 the terms are 2 and -3: depth 1 gives (2 - 3) / 1 = -1, depth 3 gives (6 - 3) / 3 = 1.
    // Equal plane distances would divide by zero.
    out.m[2][2] = (f + n) / (f - n);
    // Copies view depth into w, so the later divide by w makes distant things smaller.
    out.m[2][3] = 1.0f;
    out.m[3][2] = -2.0f * f * n / (f - n);
    out.m[3][3] = 0.0f;
    return out;
}

// TRS places the camera in the world; its inverse brings world points into camera space, where the
// eye is the origin.
Mat4 Mat4::View(const Vec3& eye, const Quat& r) { return TRS(eye, r, Vec3::One()).Inverse(); }

Mat4 Mat4::operator*(const Mat4& o) const
{
    Mat4 out;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            // Row of this matrix times column of the other. Results go to a separate matrix
            // because both operands are still being read.
            for (int k = 0; k < 4; ++k) sum += m[k][row] * o.m[c][k];
            out.m[c][row] = sum;
        }
    }
    return out;
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const
{
    const float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    const float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
    const float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
    const float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    // For an affine matrix w is 1 and the divide changes nothing. Where w is 0, as at the eye
    // plane of a projection, the undivided coordinates are returned.
    return w != 0.0f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

Vec3 Mat4::MultiplyPoint3x4(const Vec3& p) const
{
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, so directions and offsets turn and scale but do not move. The
// result is not normalised, and under uneven scale a surface normal would not stay perpendicular.
Vec3 Mat4::MultiplyVector(const Vec3& v) const
{
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::Inverse() const
{
    // General 4x4 inverse by cofactors (the projection matrices are not affine).
    const float* a = &m[0][0];
    // Holds the adjugate, the transposed cofactors, with a[4 * column + row] as the index. The
    // same formulas serve row-major storage, because transposing and inverting can be swapped.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands the determinant along the first four stored values, reusing their cofactors.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 out;
    // Only an exact zero counts as singular; a nearly singular matrix is still inverted and can
    // give very large entries.
    if (det == 0.0f) return out;
    det = 1.0f / det;
    float* o = &out.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] * det;
    return out;
}

} // namespace engine
