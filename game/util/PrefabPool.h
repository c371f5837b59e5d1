#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneSingleton.h"
#include "game/util/Pool.h"

namespace game {

// A pool filled from an authored count of copies of a template object, reachable through
// the kind's single instance.
template <class Self, class T>
class PrefabPool : public Pool<T> {
public:
    static inline engine::Ref<Self> instance;

    void Reflect(engine::Fields& f) override
    {
        f("Count", Count).Range(0, Pool<T>::MAX_COUNT);
        f("Prefab", Prefab);
    }

    // The newest pool of a kind takes over; an older one is left as it is.
    void Awake() override { engine::ClaimInstance(instance, static_cast<Self&>(*this), engine::OlderInstance::Keep); }

    void Start() override
    {
        if (Prefab) this->Create(Count, *Prefab);
    }

private:
    int32_t Count = 0;
    engine::Ref<engine::GameObject> Prefab;
};

} // namespace game
