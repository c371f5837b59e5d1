/*
 * Watches the mark's trigger volume and, on the first matching tower, hides the mark and starts
 * the level. MapHandler supplies the level's spawners and essentials; without one the mark still
 * goes but nothing starts.
 */
#include "game/world/TutorialObject.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/services/GameEvents.h"
#include "game/map/MapHandler.h"
#include "game/mobs/MobCreator.h"
#include "game/world/EssentialController.h"

#include <vector>

namespace game {

TW_REGISTER_COMPONENT(TutorialObject)

void TutorialObject::Reflect(engine::Fields& f) { f("_towerExample", _towerExample); }

void TutorialObject::OnTriggerStay(engine::Collider& other)
{
    // Two towers may report in the same physics step; the first one ends the mark.
    if (!GetGameObject().ActiveSelf()) return;
    const auto* tower = other.GetGameObject().GetComponent<TowerBase>();
    if (!tower || !_towerExample) return;
    // Kinds are compared by the address of their type object, not by its contents.
    if (&tower->ComponentType() != &_towerExample->ComponentType()) return;
    // Switched off before StartLevel, so the check at the top already turns away a second tower's
    // report.
    GetGameObject().SetActive(false);
    StartLevel();
}

void TutorialObject::StartLevel() const
{
    const MapHandler* map = engine::FindObjectOfType<MapHandler>();
    if (!map) return;
    std::vector<MobCreator*> spawners;
    map->FindInLevel(spawners);
    bool started = false;
    for (MobCreator* spawner : spawners) {
        if (spawner->Index() != 0) continue;
        spawner->StartGeneration(false);
        started = true;
    }
    // Announced once however many spawners have index 0, and not at all when there is none.
    if (started) GameEvents::GroupStart(0);
    std::vector<EssentialController*> essentials;
    map->FindInLevel(essentials);
    for (EssentialController* essential : essentials) essential->StartMoving();
}

} // namespace game
