#pragma once

#include "engine/core/Rgba.h"
#include "engine/core/Vec3.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

// A strip through a list of points, in world space or the object's own space.
class LineRenderer final : public Renderer {
    TW_COMPONENT(LineRenderer)

public:
    // The most points an authored line may have.
    static constexpr size_t MAX_POSITIONS = 10000;

    // The points in order, metres, in world space or the object's (UseWorldSpace).
    std::vector<Vec3> Positions;
    // Metres across, blended from the first point to the last, as are the colours.
    float StartWidth = 0.1f;
    // Metres across at the last point.
    float EndWidth = 0.1f;
    // At the first point, multiplied by the material's colour.
    Rgba StartColor = Rgba::White();
    // At the last point, multiplied by the material's colour.
    Rgba EndColor = Rgba::White();
    // Positions are world space; false: the object's local space, moved with it.
    bool UseWorldSpace = true;

    // Grows the list when `index` is past its end.
    void SetPosition(size_t index, const Vec3& p);
    // Cuts the list or grows it with points at the origin.
    void SetPositionCount(size_t count) { Positions.resize(count); }
    void Reflect(Fields& f) override;
};

} // namespace engine
