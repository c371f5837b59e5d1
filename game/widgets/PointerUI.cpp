/*
 * Applies what PointerSystem decides to the parts of one widget. Each part is optional: a setter
 * whose Ref is empty does nothing.
 */
#include "game/widgets/PointerUI.h"

#include "engine/core/MathUtil.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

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
    // Only the arrow turns; the picture and the number stay upright.
    if (Arrow) Arrow->SetRotation(rotation);
}

ScreenEdge::Extents PointerUI::Extents() const
{
    const auto* rect = GetGameObject().GetComponent<engine::UiRect>();
    if (!rect) return {};
    engine::Vec2 min, max;
    rect->ScreenRect(min, max);
    const engine::Vec3 pivot = GetTransform().Position();
    // Distances from the pivot to the left, right, lower and upper sides. A pivot at (100, 50) in
    // a rectangle from (80, 40) to (130, 60) gives 20, 30, 10, 10.
    return {pivot.x - min.x, max.x - pivot.x, pivot.y - min.y, max.y - pivot.y};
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
