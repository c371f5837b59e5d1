/*
 * Moves an essential from point to point by chaining callbacks: a movement task ends in a delay,
 * and the delay starts the next movement. `Start` must have collected the points before
 * `StartMoving` has a route to follow. `_currentIndex` links the chain to `Update`, which draws
 * the guide line and places the marker from it each frame. `ForceComplete` breaks the chain by
 * killing both kinds of task.
 */
#include "game/world/EssentialController.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "engine/scene/GameObject.h"
#include "game/util/MovementSystem.h"
#include "game/util/ParallelActionSystem.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(EssentialController)

void EssentialController::Reflect(engine::Fields& f)
{
    f("_speed", _speed).Above(0);
    f("_pointDelay", _pointDelay).Min(0);
    f("_startDelay", _startDelay).Min(0);
    f("_essential", _essential);
    f("_line", _line);
    f("_xsprite", _xsprite);
    f("OnMoveEnd", OnMoveEnd);
}

void EssentialController::Methods(engine::MethodTable& m)
{
    m("StartMoving", &EssentialController::StartMoving);
    m("ForceComplete", &EssentialController::ForceComplete);
}

void EssentialController::Start()
{
    engine::Transform& self = GetTransform();
    _points.clear();
    // Listed in full before the loop below detaches them, because detaching changes the child list
    // being walked.
    for (engine::Transform* point : self.Children()) _points.emplace_back(point);
    // Detached, the points stay where they are in the world while the essential moves.
    for (const engine::Ref<engine::Transform>& point : _points) point->SetParent(nullptr, true);
    if (_line) _line->GetTransform().SetParent(nullptr, true);
    if (_essential && !_points.empty()) _essential->GetTransform().SetPosition(_points[0]->Position());
    // The legs use this copy, so `SetSpeed` after this point does not change them; the two delays
    // are read when each wait begins.
    _currentSpeed = _speed;
    _linePoints = {};
    // The essential already stands on point 0, so the first target is point 1.
    _currentIndex = 1;
}

void EssentialController::Update()
{
    // During the last point's pause the index equals the point count, so the line and marker stay
    // as they were until `Move` hides the line.
    if (static_cast<size_t>(_currentIndex) >= _points.size() || !_essential) return;
    const engine::Transform* next = _points[static_cast<size_t>(_currentIndex)].Get();
    if (!next) return;
    if (_line) {
        const engine::Vec3 origin = _line->GetTransform().Position();
        _linePoints[0] = _essential->GetTransform().Position() - origin;
        _linePoints[1] = next->Position() - origin;
        _line->SetPositionCount(_linePoints.size());
        for (size_t i = 0; i < _linePoints.size(); ++i) _line->SetPosition(i, _linePoints[i]);
    }
    if (_xsprite) _xsprite->SetPosition(next->Position());
}

void EssentialController::StartMoving()
{
    if (!ParallelActionSystem::instance) return;
    ParallelActionSystem::instance->Delay(*this, _startDelay, nullptr, WhileAlive(*this, [](EssentialController& c) {
        if (c._essential) c.Move(c._essential->GetTransform(), 1);
    }));
}

// Runs one leg, to point `index`, and calls itself with the next index after the pause. With three
// points the calls are 1, 2 and 3, and the last finds no point and ends the route.
void EssentialController::Move(engine::Transform& target, size_t index)
{
    if (index >= _points.size()) {
        HideLine(); // the route is over
        return;
    }
    const engine::Transform* point = _points[index].Get();
    if (!point || !MovementSystem::instance) return;
    // Held as a Ref because the leg and the pause finish in later frames, when the mover may be
    // gone.
    engine::Ref<engine::Transform> mover(&target);
    MovementSystem::instance->MoveToWorld(
        target, point->Position(), MovementSystem::Towards, _currentSpeed,
        WhileAlive(*this,
                   [mover, index](EssentialController& c) {
                       if (!ParallelActionSystem::instance) return;
                       // Advanced on arrival, before the pause, so the guide line already shows
                       // the next leg while the essential waits.
                       c._currentIndex = static_cast<int32_t>(index + 1);
                       ParallelActionSystem::instance->Delay(c, c._pointDelay, nullptr,
                                                             WhileAlive(c, [mover, index](EssentialController& again) {
                                                                 if (mover) again.Move(*mover, index + 1);
                                                             }));
                   }),
        0.0f);
}

void EssentialController::ForceComplete()
{
    // The essential may be travelling or waiting: travel is a task on its transform, the wait a
    // task of this controller, so both are killed.
    if (_essential && MovementSystem::instance) MovementSystem::instance->KillPositionTask(_essential->GetTransform());
    if (ParallelActionSystem::instance) ParallelActionSystem::instance->KillTaskFor(*this);
    if (_essential) {
        if (engine::Collider* trigger = _essential->Trigger()) trigger->SetEnabled(false);
    }
    HideLine();
    OnMoveEnd.Invoke();
}

void EssentialController::HideLine()
{
    if (_line) _line->GetGameObject().SetActive(false);
}

} // namespace game
