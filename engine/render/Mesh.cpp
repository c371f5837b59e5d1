#include "engine/render/Mesh.h"

namespace engine {

TW_REGISTER_ASSET(Mesh)

} // namespace engine
