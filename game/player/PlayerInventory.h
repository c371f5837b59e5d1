#pragma once

#include "engine/core/CallbackList.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"
#include "game/map/GroundObject.h"
#include "game/economy/InventoryItem.h"
#include "game/placeable/ObjectPlacer.h"
#include "game/player/PlayerParameters.h"

#include <cstdint>
#include <vector>

namespace game {

class CharacterStateMachine;
class WorldObject;

// The towers the player carries (one slot per kind, in order) and the purse of gems that
// pays for placing them. Tapping slot i while standing still on a free cell places one
// tower of that kind there: the price is taken, the cell is closed, the player is pulled
// onto the cell centre, plays the place animation, steps back towards the cell it came from,
// and the tower is built when the animation ends. A placed tower's price comes back when it
// is destroyed, and its cell opens again.
//
// Placed towers are announced through OnObjectPlaced (ObjectPlacer).
//
// The gem count and the item panels go to the heads-up display, whose inventory strip greys
// out the towers the purse cannot pay for.
class PlayerInventory final : public ObjectPlacer {
    TW_COMPONENT(PlayerInventory)

public:
    // A carried kind: it brings the gems for one copy of itself.
    void AddItem(const InventoryItem& item);
    void AddGems(int32_t count);
    // The click of item button `index`: starts a placement when no other is under way, the
    // player stands still (idle or being pulled onto a cell) and the purse pays for it;
    // otherwise nothing.
    void ItemSelected(int32_t index);
    // Starts a placement of `worldObject` (a template) for slot `index` on the free cell
    // under the player; nothing next to a spawner, nothing without a free cell.
    void CreateWorldObject(WorldObject* worldObject, int32_t index);
    // The place animation's events: the end lets the waiting placements build their towers;
    // the step back moves the player 0.3 towards the cell it came from.
    void PlacingEnd();
    void TeleportBack();
    // A placed tower starts being destroyed: its price comes back and its cell opens.
    void ObjectDestroyed(WorldObject* worldObject, GroundObject* groundObject);
    // Takes a placed tower back (refunded through its destruction).
    void RemoveWorldObject(WorldObject* worldObject, int32_t index);
    // Refreshes the gem count and which item buttons the purse pays for.
    void UpdateItems();
    // Empties the slots; gems and the display stay.
    void ClearInventory() { _items.clear(); }
    void SetGroundObject(GroundObject* groundObject) { _currentGroundObject = groundObject; }

    int32_t Gems() const { return _gems; }
    const std::vector<InventoryItem>& Items() const { return _items; }
    GroundObject* CurrentGroundObject() const { return _currentGroundObject; }
    bool IsPlacing() const { return _placing; }
    // From a placement's start until its tower is built.
    bool PlacementUnderWay() const { return _placementUnderWay; }

    void Reflect(engine::Fields& f) override;

private:
    // One placement, from the price to the new tower on its cell.
    engine::Routine Placing(GroundObject* groundObject, engine::Ref<WorldObject> worldObject, int32_t index);
    void FaceAwayFromLastCell();
    void SteppedBack();
    void PlaceTower(WorldObject& tower, GroundObject* groundObject, int32_t index);
    // The gem price of slot `index`; 0 for a slot that does not exist.
    int32_t Price(int32_t index) const;
    bool IsNextToSpawner() const;
    CharacterStateMachine* StateMachine() const;

    engine::Ref<PlayerParameters> _playerParameters;
    int32_t _gems = 0;
    std::vector<InventoryItem> _items;
    GroundObject* _currentGroundObject = nullptr;
    bool _placing = false;
    bool _placementUnderWay = false;
    engine::Ref<engine::Transform> _lastGroundObject;
};

} // namespace game
