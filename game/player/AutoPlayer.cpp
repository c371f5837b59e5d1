#include "game/player/AutoPlayer.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <vector>

namespace game {

namespace {
// In frames of the headless run (60 a second).
constexpr int32_t STEER_MIN = 40, STEER_MAX = 200;
constexpr int32_t PRESS_MIN = 240, PRESS_MAX = 900;
constexpr int32_t STAND_PERCENT = 30;
} // namespace

AutoPlayer::AutoPlayer(uint64_t seed) : _random(seed ^ 0xA070'F1A7'E25Eull) {}

void AutoPlayer::Step(int64_t frame)
{
    if (frame >= _nextSteer) {
        Steer();
        _nextSteer = frame + _random.Range(STEER_MIN, STEER_MAX);
    }
    if (frame >= _nextPress) {
        PressSomething();
        _nextPress = frame + _random.Range(PRESS_MIN, PRESS_MAX);
    }
}

void AutoPlayer::Steer()
{
    ++_joystickChanges;
    if (_random.Range(0, 100) < STAND_PERCENT) {
        engine::Input::SetScriptedJoystick(engine::Vec2{0.0f, 0.0f});
        return;
    }
    const float angle = _random.Range(0.0f, 6.2831853f);
    const float push = _random.Range(0.3f, 1.0f);
    engine::Input::SetScriptedJoystick(engine::Vec2{std::cos(angle) * push, std::sin(angle) * push});
}

void AutoPlayer::PressSomething()
{
    if (!engine::SceneManager::Instance().HasActive()) return;
    std::vector<engine::Button*> buttons;
    engine::ActiveScene().FindObjectsOfType<engine::Button>(buttons);
    std::vector<engine::Button*> usable;
    for (engine::Button* b : buttons) {
        if (b->Interactable && b->IsActiveAndEnabled()) usable.push_back(b);
    }
    if (usable.empty()) return;
    engine::Button* pick = usable[static_cast<size_t>(_random.Range(0, static_cast<int32_t>(usable.size())))];
    _presses.push_back(pick->GetGameObject().Name());
    pick->Click();
}

} // namespace game
