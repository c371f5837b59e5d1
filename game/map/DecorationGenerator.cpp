/*
 * Covers an area with a lattice of points, shifts each at random and puts a template copy where
 * the result falls inside a rectangle. Surfaces are described as Rects and folded into an Area by
 * Area::Around; Scatter takes both, asks ContainPositionIndent about each shifted point and calls
 * Place for those it accepts. The template list and the lattice settings must be set before
 * Scatter runs, and the random numbers come from the one global generator.
 */
#include "game/map/DecorationGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

namespace {
constexpr float INSIDE_INDENT_SHARE = 1.0f / 3.0f; // of _indent, kept free inside each rectangle
constexpr int32_t FULL_TURN = 360;                 // degrees; the y angle is a whole number below it
} // namespace

void DecorationGenerator::Reflect(engine::Fields& f)
{
    f("_objectsToSpawn", _objectsToSpawn);
    f("_deviation", _deviation).Min(0);
    f("_stepXZ", _stepXZ).Min(MIN_STEP);
    f("_indent", _indent).Min(0);
    f("_scaleMultiplier", _scaleMultiplier).Above(0);
}

// Stores the values as they come; the limits named in Reflect are not applied here. With a step of
// 0 or less LatticeSteps returns 0, so Scatter places nothing.
void DecorationGenerator::SetLattice(float stepXZ, float deviation, float indent, float scaleMultiplier)
{
    _stepXZ = stepXZ;
    _deviation = deviation;
    _indent = indent;
    _scaleMultiplier = scaleMultiplier;
}

DecorationGenerator::Rect DecorationGenerator::Rect::Of(const engine::Transform& t)
{
    Rect r;
    r.Position = t.Position();
    r.Scale = t.LocalScale();
    // Only the direct parent's scale is taken; scales further up the tree do not count.
    if (const engine::Transform* parent = t.Parent()) {
        r.ParentScaleX = parent->LocalScale().x;
        r.ParentScaleZ = parent->LocalScale().z;
    }
    return r;
}

DecorationGenerator::Area DecorationGenerator::Area::Around(const std::vector<Rect>& rects)
{
    Area a;
    // Each bound only moves outward from 0: a single rectangle centred at x = 10 and 4 wide gives
    // MinX 0 and MaxX 12, not 8 to 12.
    for (const Rect& r : rects) {
        a.MinX = std::min(a.MinX, r.Position.x - r.Scale.x * 0.5f);
        a.MinZ = std::min(a.MinZ, r.Position.z - r.Scale.z * 0.5f);
        a.MaxX = std::max(a.MaxX, r.Position.x + r.Scale.x * 0.5f);
        a.MaxZ = std::max(a.MaxZ, r.Position.z + r.Scale.z * 0.5f);
        a.Top = std::max(a.Top, r.Top());
    }
    return a;
}

bool DecorationGenerator::ContainPositionIndent(const std::vector<Rect>& rects, Vec3 position) const
{
    const float margin = _indent * INSIDE_INDENT_SHARE;
    for (const Rect& r : rects) {
        const float hx = r.Scale.x * 0.5f * r.ParentScaleX;
        const float hz = r.Scale.z * 0.5f * r.ParentScaleZ;
        // With _indent 0.9 the margin is 0.3, so a rectangle 10 wide under an unscaled parent
        // accepts points up to 4.7 from its centre. One narrower than twice the margin has a
        // negative limit and accepts none.
        if (std::abs(position.x - r.Position.x) <= hx - margin && std::abs(position.z - r.Position.z) <= hz - margin)
            return true;
    }
    return false;
}

double DecorationGenerator::LatticeSteps(double from, double to, double step)
{
    if (!(step > 0.0) || !(to > from)) return 0.0;
    // Rounding up counts the start but leaves out the end: 1 to 9 by 2 gives 4 points (1, 3, 5,
    // 7), and 1 to 10 gives 5.
    return std::ceil((to - from) / step);
}

double DecorationGenerator::LatticePoints(const Area& area) const
{
    return LatticeSteps(static_cast<double>(area.MinX) + _indent, static_cast<double>(area.MaxX) - _indent, _stepXZ) *
           LatticeSteps(static_cast<double>(area.MinZ) + _indent, static_cast<double>(area.MaxZ) - _indent, _stepXZ);
}

void DecorationGenerator::Scatter(const Area& area, const std::vector<Rect>& rects)
{
    if (_objectsToSpawn.empty()) return;
    const double points = LatticePoints(area);
    // Compared as a double, before the casts and the loops. A 300 by 300 area at step 0.5 without
    // indent has 600 * 600 = 360,000 points and is refused whole.
    if (points > static_cast<double>(MAX_LATTICE_POINTS)) {
        engine::Log::Write("decoration on \"" + GetGameObject().Name() + "\": the lattice has more than " +
                           std::to_string(MAX_LATTICE_POINTS) + " points; nothing placed");
        return;
    }
    // Counted in whole steps, each point reckoned from the start: far from the origin a float
    // plus a small step rounds back to itself, and a running sum would never reach the end.
    const double fromX = static_cast<double>(area.MinX) + _indent, toX = static_cast<double>(area.MaxX) - _indent;
    const double fromZ = static_cast<double>(area.MinZ) + _indent, toZ = static_cast<double>(area.MaxZ) - _indent;
    const auto columns = static_cast<int64_t>(LatticeSteps(fromX, toX, _stepXZ));
    const auto rows = static_cast<int64_t>(LatticeSteps(fromZ, toZ, _stepXZ));
    engine::Random& random = engine::Random::Global();
    for (int64_t i = 0; i < columns; ++i) {
        const auto x = static_cast<float>(fromX + static_cast<double>(i) * _stepXZ);
        for (int64_t j = 0; j < rows; ++j) {
            const auto z = static_cast<float>(fromZ + static_cast<double>(j) * _stepXZ);
            // Both offsets are drawn before the point is tested, so each lattice point uses two
            // draws even where nothing is placed.
            const float dx = random.Range(-_deviation, _deviation);
            const float dz = random.Range(-_deviation, _deviation);
            const Vec3 point{x + dx, area.Top, z + dz};
            if (ContainPositionIndent(rects, point)) Place(point);
        }
    }
}

void DecorationGenerator::Place(Vec3 position)
{
    engine::Random& random = engine::Random::Global();
    const int32_t count = static_cast<int32_t>(_objectsToSpawn.size());
    // The list must not be empty here; Scatter returns early when it is.
    const engine::GameObject* original = _objectsToSpawn[static_cast<size_t>(random.Range(0, count))].Get();
    const int32_t yaw = random.Range(0, FULL_TURN);
    // An empty slot leaves the point bare, after using the same two draws as a filled one.
    if (!original) return;
    engine::GameObject& copy = GetGameObject().GetScene().Instantiate(*original, &GetTransform());
    engine::Transform& t = copy.GetTransform();
    t.SetPosition(position);
    const Vec3 angles = t.LocalEulerAngles();
    t.SetLocalEulerAngles({angles.x, static_cast<float>(yaw), angles.z});
    t.SetLocalScale(t.LocalScale() * _scaleMultiplier);
}

} // namespace game
