/*
 * Passes each hit on to the mob and shows the result. DoDamage lowers the health through MobBase,
 * restarts the flash and updates the bar. A killing hit runs MobDestroyed inside DecreaseHealth,
 * so the panel is already hidden when the flash starts.
 */
#include "game/mobs/MobHealthHandler.h"
#include "game/util/WhileAlive.h"

#include "engine/core/Time.h"
#include "engine/render/Outline.h"
#include "engine/scene/GameObject.h"

namespace game {

TW_REGISTER_COMPONENT(MobHealthHandler)

namespace {
constexpr float FLASH_RATE = 8.0f;
}

void MobHealthHandler::Start()
{
    _mobBase = GetComponent<MobBase>();
    if (_mobBase) {
        _mobBase->OnMobDestroyed.Add(WhileAlive(*this, &MobHealthHandler::MobDestroyed));
        // Read once, so IncreaseParams has to come earlier for the bar's maximum to match the
        // scaled health.
        if (_healthSlider) _healthSlider->maxValue = _mobBase->Health();
    }
    _outlineColor = engine::Rgba::White();
    if (auto* outline = GetComponent<engine::Outline>()) outline->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
}

void MobHealthHandler::DoDamage(float amount, bool showText)
{
    HealthHandler::DoDamage(amount, showText);
    if (!_mobBase) return;
    _mobBase->DecreaseHealth(amount);
    Blink();
    SetHealthUI(_mobBase->Health());
}

void MobHealthHandler::Blink()
{
    // Two flashes running together would both change _outlineColor.a.
    StopRoutine(_flash);
    _flash = StartRoutine(Flashing());
}

engine::Routine MobHealthHandler::Flashing()
{
    auto* outline = GetComponent<engine::Outline>();
    _outlineColor.a = 0.0f;
    while (_outlineColor.a < 1.0f) {
        // At 8 per second the alpha takes about 0.125 s to rise and as long to fall.
        _outlineColor.a += engine::Time::DeltaTime() * FLASH_RATE;
        if (outline) outline->SetColor(_outlineColor);
        co_await engine::NextFrame{};
    }
    while (_outlineColor.a > 0.0f) {
        _outlineColor.a -= engine::Time::DeltaTime() * FLASH_RATE;
        if (outline) outline->SetColor(_outlineColor);
        co_await engine::NextFrame{};
    }
}

void MobHealthHandler::MobDestroyed(MobBase*)
{
    if (_statusPanel) _statusPanel->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    // Off the mob layers, so towers and the player's attack no longer find the dying mob.
    GetGameObject().SetLayer(0);
}

} // namespace game
