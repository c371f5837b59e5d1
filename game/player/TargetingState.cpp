#include "game/player/TargetingState.h"

#include "engine/core/MathUtil.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/map/MapHandler.h"
#include "game/player/InputSystem.h"
#include "game/player/IdleState.h"
#include "game/player/PlayerInventory.h"
#include "game/player/WalkState.h"

namespace game {

void TargetingState::Start()
{
    SetTrigger("IdleState");
    _targetTransform = nullptr;
    PlayerInventory* inventory = _playerParameters ? _playerParameters->Inventory() : nullptr;
    if (inventory) inventory->SetGroundObject(nullptr);
    const engine::CapsuleCollider* capsule = _playerParameters ? _playerParameters->Collider() : nullptr;
    if (!capsule) return;

    // Taken cells have their trigger switched off, so only free cells are found.
    const engine::Bounds bounds = capsule->GetBounds();
    const int count = engine::Physics::OverlapCapsule(bounds.Min(), bounds.Max(), capsule->Radius(), _found.data(),
                                                      MAX_FOUND, engine::Layers::GetMask({"GroundBlock"}));
    if (count == 0) return;
    const engine::Vec3 position = _playerParameters->GetTransform().Position();
    engine::Collider* best = _found[0];
    for (int i = 1; i < count; ++i) {
        const engine::Vec3 at = _found[static_cast<size_t>(i)]->GetTransform().Position();
        if (engine::Vec3::Distance(position, at) < engine::Vec3::Distance(position, best->GetTransform().Position()))
            best = _found[static_cast<size_t>(i)];
    }
    _targetTransform = &best->GetTransform();
    MapHandler* map = _playerParameters->Map();
    if (inventory) inventory->SetGroundObject(map ? map->GetGroundObjectByTrigger(best) : nullptr);
    if (engine::Vec3::Distance(position, _targetTransform->Position()) > ARRIVED) StartLegs();
}

void TargetingState::Stop()
{
    ResetTrigger("IdleState");
    StopLegs();
}

void TargetingState::StartLegs()
{
    IKController* legs = Legs();
    if (!legs || legs->IsMoving()) return;
    legs->StartMoving(false);
    _legsStarted = true;
}

void TargetingState::StopLegs()
{
    if (!_legsStarted) return;
    _legsStarted = false;
    // A joystick held now has started the legs itself; its release stops them. Otherwise the
    // feet catch up with the body where the pull left it.
    IKController* legs = Legs();
    if (legs && legs->IsMoving() && !InputSystem::GetPointerDrag()) legs->StopMovingInPlace();
}

void TargetingState::UpdateLogic(float delta)
{
    if (InputSqrMagnitude() > MOVE) _stateSwitcher->SwitchState<WalkState>();
    // The pull moves the object itself, not the body, and goes on while the game is paused.
    if (_playerParameters) {
        engine::Transform& player = _playerParameters->GetTransform();
        const engine::Transform* target = _targetTransform.Get();
        if (target && engine::Vec3::Distance(player.Position(), target->Position()) > ARRIVED) {
            player.SetPosition(engine::Vec3::Lerp(player.Position(), target->Position(),
                                                  engine::Clamp01(_speedTargeting * delta)));
            return;
        }
    }
    _stateSwitcher->SwitchState<IdleState>();
}

} // namespace game
