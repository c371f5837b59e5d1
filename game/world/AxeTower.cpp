/*
 * Carries out the tower's swing: it triggers the animation, announces the strike, then collects
 * the colliders touching the hit box and stuns and damages the mobs they belong to. The animation
 * and the announcement come first, so they happen even with no box set or nobody in it.
 */
#include "game/world/AxeTower.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/mobs/StunEffect.h"

namespace game {

TW_REGISTER_COMPONENT(AxeTower)

void AxeTower::Reflect(engine::Fields& f)
{
    TurningTower::Reflect(f);
    f("_additionalTrigger", _additionalTrigger);
    f("_effectTime", _effectTime).Min(0);
}

// The mob it turned to is struck only if it is in the box, like any other.
void AxeTower::Strike(MobHealthHandler*, engine::Vec3)
{
    if (_animator) _animator->SetTrigger("Fire");
    AnnounceStrike();
    if (!_additionalTrigger) return;
    const engine::Transform& box = *_additionalTrigger;
    // The query takes half extents: a box scaled 4 by 2 by 6 is passed as 2, 1, 3.
    const int count = engine::Physics::OverlapBox(box.Position(), box.LocalScale() * 0.5f, box.Rotation(),
                                                  _colliders.data(), MAX_MOBS, _mobMask);
    for (int i = 0; i < count; ++i) {
        const engine::GameObject& mob = _colliders[static_cast<size_t>(i)]->GetGameObject();
        if (auto* stun = mob.GetComponent<StunEffect>()) stun->AddStun(_effectTime);
        if (auto* health = mob.GetComponent<MobHealthHandler>()) health->DoDamage(_damage, true);
    }
}

} // namespace game
