/*
 * Draws a lightning stroke whose far end is moved by the movement system. Initialize places both
 * ends at the start and launches the flight; Update then redraws the zigzag up to wherever the far
 * end has got to. On arrival the line is destroyed or pushed back to the pool, so a pooled line
 * goes through Initialize again.
 */
#include "game/world/TeslaLine.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/util/MovementSystem.h"
#include "game/world/TeslaPool.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(TeslaLine)

namespace {
constexpr float STROKE_SPEED = 22.0f;
}

void TeslaLine::Reflect(engine::Fields& f) { f("_secondPoint", _secondPoint); }

void TeslaLine::Awake()
{
    static uint64_t lines = 0;
    // The running count gives lines different seeds, so bolts made together do not share one
    // shape.
    _random.Seed(0x7e51a + 0x9e3779b97f4a7c15ull * ++lines);
}

void TeslaLine::Initialize(engine::Vec3 start, engine::Vec3 end, bool generated)
{
    if (!_secondPoint) return;
    _secondPoint->SetPosition(start);
    _lineRenderer = GetComponent<engine::LineRenderer>();
    _start = start;
    if (_lineRenderer) {
        _lineRenderer->SetPositionCount(KINKS + 2);
        // Drawn at once, so a reused line does not keep the points of its previous stroke until
        // the next Update.
        Zigzag();
    }
    if (!MovementSystem::instance) return;
    MovementSystem::instance->MoveToWorld(
        *_secondPoint, end, MovementSystem::Lerp, STROKE_SPEED,
        WhileAlive(*this,
                   [generated](TeslaLine& line) {
                       if (generated) engine::Destroy(line.GetGameObject());
                       else if (TeslaPool::instance) TeslaPool::instance->Push(&line);
                   }),
        0.0f);
}

void TeslaLine::Update()
{
    if (_lineRenderer && _secondPoint) Zigzag();
}

void TeslaLine::Zigzag()
{
    const engine::Vec3 end = _secondPoint->Position();
    const engine::Vec3 along = end - _start;
    const float length = along.Magnitude();
    // Two directions across the stroke; any will do for one with no length.
    engine::Vec3 side = engine::Vec3::Cross(along, engine::Vec3::Up()).Normalized();
    // The cross product also vanishes for a vertical stroke, and Right still lies across that one.
    if (side == engine::Vec3::Zero()) side = engine::Vec3::Right();
    const engine::Vec3 lift = engine::Vec3::Cross(side, along).Normalized();
    const size_t last = KINKS + 1;
    _lineRenderer->SetPosition(0, _start);
    for (size_t i = 1; i < last; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(last);
        // Widest in the middle, pinned at both ends.
        const float reach = JAG * length * 4.0f * t * (1.0f - t);
        const engine::Vec3 off = side * _random.Range(-reach, reach) + lift * _random.Range(-reach, reach);
        _lineRenderer->SetPosition(i, _start + along * t + off);
    }
    _lineRenderer->SetPosition(last, end);
}

} // namespace game
