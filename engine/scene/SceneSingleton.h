#pragma once

#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// What a one-per-scene manager does with an older instance of its kind that is still alive
// when it takes over.
enum class OlderInstance { Destroy, Keep };

// Makes `self` the instance of its kind, as a one-per-scene manager does when it is created
// (the game's managers keep theirs in a static `instance` handle that outlives scenes):
// `instance` refers to `self` from now on, and an older instance that is still alive is
// destroyed, the component only and at the end of the frame, unless asked to be kept. An
// instance of a scene that has been left is gone already. Main thread, any callback.
//
//   void GameConfig::Awake() { engine::ClaimInstance(instance, *this); }
template <class T>
void ClaimInstance(Ref<T>& instance, T& self, OlderInstance older = OlderInstance::Destroy)
{
    T* previous = instance.Get();
    if (previous && previous != &self && older == OlderInstance::Destroy) {
        previous->GetGameObject().GetScene().Destroy(*previous);
    }
    instance = &self;
}

} // namespace engine
