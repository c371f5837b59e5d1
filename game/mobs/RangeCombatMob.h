#pragma once

#include "engine/scene/Transform.h"
#include "game/mobs/Bullet.h"
#include "game/mobs/MobBase.h"

namespace game {

// Walks until it has a clear line to something in range, then stops and shoots at it once
// per cool-down; the first check without a target or a clear line sets it walking again.
class RangeCombatMob final : public MobBase {
    TW_COMPONENT(RangeCombatMob)

public:
    void Reflect(engine::Fields& f) override;

protected:
    void UpdateBehaviour(float delta) override;

private:
    bool ClearLine(const HealthHandler& target) const;

    float _coolDown = 1.0f;
    float _bulletSpeed = 8.0f;
    engine::Ref<engine::Transform> _bulletSpawnPoint;
    engine::Ref<Bullet> _bulletPrefab;
    float _currentCoolDown = 0.0f;
};

} // namespace game
