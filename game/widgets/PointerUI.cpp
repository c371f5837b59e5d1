#include "game/widgets/PointerUI.h"

#include "engine/core/MathUtil.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

#include <cmath>
#include <limits>
#include <string>

namespace game {

TW_REGISTER_COMPONENT(PointerUI)

void PointerUI::Reflect(engine::Fields& f)
{
    f("distanceText", distanceText);
    f("Main", Main);
    f("RadialFill", RadialFill);
    f("Arrow", Arrow);
}

void PointerUI::SetSprite(const std::shared_ptr<engine::Sprite>& sprite)
{
    if (Main) Main->Picture = sprite;
}

void PointerUI::UpdateTransform(const engine::Vec3& position, const engine::Quat& rotation)
{
    GetTransform().SetPosition(position);
    if (Arrow) Arrow->SetRotation(rotation);
}

namespace {
// Keeps [value - below, value + above] within [0, size]; a span wider than that is centred.
float KeepInside(float value, float below, float above, float size)
{
    if (below + above >= size) return (size - above + below) * 0.5f;
    return engine::Clamp(value, below, size - above);
}
} // namespace

engine::Vec3 PointerUI::KeepOnScreen(engine::Vec3 position) const
{
    const auto* rect = GetGameObject().GetComponent<engine::UiRect>();
    if (!rect) return position;
    engine::Vec2 min, max;
    rect->ScreenRect(min, max);
    const engine::Vec3 pivot = GetTransform().Position();
    position.x = KeepInside(position.x, pivot.x - min.x, max.x - pivot.x, static_cast<float>(engine::Screen::Width()));
    position.y = KeepInside(position.y, pivot.y - min.y, max.y - pivot.y, static_cast<float>(engine::Screen::Height()));
    return position;
}

engine::Vec3 PointerUI::KeepClearOf(engine::Vec3 position, const engine::Vec2& areaMin, const engine::Vec2& areaMax) const
{
    const auto* rect = GetGameObject().GetComponent<engine::UiRect>();
    if (!rect) return position;
    engine::Vec2 min, max;
    rect->ScreenRect(min, max);
    const engine::Vec3 pivot = GetTransform().Position();
    const float left = pivot.x - min.x, right = max.x - pivot.x, below = pivot.y - min.y, above = max.y - pivot.y;
    if (position.x + right <= areaMin.x || position.x - left >= areaMax.x || position.y + above <= areaMin.y ||
        position.y - below >= areaMax.y)
        return position;
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    // The four ways out: up, down, left, right; the shortest that stays on screen wins.
    const struct {
        float X, Y;
        bool OnScreen;
    } ways[] = {{position.x, areaMax.y + below, areaMax.y + below + above <= height},
                {position.x, areaMin.y - above, areaMin.y - above - below >= 0.0f},
                {areaMin.x - right, position.y, areaMin.x - right - left >= 0.0f},
                {areaMax.x + left, position.y, areaMax.x + left + right <= width}};
    float best = std::numeric_limits<float>::infinity();
    engine::Vec3 result = position;
    for (const auto& way : ways) {
        const float moved = std::abs(way.X - position.x) + std::abs(way.Y - position.y);
        if (!way.OnScreen || moved >= best) continue;
        best = moved;
        result = {way.X, way.Y, position.z};
    }
    return result;
}

void PointerUI::UpdateInfo(int32_t countBlocks)
{
    if (distanceText) distanceText->SetText(std::to_string(countBlocks));
}

void PointerUI::UpdateFilling(float filling)
{
    if (RadialFill) RadialFill->FillAmount = filling;
}

} // namespace game
