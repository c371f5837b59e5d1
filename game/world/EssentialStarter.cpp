/*
 * Looks up the controllers once, at start, and sets each one off; a controller created afterwards
 * is not started from here.
 */
#include "game/world/EssentialStarter.h"

#include "engine/scene/SceneManager.h"
#include "game/world/EssentialController.h"

#include <vector>

namespace game {

TW_REGISTER_COMPONENT(EssentialStarter)

void EssentialStarter::Start()
{
    std::vector<EssentialController*> controllers;
    engine::FindObjectsOfType(controllers);
    for (EssentialController* controller : controllers) controller->StartMoving();
}

} // namespace game
