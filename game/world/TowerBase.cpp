#include "game/world/TowerBase.h"

namespace game {

TW_REGISTER_COMPONENT(TowerBase)

void TowerBase::Reflect(engine::Fields& f)
{
    WorldObject::Reflect(f);
    f("_noDegradeHealth", _noDegradeHealth);
    f("_damage", _damage);
    f("_attackRange", _attackRange);
    f("_coolDown", _coolDown);
    f("_lifeTime", _lifeTime);
    f("_towerType", _towerType);
    f("_mobMask", _mobMask);
}

void TowerBase::SetGround(GroundObject* groundObject) { WorldObject::SetGround(groundObject); }

void TowerBase::UpdateBehaviour(float) {}

} // namespace game
