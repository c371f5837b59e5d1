#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"

namespace game {

class WorldObject;

// What places world objects on the grid (the player's inventory) and announces each one, so
// that what stands below the placer (the mobs' path search) hears of it without knowing who
// places. The placer's object is the one the mobs go for as the player.
class ObjectPlacer : public engine::Component {
public:
    // Hears every object placed, right after it stands on its cell.
    engine::CallbackList<WorldObject*> OnObjectPlaced;
};

} // namespace game
