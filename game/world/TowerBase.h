#pragma once

#include "engine/reflect/Fields.h"
#include "game/world/TowerType.h"
#include "game/world/WorldObject.h"

namespace game {

// The base of every placed tower and of the essentials: attack parameters, the mob layers it
// searches and whether mobs go for it.
class TowerBase : public WorldObject {
    TW_COMPONENT(TowerBase)

public:
    TowerType Type() const { return _towerType; }
    float Damage() const { return _damage; }
    float AttackRange() const { return _attackRange; }
    float CoolDown() const { return _coolDown; }
    float LifeTime() const { return _lifeTime; }
    bool NoDegradeHealth() const { return _noDegradeHealth; }
    const engine::LayerMask& MobMask() const { return _mobMask; }

    void SetGround(GroundObject* groundObject) override;
    // The kind's behaviour for one physics step.
    virtual void UpdateBehaviour(float delta);

    void Reflect(engine::Fields& f) override;

protected:
    bool _noDegradeHealth = false;
    float _damage = 0.0f;
    float _attackRange = 0.0f;
    float _coolDown = 0.3f;
    float _lifeTime = 0.0f;
    TowerType _towerType = TowerType::ATTACK;
    engine::LayerMask _mobMask;
};

} // namespace game
