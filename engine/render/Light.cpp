#include "engine/render/Light.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(Light)

void Light::Reflect(Fields& f)
{
    f("color", Color);
    f("intensity", Intensity);
    f("ambient", Ambient);
}

} // namespace engine
