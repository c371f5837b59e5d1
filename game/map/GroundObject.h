#pragma once

#include "engine/core/Vec2i.h"
#include "engine/physics/Collider.h"
#include "engine/object/Ref.h"
#include "game/map/MapGroundObject.h"
#include "game/map/MobType.h"

#include <array>
#include <cstdint>

namespace game {

// One cell of the ground grid, owned by the grid for the life of its scene. Parent, GCost
// and HCost are scratch fields of the path search, shared by every search and never reset.
class GroundObject {
public:
    engine::Ref<engine::BoxCollider> Trigger;
    engine::Vec2i GridPosition;
    GroundObject* Parent = nullptr;
    int32_t GCost = 0;
    int32_t HCost = 0;
    engine::Ref<MapGroundObject> MapObject;
    std::array<MobType, 2> mobTypes{MobType::NONE, MobType::NONE};

    int32_t Cost() const { return GCost + HCost; }
    bool ContainsType(MobType mobType) const { return mobTypes[0] == mobType || mobTypes[1] == mobType; }
};

} // namespace game
