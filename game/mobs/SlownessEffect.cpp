/*
 * Sets a mob's speed multiplier for a limited time and shows an effect object meanwhile; a new
 * slowness replaces the running one.
 */
#include "game/mobs/SlownessEffect.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(SlownessEffect)

void SlownessEffect::Reflect(engine::Fields& f) { f("_slownessFX", _slownessFX); }

void SlownessEffect::Start() { _mobBase = GetComponent<MobBase>(); }

void SlownessEffect::AddSlowness(float multiplier, float effectTime)
{
    // Without this the older routine would end the new slowness early: 3 s applied at 0 s and
    // again at 2 s must last until 5 s.
    StopAllRoutines();
    StartRoutine(Slowing(multiplier, effectTime));
}

engine::Routine SlownessEffect::Slowing(float multiplier, float effectTime)
{
    if (_slownessFX) _slownessFX->SetActive(true);
    if (_mobBase) _mobBase->SetSpeedMultiplier(multiplier);
    co_await engine::Seconds{effectTime};
    if (_slownessFX) _slownessFX->SetActive(false);
    if (_mobBase) _mobBase->SetSpeedMultiplier(1.0f);
}

} // namespace game
