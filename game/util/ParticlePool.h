#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneSingleton.h"
#include "game/util/PoolParticle.h"

namespace game {

// What the particle pool kinds share: an authored count and template, filled before the
// first frame, and (for most kinds) elements that know their pool.
template <class Self, class TemplateRef, bool SetsPool>
class ParticlePool : public Pool<PoolParticle> {
public:
    static inline engine::Ref<Self> instance;

    void Reflect(engine::Fields& f) override
    {
        f("count", count).Range(0, MAX_COUNT);
        f("prefab", prefab);
    }

    void Awake() override
    {
        // The newest pool of a kind takes over; an older one still alive is destroyed.
        engine::ClaimInstance(instance, static_cast<Self&>(*this));
    }

    void Start() override
    {
        engine::GameObject* source = TemplateObject();
        if (!source) return;
        Create(count, *source);
        if constexpr (SetsPool) {
            for (auto& element : poolObjects) {
                if (element) element->SetPool(this);
            }
        }
    }

private:
    engine::GameObject* TemplateObject() const
    {
        if constexpr (std::is_same_v<TemplateRef, engine::Ref<engine::GameObject>>) return prefab.Get();
        else return prefab ? &prefab->GetGameObject() : nullptr;
    }

    int32_t count = 0;
    TemplateRef prefab;
};

} // namespace game
