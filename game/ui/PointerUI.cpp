/*
 * Passes a picture, position, arrow rotation, count and fill amount on to the parts of one pointer
 * widget, skipping parts that are not set.
 */
#include "game/ui/PointerUI.h"

#include "engine/reflect/Fields.h"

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
    // The widget itself is moved but not turned; the rotation goes to the arrow alone.
    GetTransform().SetPosition(position);
    if (Arrow) Arrow->SetRotation(rotation);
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
