/*
 * Shows the result of a hit without keeping any health itself. DoDamage here pops a number above
 * the object, and SetHealthUI moves the bar and raises the status panel for a few seconds. Awake
 * records whether the panel was showing, and the timed routine puts it back to that state.
 */
#include "game/world/HealthHandler.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/Transform.h"
#include "game/util/TextPool.h"
#include "game/util/WholeNumber.h"

#include <cmath>
#include <string>

namespace game {

TW_REGISTER_COMPONENT(HealthHandler)

namespace {
constexpr float PANEL_SECONDS = 3.0f;
}

void HealthHandler::Reflect(engine::Fields& f)
{
    f("_statusPanel", _statusPanel);
    f("_healthSlider", _healthSlider);
}

void HealthHandler::Awake() { _startPanelState = _statusPanel && _statusPanel->ActiveSelf(); }

void HealthHandler::DoDamage(float amount, bool showText)
{
    // A NaN hit is no hit: there is no number to show.
    if (!showText || std::isnan(amount) || !TextPool::instance) return;
    PopupText* text = TextPool::instance->Pop();
    if (!text) return;
    // The whole number of the hit, truncated toward zero: 12.7 shows 12, 0.9 shows 0.
    text->Show(std::to_string(TruncateToInt(amount)), GetTransform().Position() + engine::Vec3{0.0f, 1.0f, 0.0f});
}

void HealthHandler::SetHealthUI(float health)
{
    if (_healthSlider) _healthSlider->SetValue(health);
    if (!_statusPanel) return;
    // Ends the wait begun by an earlier change, which would otherwise lower the panel early; the
    // three seconds count from the latest change.
    StopRoutine(_showingUI);
    if (GetGameObject().ActiveInHierarchy()) _showingUI = StartRoutine(ActivateUI());
}

engine::Routine HealthHandler::ActivateUI()
{
    if (_statusPanel) _statusPanel->SetActive(true);
    co_await engine::Seconds{PANEL_SECONDS};
    if (_statusPanel) _statusPanel->SetActive(_startPanelState);
}

} // namespace game
