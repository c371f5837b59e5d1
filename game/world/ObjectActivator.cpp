/*
 * Switches the target object as the player enters or leaves, both ways through Switch.
 */
#include "game/world/ObjectActivator.h"

#include "engine/reflect/Fields.h"
#include "game/world/PlayerZone.h"

namespace game {

TW_REGISTER_COMPONENT(ObjectActivator)

void ObjectActivator::Reflect(engine::Fields& f)
{
    f("ObjectToActivate", ObjectToActivate);
    f("OnActivated", OnActivated);
    f("OnDeactivated", OnDeactivated);
}

void ObjectActivator::Switch(bool active, const engine::EventList& then)
{
    if (ObjectToActivate) ObjectToActivate->SetActive(active);
    // Raised after the switch, so listeners find the object in its new state, and raised even when
    // no object is set.
    then.Invoke();
}

void ObjectActivator::OnTriggerEnter(engine::Collider& other)
{
    if (PlayerZone::IsPlayer(other)) Switch(true, OnActivated);
}

void ObjectActivator::OnTriggerExit(engine::Collider& other)
{
    if (PlayerZone::IsPlayer(other)) Switch(false, OnDeactivated);
}

} // namespace game
