/*
 * Holds one scene's camera tuning, published through a static instance when the component awakes.
 * The mode switches only overwrite values and move nothing themselves; CameraController eases
 * toward the new numbers on its following steps.
 */
#include "game/player/CameraConfig.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"

namespace game {

TW_REGISTER_COMPONENT(CameraConfig)

void CameraConfig::Reflect(engine::Fields& f)
{
    f("HasLerp", HasLerp);
    f("Distance", Distance);
    f("SpeedMoving", SpeedMoving);
    f("SpeedMultiplier", SpeedMultiplier);
    f("OffsetPosition", OffsetPosition);
    f("OffsetRotation", OffsetRotation);
}

void CameraConfig::Methods(engine::MethodTable& m)
{
    m("SetEndMode", &CameraConfig::SetEndMode);
    m("SetDeathMode", &CameraConfig::SetDeathMode);
}

void CameraConfig::Awake()
{
    engine::ClaimInstance(instance, *this);
    SpeedMultiplier = 1.0f;
}

void CameraConfig::SetEndMode()
{
    Distance = 2.5f;
    OffsetPosition = {0.0f, 1.0f, 0.0f};
    OffsetRotation = {-35.0f, 0.0f, 0.0f};
}

void CameraConfig::SetDeathMode()
{
    // The offsets stay as they are, so a death after SetEndMode would keep that mode's tilt and
    // height.
    Distance = 4.0f;
    SpeedMoving = 1.0f;
}

} // namespace game
