#include "game/player/PlayerInventory.h"

#include "engine/core/Quat.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/mobs/EndlessMobCreator.h"
#include "game/services/GameConfig.h"
#include "game/services/GameEvents.h"
#include "game/services/VibratorWrapper.h"
#include "game/mobs/MobCreator.h"
#include "game/player/CharacterStateMachine.h"
#include "game/player/GroundChecker.h"
#include "game/player/PlacingState.h"
#include "game/player/TargetingState.h"
#include "game/ui/GlobalUI.h"
#include "game/widgets/Pointer.h"
#include "game/widgets/PointerSystem.h"
#include "game/util/MovementSystem.h"
#include "game/util/TowerExplosionPool.h"
#include "game/placeable/WorldObject.h"
#include "game/placeable/WorldObjectData.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(PlayerInventory)

namespace {
constexpr float SPAWNER_CLEARANCE = 0.3f;
constexpr float TURN_SPEED = 10.0f;
constexpr float STEP_BACK = 0.3f;
constexpr float STEP_BACK_SPEED = 5.0f;
constexpr float STEP_BACK_THRESHOLD = 0.05f;
constexpr int64_t PLACED_PULSE_MS = 50;
constexpr int64_t DESTROYED_PULSE_MS = 80;
constexpr int MAX_NEARBY = 32;

std::string ItemNameOf(const WorldObject& tower)
{
    const auto* data = tower.GetComponent<WorldObjectData>();
    return data ? data->ItemName() : std::string();
}

void Pulse(int64_t milliseconds)
{
    if (GameConfig::HasVibration()) VibratorWrapper::Vibrate(milliseconds);
}
} // namespace

void PlayerInventory::Reflect(engine::Fields& f) { f("_playerParameters", _playerParameters); }

// Looked up anew at each call; the result can be null, which the callers test.
CharacterStateMachine* PlayerInventory::StateMachine() const { return GetComponent<CharacterStateMachine>(); }

int32_t PlayerInventory::Price(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(_items.size())) return 0;
    const WorldObject* prefab = _items[static_cast<size_t>(index)].ItemWorldObject();
    return prefab ? prefab->Cost() : 0;
}

void PlayerInventory::AddItem(const InventoryItem& item)
{
    _items.push_back(item);
    _gems += Price(static_cast<int32_t>(_items.size()) - 1);
    if (GlobalUI::instance) {
        GlobalUI::instance->UpdateInventory(_items, WhileAlive(*this, &PlayerInventory::ItemSelected));
    }
    UpdateItems();
}

void PlayerInventory::AddGems(int32_t count)
{
    _gems += count;
    UpdateItems();
}

void PlayerInventory::UpdateItems()
{
    if (!GlobalUI::instance) return;
    GlobalUI::instance->UpdateGemsText(_gems);
    // The comparison is inclusive: with 50 gems a tower for 50 stays active and one for 51 does
    // not.
    for (int32_t i = 0; i < static_cast<int32_t>(_items.size()); ++i)
        GlobalUI::instance->ActivateItemMode(i, _gems >= Price(i));
}

void PlayerInventory::ItemSelected(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(_items.size())) return;
    // One placement at a time: a tap while one is under way (also while the player is being
    // pulled onto its cell, or stands idle after its step back) would build under the player
    // or be built by the same end of the place animation.
    if (_placementUnderWay) return;
    const CharacterStateMachine* machine = StateMachine();
    if (!machine || !machine->InIdle()) return;
    if (_gems < Price(index)) return;
    CreateWorldObject(_items[static_cast<size_t>(index)].ItemWorldObject(), index);
    // The placing routine has taken the price by now.
    UpdateItems();
}

bool PlayerInventory::IsNextToSpawner() const
{
    engine::Collider* nearby[MAX_NEARBY];
    const int count = engine::Physics::OverlapSphere(GetTransform().Position(), SPAWNER_CLEARANCE, nearby, MAX_NEARBY);
    for (int i = 0; i < count; ++i) {
        // The level's spawners and the arena's alike: both carry a query-only volume.
        if (nearby[i]->GetComponent<MobCreator>() || nearby[i]->GetComponent<EndlessMobCreator>()) return true;
    }
    return false;
}

void PlayerInventory::CreateWorldObject(WorldObject* worldObject, int32_t index)
{
    CharacterStateMachine* machine = StateMachine();
    // Refused before the state switch, so a rejected tap leaves the state and the current cell as
    // they were and costs nothing.
    if (!worldObject || !machine || IsNextToSpawner()) return;
    // Finds the nearest free cell under the player and gives it to SetGroundObject.
    machine->SwitchState<TargetingState>();
    // TargetingState clears the cell first and sets it only when it finds a free one, so null
    // means there is nowhere to build, and no gems are taken.
    if (!_currentGroundObject) return;
    StartRoutine(Placing(_currentGroundObject, engine::Ref<WorldObject>(worldObject), index));
}

engine::Routine PlayerInventory::Placing(GroundObject* groundObject, engine::Ref<WorldObject> worldObject, int32_t index)
{
    _placementUnderWay = true;
    _gems -= Price(index);
    // The cell is taken from now on: no targeting finds it and no second tower goes there.
    if (groundObject->Trigger) groundObject->Trigger->SetEnabled(false);
    if (_playerParameters && _playerParameters->AnimController()) _playerParameters->AnimController()->SetTrigger("Place");
    GroundChecker* groundChecker = GetComponent<GroundChecker>();
    _lastGroundObject = groundChecker ? groundChecker->GetLastObject(groundObject->Trigger.Get()) : nullptr;
    FaceAwayFromLastCell();
    _placing = true;

    while (StateMachine() && StateMachine()->IsTargeting()) co_await engine::NextFrame{};
    if (CharacterStateMachine* machine = StateMachine()) machine->SwitchState<PlacingState>();
    while (_placing) co_await engine::NextFrame{};
    _placementUnderWay = false;
    if (!worldObject) co_return;
    PlaceTower(engine::Instantiate(*worldObject), groundObject, index);
}

void PlayerInventory::FaceAwayFromLastCell()
{
    // Without a previous cell there is nothing to turn away from.
    if (!_lastGroundObject || !MovementSystem::instance) return;
    engine::Transform& player = GetTransform();
    const engine::Vec3 d = (_lastGroundObject->Position() - player.Position()).Normalized();
    // The direction to the last cell is negated, and its height dropped so that the player turns
    // without tilting: with d = (-1, 0, 0) it ends up looking along (1, 0, 0).
    const engine::Vec3 angles = engine::Quat::LookRotation({-d.x, 0.0f, -d.z}).EulerAngles();
    MovementSystem::instance->RotateToLocal(player, angles, TURN_SPEED, nullptr);
}

void PlayerInventory::PlaceTower(WorldObject& tower, GroundObject* groundObject, int32_t index)
{
    tower.OnObjectDestroyed.Add(WhileAlive(*this, &PlayerInventory::ObjectDestroyed));
    tower.SetInventoryIndex(index);
    tower.SetGround(groundObject);
    engine::Transform& t = tower.GetTransform();
    // Raised by half its height, so a unit-high model stands on the cell.
    const engine::Vec3 cell = groundObject->MapObject ? groundObject->MapObject->GetTransform().Position()
                                                      : groundObject->Trigger->GetTransform().Position();
    t.SetPosition(cell + engine::Vec3::Up() * (t.LocalScale().y * 0.5f));
    if (PointerSystem::instance) {
        if (Pointer* pointer = tower.GetComponent<Pointer>()) {
            const bool slotExists = index >= 0 && index < static_cast<int32_t>(_items.size());
            PointerSystem::instance->Add(pointer, slotExists ? _items[static_cast<size_t>(index)].ItemSprite() : nullptr, true);
        }
    }
    if (TowerExplosionPool::instance) {
        if (PoolParticle* effect = TowerExplosionPool::instance->Pop()) effect->GetTransform().SetPosition(t.Position());
    }
    if (GameEvents::Enabled()) GameEvents::TowerPlaced(ItemNameOf(tower), groundObject->GridPosition);
    OnObjectPlaced.Invoke(&tower);
}


void PlayerInventory::PlacingEnd()
{
    _placing = false;
    Pulse(PLACED_PULSE_MS);
}

void PlayerInventory::TeleportBack()
{
    // Without a previous cell (the player has only ever stood on the cell just taken) there
    // is nowhere to step back to: the player is released at once, and the targeting pulls it
    // onto the nearest free cell around it.
    if (!_lastGroundObject || !MovementSystem::instance) {
        SteppedBack();
        return;
    }
    engine::Transform& player = GetTransform();
    engine::Vec3 d = player.Position() - _lastGroundObject->Position();
    d.y = 0.0f;
    d = d.Normalized();
    MovementSystem::instance->MoveToWorld(player, player.Position() - d * STEP_BACK, MovementSystem::Towards, STEP_BACK_SPEED,
                                          WhileAlive(*this, &PlayerInventory::SteppedBack),
                                          STEP_BACK_THRESHOLD);
}

void PlayerInventory::SteppedBack()
{
    // Pulled onto the nearest free cell: no longer the one just taken.
    if (CharacterStateMachine* machine = StateMachine()) machine->SwitchState<TargetingState>();
}

void PlayerInventory::ObjectDestroyed(WorldObject* worldObject, GroundObject* groundObject)
{
    Pulse(DESTROYED_PULSE_MS);
    if (worldObject && groundObject && GameEvents::Enabled())
        GameEvents::TowerDestroyed(ItemNameOf(*worldObject), groundObject->GridPosition);
    if (worldObject) {
        // The refund reads the cost from the tower itself and not from its slot, so it still works
        // after ClearInventory.
        _gems += worldObject->Cost();
        if (PointerSystem::instance) PointerSystem::instance->Remove(worldObject->GetComponent<Pointer>());
    }
    UpdateItems();
    // Undoes the switch-off in Placing: the targeting finds cells by their triggers, so this one
    // can be built on again.
    if (groundObject && groundObject->Trigger) groundObject->Trigger->SetEnabled(true);
}

void PlayerInventory::RemoveWorldObject(WorldObject* worldObject, int32_t)
{
    if (worldObject) worldObject->SilentDestroy();
}

} // namespace game
