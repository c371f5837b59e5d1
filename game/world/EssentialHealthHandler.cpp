/*
 * Passes each hit on to the essential's `WorldObject`, which holds the real durability, then
 * refreshes the health bar, the pointer and the warning marker from what is left. Without a
 * `WorldObject`, `Start` registers no pointer and a hit goes no further than the base handler.
 */
#include "game/world/EssentialHealthHandler.h"

#include "engine/reflect/Fields.h"
#include "game/widgets/PointerSystem.h"
#include "game/util/WhileAlive.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(EssentialHealthHandler)

namespace {
constexpr float ATTENTION_SECONDS = 1.0f;
}

void EssentialHealthHandler::Reflect(engine::Fields& f)
{
    HealthHandler::Reflect(f);
    f("_attentionObject", _attentionObject);
}

void EssentialHealthHandler::Start()
{
    _pointer = GetComponent<Pointer>();
    _worldObject = GetComponent<WorldObject>();
    if (!_worldObject) return;
    // The full mark is fixed here, and later fills are measured against it: 30 left of 40 gives
    // 0.75.
    _stockHealth = _worldObject->Durability();
    if (_healthSlider) _healthSlider->maxValue = _stockHealth;
    if (PointerSystem::instance) PointerSystem::instance->AddPortal(_pointer.Get());
    _worldObject->OnObjectDestroyed.Add(WhileAlive(*this, &EssentialHealthHandler::ObjectDestroyed));
}

void EssentialHealthHandler::DoDamage(float amount, bool showText)
{
    if (IgnoresDamage()) return;
    HealthHandler::DoDamage(amount, showText);
    if (!_worldObject) return;
    _worldObject->DoDamage(amount);
    const float durability = _worldObject->Durability();
    SetHealthUI(durability);
    if (PointerSystem::instance)
        PointerSystem::instance->UpdateFilling(_pointer.Get(), _stockHealth > 0.0f ? durability / _stockHealth : 0.0f);
    // Ends a flash still running, so the marker stays a full second after the latest hit;
    // otherwise the older routine would switch it off early.
    StopRoutine(_attentionCoroutine);
    _attentionCoroutine = StartRoutine(Attention());
}

float EssentialHealthHandler::DurabilityLeft() const
{
    // A stock of 0 would divide by zero below, so it counts as nothing left.
    if (!_worldObject || _stockHealth <= 0.0f) return 0.0f;
    return std::clamp(_worldObject->Durability() / _stockHealth, 0.0f, 1.0f);
}

engine::Routine EssentialHealthHandler::Attention()
{
    if (_attentionObject) _attentionObject->SetActive(true);
    co_await engine::Seconds{ATTENTION_SECONDS};
    if (_attentionObject) _attentionObject->SetActive(false);
    // Emptied so that the next hit does not try to stop a routine that has finished.
    _attentionCoroutine = {};
}

void EssentialHealthHandler::ObjectDestroyed(WorldObject*, GroundObject*)
{
    if (PointerSystem::instance) PointerSystem::instance->Remove(_pointer.Get());
}

} // namespace game
