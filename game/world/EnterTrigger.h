#pragma once

#include "engine/scene/EventList.h"
#include "engine/scene/Component.h"

namespace game {

// A zone that raises `OnActivated` when the player walks into its trigger volume and
// `OnDeactivated` when the player leaves it.
class EnterTrigger final : public engine::Component {
    TW_COMPONENT(EnterTrigger)

public:
    engine::EventList OnActivated;
    engine::EventList OnDeactivated;

    void Reflect(engine::Fields& f) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace game
