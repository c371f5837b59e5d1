/*
 * Works out the next single tap of an upgrade purchase from what the towers panel shows at that
 * moment. Apart from one flag that ends the shopping, it keeps no progress, so the caller taps the
 * returned control and asks again.
 */
#include "game/drivers/UpgradeShopper.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/TowerSelectionManager.h"
#include "game/meta/TowerUpgradeManager.h"

namespace game {

namespace {
// Where the towers panel holds its upgrade list and the controls around it.
constexpr const char* LIST = "UpgradesPanel";
constexpr const char* OPEN = "Frame/Upgrades";
constexpr const char* MARKER = "Frame/Upgrades/Attention";
constexpr const char* CLOSE = "UpgradesPanel/Frame/Close";

const engine::GameObject* Part(const TowerSelectionManager& panel, const char* path)
{
    const engine::Transform* t = panel.GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
} // namespace

const engine::GameObject* UpgradeShopper::NextTap(const TowerSelectionManager& panel)
{
    const engine::GameObject* list = Part(panel, LIST);
    if (Shown(list)) {
        if (const auto* upgrades = list->GetComponent<TowerUpgradeManager>()) {
            for (const auto& item : upgrades->Items()) {
                if (item && item->CanPurchase()) return &item->PurchaseButton()->GetGameObject();
            }
        }
        // Set before the list has closed: while it still shows, later calls return the close
        // control again, and once it is gone they return null.
        _done = true;
        return Part(panel, CLOSE);
    }
    if (_done) return nullptr;
    // An unlit marker also ends the shopping, so lighting up later has no effect until Reset.
    if (Shown(Part(panel, MARKER))) return Part(panel, OPEN);
    _done = true;
    return nullptr;
}

} // namespace game
