#include "engine/scene/LayerMask.h"

namespace engine {

BitNames& LayerMask::Names()
{
    // Process-wide because mask fields are read on floors below the runtime; every runtime
    // sets them afresh from its physics.json (Layers::Reset), so no run sees another's names.
    static BitNames names("layer");
    return names;
}

} // namespace engine
