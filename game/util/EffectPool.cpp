#include "game/util/EffectPool.h"

#include "engine/reflect/Fields.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(EffectPool)

std::vector<engine::Ref<EffectPool>>& EffectPool::Pools()
{
    static std::vector<engine::Ref<EffectPool>> pools;
    return pools;
}

void EffectPool::Reflect(engine::Fields& f)
{
    f("_cue", _cue);
    f("_point", _point);
    f("_lift", _lift);
    f("_count", _count).Range(0, MAX_COUNT);
    f("_prefab", _prefab);
}

void EffectPool::Awake()
{
    std::erase_if(Pools(), [](const engine::Ref<EffectPool>& pool) { return !pool; });
    Pools().emplace_back(this);
}

void EffectPool::Start()
{
    if (!_prefab) return;
    // The copies wait under an object of their own at the top of the scene, apart from the
    // elements of the other pools that may share this pool's object.
    engine::GameObject& holder = GetGameObject().GetScene().CreateObject("Effects " + _cue);
    _holder = &holder;
    Create(_count, *_prefab, &holder.GetTransform());
    for (auto& element : poolObjects) {
        if (element) element->SetPool(this);
    }
}

void EffectPool::OnDestroy()
{
    if (_holder) engine::Destroy(*_holder);
    std::erase_if(Pools(), [this](const engine::Ref<EffectPool>& pool) { return !pool || pool.Get() == this; });
}

EffectPool* EffectPool::Find(std::string_view cue)
{
    // The newest pool of a cue wins, as a newly loaded scene's pools take over.
    for (auto it = Pools().rbegin(); it != Pools().rend(); ++it) {
        EffectPool* pool = it->Get();
        if (pool && pool->_cue == cue && !pool->GetGameObject().IsDestroyRequested()) return pool;
    }
    return nullptr;
}

PoolParticle* EffectPool::PlayAt(engine::Vec3 position, engine::Quat rotation)
{
    PoolParticle* effect = Pop();
    if (effect) effect->GetTransform().SetPositionAndRotation(position + engine::Vec3{0.0f, _lift, 0.0f}, rotation);
    return effect;
}

PoolParticle* EffectPool::PlayOn(const engine::Transform& where)
{
    const engine::Transform* point = _point.empty() ? nullptr : where.Find(_point);
    const engine::Transform& at = point ? *point : where;
    return PlayAt(at.Position(), at.Rotation());
}

} // namespace game
