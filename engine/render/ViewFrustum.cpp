#include "engine/render/ViewFrustum.h"

namespace engine {

ViewFrustum::ViewFrustum(const Mat4& viewProjection)
{
    // Each plane is the clip row w plus or minus the row of x, y or z (Gribb and Hartmann).
    const auto row = [&](int r) { return Vec3{viewProjection.m[0][r], viewProjection.m[1][r], viewProjection.m[2][r]}; };
    const auto rowW = [&](int r) { return viewProjection.m[3][r]; };
    const int rows[6][2] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
    for (int i = 0; i < 6; ++i) {
        const int r = rows[i][0];
        const float s = static_cast<float>(rows[i][1]);
        const Vec3 n = row(3) + row(r) * s;
        const float d = rowW(3) + rowW(r) * s;
        const float len = n.Magnitude();
        _planes[i] = len > 0.0f ? Plane(n / len, d / len) : Plane(Vec3{0, 0, 0}, 1.0f);
    }
}

bool ViewFrustum::SeesSphere(const Vec3& centre, float radius) const
{
    for (const Plane& p : _planes) {
        if (p.GetDistanceToPoint(centre) < -radius) return false;
    }
    return true;
}

} // namespace engine
