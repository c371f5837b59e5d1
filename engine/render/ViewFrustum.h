#pragma once

#include "engine/core/Mat4.h"
#include "engine/core/Plane.h"

namespace engine {

// The six planes of a view volume, taken from a view-projection matrix, for throwing away
// what cannot be seen before it is drawn. The tests are conservative: a sphere that only
// touches the volume counts as seen.
class ViewFrustum {
public:
    ViewFrustum() = default;
    explicit ViewFrustum(const Mat4& viewProjection);

    bool SeesSphere(const Vec3& centre, float radius) const;
    const Plane& GetPlane(int i) const { return _planes[i]; }

private:
    Plane _planes[6];
};

} // namespace engine
