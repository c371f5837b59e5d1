#include "engine/render/Texture.h"

namespace engine {

TW_REGISTER_ASSET(Texture)

} // namespace engine
