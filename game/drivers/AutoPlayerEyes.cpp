/*
 * Turns the scene into the facts an automatic player decides on. Refresh searches the scene and
 * keeps references in View until the anchor is gone or, with neither player nor grid, a set number
 * of frames has passed. Glance then reads the player, its health and the nearest mob through View
 * for the current frame. The cell queries and FindNearest work from the Map and Player that Glance
 * stores, so they belong after a Glance that returned true.
 */
#include "game/drivers/AutoPlayerEyes.h"

#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/economy/CurrencySystem.h"
#include "game/mobs/EndlessMobCreator.h"
#include "game/flow/TowerSelectionManager.h"
#include "game/map/MapHandler.h"
#include "game/meta/Shop.h"
#include "game/mobs/MobCreator.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/ui/GlobalUI.h"
#include "game/world/EssentialObject.h"
#include "game/world/PortalObject.h"
#include "game/world/PotObject.h"
#include "game/world/TutorialObject.h"

#include <limits>

namespace game {

namespace {
constexpr int64_t RELOOK = 120; // frames between looks at what a scene holds
// Size of the array FindNearest keeps on the stack, and the limit it passes to the overlap query.
constexpr int MAX_SEEN = 64;
constexpr const char* PANEL_BUTTONS[] = {AutoPlayerEyes::START_BUTTON, "NextStageButton", "ContinueButton"};
// The hub's button that opens the skin shop, and the shop's own close control.
constexpr const char* SHOP_OPENER = "Skins";
constexpr const char* SHOP_CLOSER = "Close";
} // namespace

using engine::Vec2i;
using engine::Vec3;

bool AutoPlayerEyes::Refresh(int64_t frame)
{
    // A scene change destroys everything seen (a root object of the scene stands for it). A
    // scene with a player or a grid holds what it holds from its load on; anything else is
    // looked at again now and then.
    if (View.Anchor && (View.Player || View.Map || frame - View.LookedAt < RELOOK)) return false;
    // Starting from an empty view means that whatever the searches below miss reads as null or
    // empty, not as a leftover of the scene before.
    View = SceneView{};
    View.LookedAt = frame;
    const engine::Scene& scene = engine::ActiveScene();
    // Without a root object there is no anchor, so the next Refresh searches again at once.
    if (!scene.Roots().empty()) View.Anchor = scene.Roots().front();
    View.Player = scene.FindObjectOfType<PlayerController>();
    if (View.Player) View.Health = View.Player->GetComponent<PlayerHealthHandler>();
    View.Map = scene.FindObjectOfType<MapHandler>();
    View.Selection = scene.FindObjectOfType<TowerSelectionManager>(true);
    std::vector<engine::Button*> buttons;
    scene.FindObjectsOfType(buttons, true);
    for (engine::Button* b : buttons) {
        for (const char* name : PANEL_BUTTONS) {
            if (b->GetGameObject().Name() == name) View.Buttons.emplace_back(b);
        }
    }
    std::vector<PortalObject*> portals;
    scene.FindObjectsOfType(portals, true);
    View.Portals.assign(portals.begin(), portals.end());
    std::vector<TutorialObject*> marks;
    scene.FindObjectsOfType(marks);
    View.Marks.assign(marks.begin(), marks.end());
    std::vector<MobCreator*> spawners;
    scene.FindObjectsOfType(spawners);
    View.Spawners.assign(spawners.begin(), spawners.end());
    std::vector<EssentialObject*> essentials;
    scene.FindObjectsOfType(essentials);
    View.Essentials.assign(essentials.begin(), essentials.end());
    std::vector<PotObject*> pots;
    scene.FindObjectsOfType(pots, true);
    View.Pots.assign(pots.begin(), pots.end());
    // Has to come before the loop below, which accepts a close button only under the shop's
    // transform. The name alone is not enough, since the towers panel's upgrade list has a "Close"
    // too.
    View.SkinShop = scene.FindObjectOfType<game::Shop>();
    View.Currency = scene.FindObjectOfType<CurrencySystem>();
    for (engine::Button* b : buttons) {
        if (b->GetGameObject().Name() == SHOP_OPENER) View.ShopOpener = b;
        if (View.SkinShop && b->GetGameObject().Name() == SHOP_CLOSER &&
            b->GetTransform().IsChildOf(View.SkinShop->GetTransform()))
            View.ShopCloser = b;
    }
    std::vector<EndlessMobCreator*> arenaSpawners;
    scene.FindObjectsOfType(arenaSpawners);
    View.ArenaSpawners.assign(arenaSpawners.begin(), arenaSpawners.end());
    return true;
}

// After a false result the position, health and mob values may still be those of an earlier frame.
// For a dead player the position and health are fresh, but the mob search is skipped.
bool AutoPlayerEyes::Glance()
{
    Map = View.Map.Get();
    const PlayerController* player = View.Player.Get();
    if (!player || !Map || !Map->HasGrid()) return false;
    Player = player->GetTransform().Position();
    const PlayerHealthHandler* health = View.Health.Get();
    // A missing health component or a maximum of zero counts as full health, which also avoids a
    // division by zero; 30 of 120 gives 0.25.
    HealthFraction = health && health->MaxHealth() > 0.0f ? health->Health() / health->MaxHealth() : 1.0f;
    if (health && health->IsDead()) return false;
    MobNear = FindNearest(engine::Layers::GetMask({"Mob"}).Value, LOOK_RADIUS, NearestMob);
    return true;
}

// Compares squared distances, which order the same way as real ones: objects 3 and 5 metres off
// compare as 9 and 25. Distance is taken to the object's position, not to the collider's surface.
// With no hit, `out` keeps its old value.
bool AutoPlayerEyes::FindNearest(int layerMask, float radius, Vec3& out) const
{
    engine::Collider* seen[MAX_SEEN];
    const int count = engine::Physics::OverlapSphere(Player, radius, seen, MAX_SEEN,
                                                     engine::LayerMask{static_cast<uint32_t>(layerMask)});
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        const Vec3 at = seen[i]->GetTransform().Position();
        const float d = Vec3::SqrDistance(at, Player);
        if (d < best) {
            best = d;
            out = at;
        }
    }
    return count > 0;
}

Vec2i AutoPlayerEyes::CellOf(const Vec3& position) const
{
    const GroundObject* cell = Map->GetGroundFromPosition(position);
    return cell ? cell->GridPosition : Vec2i{-1, -1};
}

Vec3 AutoPlayerEyes::CentreOf(Vec2i cell) const { return Map->Cell(cell.x, cell.y).Trigger->GetTransform().Position(); }

// The bounds test must stay ahead of the cell lookup. The cell's y runs along the map's Z count,
// so on a 10 by 8 grid x ends at 9 and y at 7; the {-1, -1} from CellOf is rejected here.
bool AutoPlayerEyes::Walkable(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= Map->CountX() || y >= Map->CountZ()) return false;
    const GroundObject& cell = Map->Cell(x, y);
    // A taken cell has its trigger off: a tower stands there.
    return cell.ContainsType(MobType::WALKING) && cell.Trigger && cell.Trigger->Enabled();
}

const std::vector<engine::Ref<InventoryItemUI>>& AutoPlayerEyes::ItemPanels()
{
    // Static because a reference to it is returned, so it must outlive the call.
    static const std::vector<engine::Ref<InventoryItemUI>> none;
    return GlobalUI::instance ? GlobalUI::instance->ItemsUI() : none;
}

} // namespace game
