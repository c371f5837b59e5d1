#include "game/placeable/HealthHandler.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Transform.h"
#include "game/widgets/TextPool.h"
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
    if (!std::isnan(amount)) OnAnyDamage.Invoke(*this, amount, showText);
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
    // Each change shows the panel for three seconds from now. A show already running only
    // moves its end, which is the same as starting it over but makes no routine per change:
    // towers change their health every physics step.
    _hideAt = engine::Time::FrameTime() + PANEL_SECONDS;
    if (IsRoutineRunning(_showingUI)) {
        _statusPanel->SetActive(true);
        return;
    }
    if (GetGameObject().ActiveInHierarchy()) _showingUI = StartRoutine(ActivateUI());
}

engine::Routine HealthHandler::ActivateUI()
{
    if (_statusPanel) _statusPanel->SetActive(true);
    // Waits measure frame time as the routine's own waits do, with their rounding allowance.
    for (double left = PANEL_SECONDS; left > 1e-6; left = _hideAt - engine::Time::FrameTime())
        co_await engine::Seconds{static_cast<float>(left)};
    if (_statusPanel) _statusPanel->SetActive(_startPanelState);
}

} // namespace game
