/*
 * Exposes a line's points, widths and colours after the shared renderer fields.
 */
#include "engine/render/LineRenderer.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::SetPosition(size_t index, const Vec3& p)
{
    // Index 5 on a list of 2 grows it to 6, leaving default points at 2 to 4.
    if (index >= Positions.size()) Positions.resize(index + 1);
    Positions[index] = p;
}

void LineRenderer::Reflect(Fields& f)
{
    Renderer::Reflect(f);
    f("positions", Positions).MaxCount(MAX_POSITIONS);
    f("startWidth", StartWidth).Min(0);
    f("endWidth", EndWidth).Min(0);
    f("startColor", StartColor);
    f("endColor", EndColor);
    f("useWorldSpace", UseWorldSpace);
}

} // namespace engine
