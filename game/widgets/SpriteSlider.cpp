#include "game/widgets/SpriteSlider.h"

#include "engine/reflect/Fields.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace game {

TW_REGISTER_COMPONENT(SpriteSlider)

void SpriteSlider::Reflect(engine::Fields& f)
{
    f("_value", _value);
    f("maxValue", maxValue).Min(0);
    f("Inside", Inside);
}

void SpriteSlider::SetValue(float value)
{
    if (value <= 0.0f) value = 0.0f;
    _value = value;
    if (value > maxValue) maxValue = value;
    // A maximum of 0 (with a value of 0) shows an empty bar rather than dividing by zero.
    const float fill = maxValue > 0.0f ? value / maxValue : 0.0f;
    engine::Transform* inside = Inside.Get();
    if (!inside) return;
    if (!_hasHome) {
        _insideHome = inside->LocalPosition();
        _hasHome = true;
    }
    inside->SetLocalScale({fill, 1.0f, 1.0f});
    float width = 0.0f, pivot = 0.0f;
    InsideSpan(width, pivot);
    // Scaling about the pivot moves the left end toward it by this much; moving back keeps it.
    inside->SetLocalPosition(_insideHome - engine::Vec3{pivot * width * (1.0f - fill), 0.0f, 0.0f});
}

void SpriteSlider::InsideSpan(float& width, float& pivot) const
{
    const engine::GameObject& inside = Inside->GetGameObject();
    if (const auto* sprite = inside.GetComponent<engine::SpriteRenderer>()) {
        width = sprite->Size.x;
        pivot = 0.5f;
    } else if (const auto* rect = inside.GetComponent<engine::UiRect>()) {
        width = rect->Size().x;
        pivot = rect->Pivot.x;
    }
}

} // namespace game
