#pragma once

#include "engine/core/Vec3.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <vector>

namespace game {

// What the two level decoration generators share: a regular lattice over an area, each point
// jittered at random, and a random decoration at every point that falls well inside one of
// the rectangles to decorate. The decorations are copies of templates made children of the
// generator; they take no part in the grid or the path search (the grid is built from the
// layout's blocks before they exist, and decorations carry no colliders).
class DecorationGenerator : public engine::Component {
public:
    // The closest the lattice's points may be, in world units.
    static constexpr float MIN_STEP = 0.1f;
    // The most lattice points one generator walks; a larger lattice places nothing (and says
    // so in the log). The map loader keeps the lattices of all of a map's markers together
    // within this.
    static constexpr int64_t MAX_LATTICE_POINTS = 250000;

    // How many points from, from + step, from + 2 step ... lie below `to`: 0 when `to` is not
    // above `from` or the step is not above 0. A double, since a far area with a small step
    // can ask for more than an integer holds.
    static double LatticeSteps(double from, double to, double step);

    // A rectangle seen from above: a floor piece or a plane, by its transform.
    struct Rect {
        engine::Vec3 Position; // world
        engine::Vec3 Scale;    // local
        float ParentScaleX = 1.0f;
        float ParentScaleZ = 1.0f;

        static Rect Of(const engine::Transform& t);
        float Bottom() const { return Position.y - Scale.y * 0.5f; }
        float Top() const { return Position.y + Scale.y * 0.5f; }
    };
    // The area the lattice covers. Every bound starts at 0, so it always holds the world origin.
    struct Area {
        float MinX = 0.0f, MinZ = 0.0f, MaxX = 0.0f, MaxZ = 0.0f, Top = 0.0f;
        static Area Around(const std::vector<Rect>& rects);
    };

    // True when `position` lies, in x and z, at least _indent / 3 inside one of `rects`
    // (half-sizes taken with the parent's scale). The height is not compared.
    bool ContainPositionIndent(const std::vector<Rect>& rects, engine::Vec3 position) const;
    // The number of lattice points over `area` with this generator's step and indent.
    double LatticePoints(const Area& area) const;

    float Deviation() const { return _deviation; }
    float StepXZ() const { return _stepXZ; }
    float Indent() const { return _indent; }
    float ScaleMultiplier() const { return _scaleMultiplier; }
    const std::vector<engine::Ref<engine::GameObject>>& ObjectsToSpawn() const { return _objectsToSpawn; }
    void SetObjectsToSpawn(std::vector<engine::Ref<engine::GameObject>> objects) { _objectsToSpawn = std::move(objects); }
    void SetLattice(float stepXZ, float deviation, float indent, float scaleMultiplier);

    void Reflect(engine::Fields& f) override;

protected:
    // Walks the lattice over `area` (from _indent inside its edges, _stepXZ apart) and places a
    // decoration at each jittered point at the area's top that lies inside `rects`.
    void Scatter(const Area& area, const std::vector<Rect>& rects);

    std::vector<engine::Ref<engine::GameObject>> _objectsToSpawn;
    float _deviation = 0.0f;
    float _stepXZ = 0.0f;
    float _indent = 0.0f;
    float _scaleMultiplier = 1.0f;

private:
    void Place(engine::Vec3 position);
};

} // namespace game
