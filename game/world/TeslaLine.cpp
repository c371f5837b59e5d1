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

void TeslaLine::Initialize(engine::Vec3 start, engine::Vec3 end, bool generated)
{
    if (!_secondPoint) return;
    _secondPoint->SetPosition(start);
    _lineRenderer = GetComponent<engine::LineRenderer>();
    if (_lineRenderer) {
        _lineRenderer->SetPositionCount(2);
        _lineRenderer->SetPosition(0, start);
        _lineRenderer->SetPosition(1, start);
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
    if (_lineRenderer && _secondPoint) _lineRenderer->SetPosition(1, _secondPoint->Position());
}

} // namespace game
