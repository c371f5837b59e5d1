#include "game/world/BonusObject.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Outline.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/services/GameConfig.h"
#include "game/services/GameEvents.h"
#include "game/services/VibratorWrapper.h"
#include "game/widgets/TextPool.h"

#include <algorithm>
#include <string>

namespace game {

TW_REGISTER_COMPONENT(BonusObject)

namespace {
constexpr int64_t PULSE_MS = 50;
// The outline flips between hidden and shown each time the interval runs out; the interval
// runs down at the blink speed, which grows by 10 a second at each flip, up to 4.
constexpr float BLINK_INTERVAL = 0.3f;
constexpr float BLINK_ACCELERATION = 10.0f;
constexpr float MAX_BLINK_SPEED = 4.0f;
} // namespace

void BonusObject::Reflect(engine::Fields& f)
{
    f("_blinkSpeed", _blinkSpeed).Min(0);
    f("_lifeTime", _lifeTime).Min(0);
    f("_fx", _fx);
}

void BonusObject::Start()
{
    StartRoutine(Blinking(GetGameObject().GetComponentInChildren<engine::Outline>()));
    OnAnyAppear.Invoke(*this);
}

engine::Routine BonusObject::Blinking(engine::Ref<engine::Outline> outline)
{
    engine::Rgba color = outline ? outline->Color() : engine::Rgba{};
    color.a = 0.0f;
    if (outline) outline->SetColor(color);
    float speed = _blinkSpeed;
    float interval = BLINK_INTERVAL;
    while (true) {
        const float dt = engine::Time::DeltaTime();
        interval -= speed * dt;
        _lifeTime -= dt;
        if (interval < 0.0f) {
            color.a = color.a > 0.5f ? 0.0f : 1.0f;
            if (outline) outline->SetColor(color);
            speed = std::min(speed + BLINK_ACCELERATION * dt, MAX_BLINK_SPEED);
            interval = BLINK_INTERVAL;
        }
        if (_lifeTime < 0.0f) {
            if (!_gone) {
                GameEvents::BonusExpired(GetGameObject().Name());
                DestroyObject();
            }
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void BonusObject::OnTriggerEnter(engine::Collider& other)
{
    // Gone already: a second collider of the same body (or another body in the same step)
    // must not take it again.
    if (_gone || !PickUp(other.GetGameObject())) return;
    GameEvents::BonusCollected(GetGameObject().Name());
    DestroyObject();
}

void BonusObject::ShowAmount(int64_t amount) const
{
    if (!TextPool::instance) return;
    PopupText* text = TextPool::instance->Pop();
    if (!text) return;
    std::string shown = "+";
    shown += std::to_string(amount);
    text->Show(shown, GetTransform().Position());
}

void BonusObject::DestroyObject()
{
    if (_gone) return;
    _gone = true;
    if (GameConfig::HasVibration()) VibratorWrapper::Vibrate(PULSE_MS);
    if (_fx) {
        _fx->SetParent(nullptr, true);
        _fx->GetGameObject().SetActive(true);
    }
    engine::Destroy(GetGameObject());
}

} // namespace game
