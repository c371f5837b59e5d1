#pragma once

#include "engine/core/Vec2i.h"
#include "engine/core/Vec3.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace game {

class CurrencySystem;
class EndlessMobCreator;
class EssentialObject;
class InventoryItemUI;
class MapHandler;
class MobCreator;
class PlayerController;
class PlayerHealthHandler;
class PortalObject;
class PotObject;
class Shop;
class TowerSelectionManager;
class TutorialObject;

// What the autoplayer sees of the scene, as a person sees the screen: what a scene holds
// (looked for once a scene with a player or a grid is loaded, now and then elsewhere), and
// every frame where the player stands, how much health it has left and the nearest mob.
class AutoPlayerEyes {
public:
    // The panel controls it presses: the start of a stage, on after a win, on after a loss.
    static constexpr const char* START_BUTTON = "Start";
    // How far, in metres, it takes notice of mobs and gems.
    static constexpr float LOOK_RADIUS = 9.0f;

    // What the scene holds; found again when the scene changes.
    struct SceneView {
        engine::Ref<engine::GameObject> Anchor;
        engine::Ref<PlayerController> Player;
        engine::Ref<PlayerHealthHandler> Health;
        engine::Ref<MapHandler> Map;
        engine::Ref<TowerSelectionManager> Selection;
        std::vector<engine::Ref<engine::Button>> Buttons; // the panel controls it presses
        std::vector<engine::Ref<PortalObject>> Portals;
        std::vector<engine::Ref<TutorialObject>> Marks;
        std::vector<engine::Ref<MobCreator>> Spawners;
        std::vector<engine::Ref<EssentialObject>> Essentials;
        std::vector<engine::Ref<PotObject>> Pots;
        // The skin shop, where a button on screen opens it (the hub).
        engine::Ref<game::Shop> SkinShop;
        engine::Ref<CurrencySystem> Currency;
        engine::Ref<engine::Button> ShopOpener;
        engine::Ref<engine::Button> ShopCloser;
        std::vector<engine::Ref<EndlessMobCreator>> ArenaSpawners; // the endless arena's
        int64_t LookedAt = -1;
    };

    SceneView View;
    // This frame's, from Glance: the grid, the player's position, its health as a fraction
    // of the most, and the nearest mob within LOOK_RADIUS if any.
    MapHandler* Map = nullptr;
    engine::Vec3 Player;
    float HealthFraction = 1.0f;
    bool MobNear = false;
    engine::Vec3 NearestMob;

    // Looks at what the scene holds when it has changed (or, in a scene without player and
    // grid, when it is time to look again); true when it looked, and all else seen is gone.
    bool Refresh(int64_t frame);
    // This frame's look at the player and the mobs; false without a live player on a grid.
    bool Glance();
    // The nearest collider on the layers of `layerMask` within `radius` metres of the
    // player, into `out`; false for none.
    bool FindNearest(int layerMask, float radius, engine::Vec3& out) const;
    // Grid cells of this frame's grid: the cell under a position ({-1, -1} off the grid), a
    // cell's centre, and whether the player may walk onto a cell (free, not taken).
    engine::Vec2i CellOf(const engine::Vec3& position) const;
    engine::Vec3 CentreOf(engine::Vec2i cell) const;
    bool Walkable(int32_t x, int32_t y) const;
    // The item panels of the HUD's inventory strip, by slot.
    static const std::vector<engine::Ref<InventoryItemUI>>& ItemPanels();
};

} // namespace game
