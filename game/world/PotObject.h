#pragma once

#include "engine/core/Vec3.h"
#include "engine/reflect/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/LayerMask.h"

#include <array>
#include <vector>

namespace engine {
class Collider;
}

namespace game {

class BonusObject;
class MapGroundObject;

// A breakable pot authored into a level layout. A second after it starts it marks the grid
// cell under it busy, so mobs path around it. The player's touch breaks it at once; so does
// the second hit (PotHealthHandler). Breaking needs somewhere to drop the bonus: one of nine
// spots on a ring of radius 1 around the pot that no collider on `_mask` blocks. With none
// free the pot stays whole and unmarked until a later hit or touch finds one. A breaking pot
// frees its cell, shrinks away, and leaves one of `_bonuses` (picked uniformly, so a template
// listed twice is twice as likely) on a free spot, with a puff from the mob deaths pool.
class PotObject final : public engine::Component {
    TW_COMPONENT(PotObject)

public:
    static constexpr int SPOT_COUNT = 9;
    using Spots = std::array<engine::Vec3, SPOT_COUNT>;

    // Breaks the pot if it is still whole and a drop spot is free; nothing otherwise.
    void DestroyPot();
    bool IsDestroyed() const { return _destroyed; }
    // The free drop spots around the pot now, in ring order (0, 40, ..., 320 degrees from
    // the world forward axis towards the right); returns how many.
    int FindFreeSpots(Spots& spots) const;
    const std::vector<engine::Ref<BonusObject>>& Bonuses() const { return _bonuses; }
    void SetBonuses(std::vector<engine::Ref<BonusObject>> bonuses) { _bonuses = std::move(bonuses); }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine Occupying();
    // The grid cell straight below the pot, with its collider; none when the ray finds none.
    MapGroundObject* CellBelow(engine::Collider*& collider) const;
    void ReleaseCell();
    void Drop(const Spots& spots, int count);

    std::vector<engine::Ref<BonusObject>> _bonuses;
    engine::LayerMask _mask;
    bool _destroyed = false;
};

} // namespace game
