/*
 * Compares the screen's shape with the one last applied and writes a distance only when they
 * differ.
 */
#include "game/player/OrientedCameraDistance.h"

#include "engine/reflect/Fields.h"
#include "engine/render/Screen.h"
#include "game/player/CameraConfig.h"

namespace game {

TW_REGISTER_COMPONENT(OrientedCameraDistance)

void OrientedCameraDistance::Reflect(engine::Fields& f)
{
    f("_landscapeDistance", _landscapeDistance).Min(0);
    f("_portraitDistance", _portraitDistance).Min(0);
}

void OrientedCameraDistance::Awake() { Apply(); }

void OrientedCameraDistance::LateUpdate() { Apply(); }

void OrientedCameraDistance::Apply()
{
    const int portrait = engine::Screen::Height() > engine::Screen::Width() ? 1 : 0;
    // The shape is stored only once a CameraConfig exists, so until then each LateUpdate tries
    // again. A square screen counts as landscape.
    if (portrait == _portrait || !CameraConfig::instance) return;
    _portrait = portrait;
    CameraConfig::instance->Distance = portrait ? _portraitDistance : _landscapeDistance;
}

} // namespace game
