#include "engine/scene/LayerMask.h"

namespace engine {

BitNames& LayerMask::Names()
{
    static BitNames names("layer");
    return names;
}

} // namespace engine
