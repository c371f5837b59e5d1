/*
 * Gathers the names that the game's object trees offer and holds an input script's events against
 * them. Add may run several times, each call growing the same three sets; Check then walks the
 * events in order and throws at the first click, tap or item whose name is not in the set for its
 * kind. Check knows only what was added before it, so the trees have to go in first.
 */
#include "app/InputScriptCheck.h"

#include "engine/reflect/LoadError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/flow/PlayerTowersManager.h"
#include "game/flow/TowerSelectionManager.h"
#include "game/meta/TowerUpgradeManager.h"

namespace app {

namespace {

void CollectTree(const engine::GameObject& root, InputScriptNames& names)
{
    std::vector<engine::UiRect*> rects;
    root.GetComponentsInChildren<engine::UiRect>(rects, true);
    for (const engine::UiRect* r : rects) {
        const engine::GameObject& o = r->GetGameObject();
        names.UiObjects.insert(o.Name());
        // A button or toggle goes into both sets, so a script can tap it by name as well as click
        // it.
        if (o.GetComponent<engine::Button>() || o.GetComponent<engine::Toggle>()) names.Buttons.insert(o.Name());
    }
    std::vector<game::PlayerTowersManager*> managers;
    root.GetComponentsInChildren<game::PlayerTowersManager>(managers, true);
    for (const game::PlayerTowersManager* m : managers) {
        // A manager without data offers no items, and the loop below would dereference null.
        if (!m->Data()) continue;
        for (const game::InventoryItemData& group : m->Data()->Groups()) {
            for (const game::InventoryItem& item : group.GetItems()) names.Items.insert(item.ItemName());
        }
    }
}

} // namespace

void InputScriptNames::Add(const std::vector<engine::GameObject*>& roots)
{
    // Runs before the loop over Items, which then covers this call's items too. Items of earlier
    // calls are visited again, which changes nothing in a set.
    for (const engine::GameObject* root : roots) CollectTree(*root, *this);
    // A carried item's panel is named after the item; the towers panel's after the item
    // too, with its prefix, and so is an upgrade panel's purchase button.
    for (const std::string& item : Items) {
        UiObjects.insert(item);
        for (const std::string& button : {game::TowerSelectionManager::PANEL_PREFIX + item,
                                          game::TowerUpgradeManager::BUY_PREFIX + item}) {
            Buttons.insert(button);
            UiObjects.insert(button);
        }
    }
}

void InputScriptNames::Check(const engine::InputScript& script, const std::string& file) const
{
    const auto& events = script.Events();
    for (size_t i = 0; i < events.size(); ++i) {
        const engine::InputScript::Event& e = events[i];
        // The index counts from zero: the third event is reported as "/events/2".
        const std::string place = "/events/" + std::to_string(i);
        using Kind = engine::InputScript::Event::Kind;
        if (e.Type == Kind::Click && !Buttons.contains(e.Name))
            throw engine::LoadError(file, place,
                                    "no object named \"" + e.Name + "\" with a button or toggle in the game's scenes");
        // A tap without a name passes, as there is nothing to look up.
        if (e.Type == Kind::Tap && !e.Name.empty() && !UiObjects.contains(e.Name))
            throw engine::LoadError(file, place, "no on-screen object named \"" + e.Name + "\" in the game");
        if (e.Type == Kind::Item && !Items.contains(e.Name))
            throw engine::LoadError(file, place, "no item named \"" + e.Name + "\" in the tower catalogue");
    }
}

} // namespace app
