#pragma once

#include "engine/reflect/Fields.h"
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
        f("Count", Count);
        f("Prefab", Prefab);
    }

    void Awake() override { instance = static_cast<Self*>(this); }

    void Start() override
    {
        if (Prefab) this->Create(Count, *Prefab);
    }

private:
    int32_t Count = 0;
    engine::Ref<engine::GameObject> Prefab;
};

} // namespace game
