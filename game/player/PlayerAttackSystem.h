#pragma once

#include "engine/core/CallbackList.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "game/economy/TowerParamsMultiplier.h"

#include <array>

#include <vector>

namespace game {

class CharacterStateMachine;

// The player's returning weapon. While the player stands still (idle or being pulled onto a
// cell), every cooldown it looks for the nearest mob or pot around it; with a clear line from
// the hand it throws: the weapon chases the target, hits it and flies back to the hand, and
// only then can the next throw start. Upgrades raise the damage and shorten the cooldown.
class PlayerAttackSystem final : public engine::Component {
    TW_COMPONENT(PlayerAttackSystem)

public:
    enum class WeaponMoment { THROWN, HIT, CAUGHT };
    // The weapon leaves the hand, reaches its target, is back in the hand; told inside the call.
    engine::CallbackList<WeaponMoment> OnWeapon;
    // Every player's weapon moments, for whoever follows them without knowing the player (the
    // effects); told right after OnWeapon.
    static inline engine::CallbackList<PlayerAttackSystem&, WeaponMoment> OnAnyWeapon;

    // Seconds between attempts: the cooldown, 5 % shorter for each 0.1 of multiplier above 1.
    static float Wait(float cooldown, float multiplier) { return cooldown * (1.0f - (multiplier - 1.0f) * 0.5f); }

    bool WeaponInHand() const { return _inHand; }
    // The thrown weapon's object, or null; good for the call.
    engine::Transform* Weapon() { return _boomerang.Get(); }

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    engine::Routine Attacking(float wait);
    // The attempt of one cooldown: a throw when the weapon is in hand and a target is in sight.
    void Attempt(float radius);
    // Among the colliders found, the one nearest to the hand (see the bound in the .cpp).
    engine::Collider* ChooseTarget(int count, float radius) const;
    bool InSight(const engine::Collider& target, engine::Vec3 direction) const;
    void Throw(engine::Collider& target, engine::Vec3 direction);
    void Hit(engine::Ref<engine::Transform> target, engine::Vec3 direction);
    engine::Transform* AttackPoint() const;
    void Returned();
    void Announce(WeaponMoment moment);

    engine::Ref<engine::Transform> _boomerang;
    // The hand the weapon leaves from and returns to: one per skin model, the first that is
    // active in the scene is the one shown.
    std::vector<engine::Ref<engine::Transform>> _attackPoints;
    engine::Ref<TowerParamsMultiplier> _params;
    float _boomerangSpeed = 10.0f;
    float _cooldown = 1.0f;
    engine::LayerMask _attackMask;
    engine::LayerMask _rayMask;
    engine::Ref<CharacterStateMachine> _stateMachine;

    float _damage = 0.0f;
    bool _inHand = true;
    static constexpr int MAX_FOUND = 64;
    std::array<engine::Collider*, MAX_FOUND> _found{};
};

} // namespace game
