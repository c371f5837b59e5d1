/*
 * Drives a shot through its rigid body and ends it at the first collision or when its life runs
 * out. Initialize must come first: it finds the body that FixedUpdate moves and starts the life
 * timer.
 */
#include "game/mobs/Bullet.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/util/PunchPool.h"
#include "game/placeable/HealthHandler.h"

namespace game {

TW_REGISTER_COMPONENT(Bullet)

void Bullet::Reflect(engine::Fields& f)
{
    f("_speed", _speed).Min(0);
    f("_damage", _damage).Min(0);
}

void Bullet::Initialize(float speed, float damage, engine::Vec3 direction)
{
    _speed = speed;
    _damage = damage;
    _direction = direction;
    _body = GetComponent<engine::Rigidbody>();
    engine::Destroy(GetGameObject(), LIFE_SECONDS);
}

void Bullet::FixedUpdate()
{
    // Set anew on each physics step, so the path stays straight. The direction is used as given,
    // so it needs unit length for _speed to be the true speed.
    if (_body) _body->SetVelocity(_direction * _speed);
}

void Bullet::OnCollisionEnter(const engine::Collision& collision)
{
    if (auto* health = collision.OtherObject().GetComponent<HealthHandler>()) health->DoDamage(_damage, true);
    // The spark is optional: without a pool, a contact point or a particle to pop, the bullet
    // still does its damage and goes.
    if (PunchPool::instance && collision.ContactCount() > 0) {
        if (PoolParticle* effect = PunchPool::instance->Pop()) {
            const engine::ContactPoint& contact = collision.GetContact(0);
            effect->GetTransform().SetPositionAndRotation(contact.Point, engine::Quat::LookRotation(contact.Normal));
        }
    }
    engine::Destroy(GetGameObject());
}

} // namespace game
