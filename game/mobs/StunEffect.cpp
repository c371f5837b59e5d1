/*
 * Holds a mob at speed multiplier 0 for effectTime seconds, with an effect object and animator
 * flag on, then undoes all three.
 */
#include "game/mobs/StunEffect.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(StunEffect)

void StunEffect::Reflect(engine::Fields& f)
{
    f("_stunFX", _stunFX);
    f("_animator", _animator);
}

void StunEffect::Start() { _mobBase = GetComponent<MobBase>(); }

void StunEffect::AddStun(float effectTime)
{
    // The stopped routine never reaches its restoring lines, so the new one restores the state
    // after its own full time.
    StopAllRoutines();
    StartRoutine(Stunning(effectTime));
}

engine::Routine StunEffect::Stunning(float effectTime)
{
    if (_stunFX) _stunFX->SetActive(true);
    if (_animator) _animator->SetBool("Stunning", true);
    if (_mobBase) _mobBase->SetSpeedMultiplier(0.0f);
    co_await engine::Seconds{effectTime};
    if (_stunFX) _stunFX->SetActive(false);
    if (_mobBase) _mobBase->SetSpeedMultiplier(1.0f);
    if (_animator) _animator->SetBool("Stunning", false);
}

} // namespace game
