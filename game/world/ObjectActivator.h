#pragma once

#include "engine/scene/EventList.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

// A zone that switches `ObjectToActivate` on while the player stands in it, raising
// `OnActivated` after switching it on and `OnDeactivated` after switching it off.
class ObjectActivator final : public engine::Component {
    TW_COMPONENT(ObjectActivator)

public:
    engine::Ref<engine::GameObject> ObjectToActivate;
    engine::EventList OnActivated;
    engine::EventList OnDeactivated;

    void Reflect(engine::Fields& f) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Switch(bool active, const engine::EventList& then);
};

} // namespace game
