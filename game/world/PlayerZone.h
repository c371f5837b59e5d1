#pragma once

namespace engine {
class Collider;
}

namespace game {

// What the zones below count as the player: a collider whose object carries the player's
// controller. Mobs, towers and everything else pass through unnoticed.
class PlayerZone {
public:
    static bool IsPlayer(const engine::Collider& other);
};

} // namespace game
