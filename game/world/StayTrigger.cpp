/*
 * Counts down while the player stays in the zone and drives the radial timer from the remaining
 * time. Entering and leaving both stop the running countdown first, so at most one is active.
 */
#include "game/world/StayTrigger.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/world/PlayerZone.h"

namespace game {

TW_REGISTER_COMPONENT(StayTrigger)

void StayTrigger::Reflect(engine::Fields& f)
{
    f("timer", timer).Min(0);
    f("color", color);
    f("OnActivated", OnActivated);
    f("OnDeactivated", OnDeactivated);
}

void StayTrigger::Start() { _radialTimer = GetGameObject().GetComponentInChildren<RadialTimer>(); }

void StayTrigger::SetRadial(float angle) const
{
    if (_radialTimer) _radialTimer->SetValue(angle);
}

void StayTrigger::OnTriggerEnter(engine::Collider& other)
{
    if (!PlayerZone::IsPlayer(other)) return;
    SetRadial(FULL_CIRCLE);
    StopAllRoutines();
    StartRoutine(Countdown(timer));
}

void StayTrigger::OnTriggerExit(engine::Collider& other)
{
    if (!PlayerZone::IsPlayer(other)) return;
    SetRadial(FULL_CIRCLE);
    StopAllRoutines();
    OnDeactivated.Invoke();
}

engine::Routine StayTrigger::Countdown(float time)
{
    if (_radialTimer) _radialTimer->SetColor(color);
    // Degrees per second: a timer of 2 gives 180, so 0.5 seconds left shows 90 degrees. A timer of
    // 0 skips the loop, leaving this value unused, and raises OnActivated without waiting for a
    // frame.
    const float delta = FULL_CIRCLE / time;
    while (time > 0.0f) {
        SetRadial(time * delta);
        time -= engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    OnActivated.Invoke();
}

} // namespace game
