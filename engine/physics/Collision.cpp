/*
 * Reaches the other object through OtherCollider, which must be set because it is dereferenced
 * unchecked.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace engine {

GameObject& Collision::OtherObject() const { return OtherCollider->GetGameObject(); }

} // namespace engine
