#pragma once

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "game/util/Pool.h"
#include "game/util/PoolParticle.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

// The pool of one named effect: an authored count of copies of an effect template, made
// before the first frame, handed out by its cue ("hit.mob", "strike.SawTower") and back in
// the pool when the copy switches itself off. A cue no pool plays is simply not shown, and a
// pool with every copy out shows nothing more until one comes back: effects never allocate
// in play. The copies hang under a holder object of the pool's own at the top of the scene,
// destroyed with the pool.
class EffectPool final : public Pool<PoolParticle> {
    TW_COMPONENT(EffectPool)

public:
    const std::string& Cue() const { return _cue; }
    // The copies it was filled with.
    int32_t Count() const { return _count; }
    // The child of the object an effect is played on where it shows ("Head/Muzzle"); empty:
    // the object itself.
    const std::string& Point() const { return _point; }

    // The pool of `cue` in the scenes loaded, or null; good for the call.
    static EffectPool* Find(std::string_view cue);
    // A free copy shown at `position` raised by the pool's lift, turned to `rotation`; null
    // when none is free.
    PoolParticle* PlayAt(engine::Vec3 position, engine::Quat rotation = engine::Quat::Identity());
    // A free copy shown on `where`: at its point (or itself), raised by the lift, turned as it.
    PoolParticle* PlayOn(const engine::Transform& where);

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static std::vector<engine::Ref<EffectPool>>& Pools();

    std::string _cue;
    std::string _point;
    // Metres above the point asked for: a hit shows at a body's middle, not its feet.
    float _lift = 0.0f;
    int32_t _count = 0;
    engine::Ref<engine::GameObject> _prefab;
    engine::Ref<engine::GameObject> _holder;
};

} // namespace game
