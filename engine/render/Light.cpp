/*
 * Registers the directional light component and exposes its colours and intensity, which starts at
 * 0.
 */
#include "engine/render/Light.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(Light)

void Light::Reflect(Fields& f)
{
    f("color", Color);
    f("intensity", Intensity).Min(0);
    f("ambient", Ambient);
}

} // namespace engine
