/*
 * Registers the light component and lists its authored fields with limits: no negative intensity,
 * shares within 0 to 1.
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
    f("skyShare", SkyShare).Range(0, 1);
    f("shadows", Shadows);
    f("shadowStrength", ShadowStrength).Range(0, 1);
    f("softness", Softness).Range(0, 4);
}

} // namespace engine
