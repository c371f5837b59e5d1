/*
 * Keeps the player's health, its slider and the consequences of reaching zero. Start fixes the
 * maximum from the health at that moment, AddHealth caps against it, and DoDamage passes a lethal
 * hit on to Die, which shuts down control and physics.
 */
#include "game/player/PlayerHealthHandler.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Fields.h"
#include "game/services/GameConfig.h"
#include "game/services/GameEvents.h"
#include "game/services/VibratorWrapper.h"
#include "game/player/CharacterStateMachine.h"
#include "game/player/PlayerParameters.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(PlayerHealthHandler)

namespace {
constexpr int64_t HIT_PULSE_MS = 50;
} // namespace

void PlayerHealthHandler::Reflect(engine::Fields& f)
{
    HealthHandler::Reflect(f);
    f("_health", _health);
}

void PlayerHealthHandler::Start()
{
    _stockHealth = _health;
    if (_healthSlider) _healthSlider->maxValue = _health;
}

void PlayerHealthHandler::IncreaseHealthBy(float multiplier)
{
    // With 100 health, a multiplier of 0.2 gives 120.
    _health *= 1.0f + multiplier;
    if (_healthSlider) _healthSlider->maxValue = _health;
}

void PlayerHealthHandler::AddHealth(float healthPercent)
{
    // With a maximum of 120 and 100 left, a pickup of 0.25 adds 30 and is cut to 120.
    _health = std::min(_stockHealth, _health + _stockHealth * healthPercent);
    SetHealthUI(_health);
}

void PlayerHealthHandler::DoDamage(float amount, bool showText)
{
    // A refused hit has no effect at all: no pulse, no event, no loss.
    if (amount < 0.0f || IgnoresDamage()) return;
    HealthHandler::DoDamage(amount, showText);
    if (GameConfig::HasVibration()) VibratorWrapper::Vibrate(HIT_PULSE_MS);
    GameEvents::PlayerHit(amount);
    _health -= amount;
    SetHealthUI(_health);
    if (_health <= 0.0f) Die();
}

void PlayerHealthHandler::Die()
{
    GameEvents::PlayerDead();
    OnPlayerDead.Invoke();
    if (auto* machine = GetComponent<CharacterStateMachine>()) machine->SetEnabled(false);
    if (const auto* parameters = GetComponent<PlayerParameters>()) {
        if (engine::Animator* animator = parameters->AnimController()) {
            // The death animation plays at normal pace, whatever speed was set before.
            animator->Speed = 1.0f;
            animator->SetTrigger("Death");
        }
    }
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
    // With the capsule off nothing would hold the body up, so it is taken out of gravity's reach.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
}

} // namespace game
