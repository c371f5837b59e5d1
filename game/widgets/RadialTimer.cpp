/*
 * Passes a timer's arc to its sprite material and its tint to the sprite renderer; without a
 * renderer both calls do nothing.
 */
#include "game/widgets/RadialTimer.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(RadialTimer)

void RadialTimer::Reflect(engine::Fields& f) { f("_renderer", _renderer); }

void RadialTimer::SetValue(float angle)
{
    if (!_renderer) return;
    engine::Material& material = _renderer->GetMaterial();
    material.SetFloat("_Arc2", angle);
    material.SetFloat("_Angle", 0.0f);
}

void RadialTimer::SetColor(const engine::Rgba& color)
{
    if (_renderer) _renderer->Color = color;
}

} // namespace game
