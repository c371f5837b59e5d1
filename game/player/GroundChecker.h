#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace game {

// A short history of the grid-cell triggers the player has overlapped, most recent first:
// each physics step, every overlapped cell trigger that is not already at the front goes
// there. The history keeps at most HISTORY entries.
class GroundChecker final : public engine::Component {
    TW_COMPONENT(GroundChecker)

public:
    static constexpr size_t HISTORY = 100;

    // Forgets `collider` everywhere in the history and returns the most recent other cell
    // (its trigger's transform); none when no other cell is left.
    engine::Transform* GetLastObject(const engine::Collider* collider);
    const std::vector<engine::Ref<engine::Collider>>& History() const { return _lastGroundObjects; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override { Overlapping(other); }
    void OnTriggerStay(engine::Collider& other) override { Overlapping(other); }

private:
    void Overlapping(engine::Collider& other);

    std::vector<engine::Ref<engine::Collider>> _lastGroundObjects;
};

} // namespace game
