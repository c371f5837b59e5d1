/*
 * Lets the player pick a limited row of towers before a stage. `_availableItems` holds the panels
 * on offer, `_selectedItems` the chosen ones in order, and `_keptItems` those that the level's
 * tutorial marks call for. AddItem has to supply the panels before LoadInventory restores the
 * saved choice; clicks then change the selection, and UpdatePanels redraws the slots and hints
 * from it. Confirm hands the choice to the player's inventory, saves it and then invokes OnStart.
 */
#include "game/flow/TowerSelectionManager.h"

#include "engine/platform/Runtime.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/EndlessModeManager.h"
#include "game/services/LevelIcon.h"
#include "game/services/Progress.h"
#include "game/map/MapHandler.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobCreator.h"
#include "game/mobs/MobData.h"
#include "game/player/PlayerInventory.h"
#include "game/ui/GlobalUI.h"
#include "game/world/TowerBase.h"
#include "game/world/TutorialObject.h"
#include "game/util/WhileAlive.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace game {

TW_REGISTER_COMPONENT(TowerSelectionManager)

void TowerSelectionManager::Reflect(engine::Fields& f)
{
    f("_playerInventory", _playerInventory);
    f("_mapHandler", _mapHandler);
    f("_availableItemsContent", _availableItemsContent);
    f("_mobsContent", _mobsContent);
    f("_mapImage", _mapImage);
    f("_addButton", _addButton);
    f("_mobPanelPrefab", _mobPanelPrefab);
    f("_itemPrefab", _itemPrefab);
    f("_selectedItemsContent", _selectedItemsContent);
    f("_keptNote", _keptNote);
    f("_keptNoteFormat", _keptNoteFormat);
    f("OnStart", OnStart);
}

void TowerSelectionManager::Methods(engine::MethodTable& m)
{
    m("ApplyInventory", &TowerSelectionManager::ApplyInventory);
    m("AddAll", &TowerSelectionManager::AddAll);
    m("Confirm", &TowerSelectionManager::Confirm);
}

void TowerSelectionManager::AddItem(const InventoryItem& item)
{
    const WorldObject* prefab = item.ItemWorldObject();
    // Only towers can be chosen.
    if (!prefab || !prefab->GetComponent<TowerBase>() || !_itemPrefab || !_availableItemsContent) return;
    // The panel's position in `_availableItems` is the index that ItemSelected looks it up by, so
    // this list must not be reordered or shortened later.
    const auto index = static_cast<int32_t>(_availableItems.size());
    InventoryItemUI& panel = engine::Instantiate(*_itemPrefab, &_availableItemsContent->GetTransform());
    // Named after its item, so a script or the autoplayer finds the panel of a tower.
    panel.GetGameObject().SetName(std::string(PANEL_PREFIX) + item.ItemName());
    panel.Initialize(item.ItemSprite(), item.ItemName(), index);
    panel.UpdatePanel(item.UpgradeLevel(), 0, 1);
    panel.SetItem(item);
    panel.SetGemCost(prefab->Cost());
    panel.OnClicked.Add(WhileAlive(*this, &TowerSelectionManager::ItemSelected));
    _availableItems.emplace_back(&panel);
}

void TowerSelectionManager::Start()
{
    for (const auto& slot : _selectedItemsContent) {
        if (!slot) continue;
        // The index a slot reports is the place in the selection that UpdatePanels gave it, not a
        // place in the list of available towers.
        slot->OnClicked.Add(WhileAlive(*this, &TowerSelectionManager::RemoveFromSelected));
    }
    ShowMobs();
    ShowMap();
}

void TowerSelectionManager::ShowMobs()
{
    if (!_mapHandler || !_mobPanelPrefab || !_mobsContent) return;
    // The kinds the stage's spawners send, or in the endless arena the kinds of its mob kit.
    std::vector<const engine::GameObject*> kinds;
    // Compares prefab pointers and skips null, so a prefab sent in five waves gets one card, and
    // the cards follow the order of first appearance.
    const auto add = [&kinds](const engine::GameObject* mob) {
        if (mob && std::find(kinds.begin(), kinds.end(), mob) == kinds.end()) kinds.push_back(mob);
    };
    std::vector<MobCreator*> spawners;
    _mapHandler->FindInLevel(spawners);
    for (const MobCreator* spawner : spawners) {
        for (const WaveData& wave : spawner->Waves()) add(wave.MobPrefab.Get());
    }
    std::vector<EndlessModeManager*> arenas;
    GetGameObject().GetScene().FindObjectsOfType(arenas);
    for (const EndlessModeManager* arena : arenas) {
        for (const auto& mob : arena->MobKit()) add(mob ? &mob->GetGameObject() : nullptr);
    }
    for (const engine::GameObject* mob : kinds) {
        const auto* data = mob->GetComponent<MobData>();
        MobPanelUI& card = engine::Instantiate(*_mobPanelPrefab, &_mobsContent->GetTransform());
        // A mob without MobData still gets a card, with its object's name and no picture.
        card.Initialize(data ? data->Name : mob->Name(), data ? data->Image : nullptr);
    }
}

void TowerSelectionManager::ShowMap()
{
    if (!_mapHandler || !_mapImage) return;
    const LevelIcon* icon = _mapHandler->GetLevelIcon();
    if (!icon) return;
    _mapImage->Picture = icon->LevelSprite;
    // A map without a picture leaves its frame empty rather than white.
    _mapImage->GetGameObject().SetActive(icon->LevelSprite != nullptr);
}

bool TowerSelectionManager::IsSelected(const InventoryItemUI* panel) const
{
    return std::any_of(_selectedItems.begin(), _selectedItems.end(),
                       [panel](const engine::Ref<InventoryItemUI>& chosen) { return chosen.Get() == panel; });
}

bool TowerSelectionManager::IsKept(const InventoryItemUI* panel) const
{
    return std::any_of(_keptItems.begin(), _keptItems.end(),
                       [panel](const engine::Ref<InventoryItemUI>& kept) { return kept.Get() == panel; });
}

void TowerSelectionManager::FindKeptItems()
{
    if (_keptFound) return;
    // Set before the search, so it runs once whatever it finds. The first call must therefore come
    // after the panels are added; a search over an empty list would leave nothing kept for good.
    _keptFound = true;
    if (!_mapHandler) return;
    std::vector<TutorialObject*> marks;
    _mapHandler->FindInLevel(marks);
    for (const TutorialObject* mark : marks) {
        const TowerBase* example = mark->TowerExample();
        if (!example) continue;
        for (const auto& panel : _availableItems) {
            const WorldObject* tower = panel ? panel->GetItem().ItemWorldObject() : nullptr;
            const TowerBase* kind = tower ? tower->GetComponent<TowerBase>() : nullptr;
            // Matches by the type of the tower component, not by prefab or name, so the mark's
            // example may be another prefab than the item's. The first matching panel is taken,
            // and two marks for the same tower keep it once.
            if (!kind || &kind->ComponentType() != &example->ComponentType()) continue;
            if (!IsKept(panel.Get())) _keptItems.push_back(panel);
            break;
        }
    }
}

// Puts each kept tower that is not yet chosen into the selection, making room if the row is full.
// With room for three, A, B, C chosen and D kept, C goes and the row becomes A, B, D; if C were
// kept too, B would go instead. Towers already chosen are passed over, so a second call changes
// nothing.
void TowerSelectionManager::KeepMarkedTowers()
{
    FindKeptItems();
    for (const auto& kept : _keptItems) {
        InventoryItemUI* panel = kept.Get();
        if (!panel || IsSelected(panel)) continue;
        if (static_cast<int32_t>(_selectedItems.size()) >= MAX_SELECTED) {
            const auto last = std::find_if(_selectedItems.rbegin(), _selectedItems.rend(),
                                           [this](const engine::Ref<InventoryItemUI>& p) { return !IsKept(p.Get()); });
            // Everything chosen is itself kept, so nothing may give way and this tower stays out.
            if (last == _selectedItems.rend()) continue;
            // Left out as if never chosen: on the first level it shows its mark again.
            if (*last) {
                (*last)->NormalMode();
                (*last)->ActivateTutorial(Progress::CurrentLevel() == 0);
            }
            // The base() of a reverse iterator points one past its element, so it is stepped once
            // first: for the element at position 2, base() alone would give position 3.
            _selectedItems.erase(std::next(last).base());
        }
        _selectedItems.emplace_back(panel);
        panel->DestroyMode();
        panel->ActivateTutorial(false);
    }
}

void TowerSelectionManager::ShowKeptNote()
{
    if (!_keptNote) return;
    // The note names the first kept tower only, even when there are several.
    const InventoryItemUI* kept = _keptItems.empty() ? nullptr : _keptItems.front().Get();
    _keptNote->GetGameObject().SetActive(kept != nullptr);
    if (!kept) return;
    std::string text = _keptNoteFormat;
    // Replaces the first "{0}" alone; a format without it is shown unchanged.
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, kept->GetItem().ItemName());
    _keptNote->SetText(text);
}

void TowerSelectionManager::ItemSelected(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= _availableItems.size()) return;
    InventoryItemUI* panel = _availableItems[static_cast<size_t>(index)].Get();
    if (!panel) return;
    // A click toggles: a chosen panel is released unless it is kept, and a new one is taken only
    // while the row has room. Refused clicks return before UpdatePanels, as nothing has changed.
    if (IsSelected(panel)) {
        if (IsKept(panel)) return;
        panel->NormalMode();
        std::erase_if(_selectedItems, [panel](const engine::Ref<InventoryItemUI>& chosen) { return chosen.Get() == panel; });
    } else {
        if (static_cast<int32_t>(_selectedItems.size()) >= MAX_SELECTED) return;
        _selectedItems.emplace_back(panel);
        panel->DestroyMode();
    }
    UpdatePanels();
}

void TowerSelectionManager::RemoveFromSelected(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= _selectedItems.size()) return;
    if (IsKept(_selectedItems[static_cast<size_t>(index)].Get())) return;
    if (InventoryItemUI* panel = _selectedItems[static_cast<size_t>(index)].Get()) panel->NormalMode();
    // The entries behind the removed one move up a place, so UpdatePanels must follow to give the
    // slots their new indices.
    _selectedItems.erase(_selectedItems.begin() + index);
    UpdatePanels();
}

void TowerSelectionManager::UpdatePanels()
{
    const bool tutorial = Progress::CurrentLevel() == 0;
    const bool allChosen = _selectedItems.size() == _availableItems.size();
    // The hint asks for towers while none is chosen; on the first level, until all are. A
    // kept tower's note takes the hint's place.
    ShowKeptNote();
    // On the first level with three towers on offer and two chosen, the hint stays and the arrow
    // below is off; choosing the third swaps them.
    const bool hint = tutorial ? !allChosen : _selectedItems.empty();
    if (_addButton) _addButton->SetActive(hint && _keptItems.empty());
    // All slots are cleared first, because the row may have become shorter since the last call.
    for (const auto& slot : _selectedItemsContent) {
        if (slot) slot->Unselect();
    }
    for (size_t i = 0; i < _selectedItems.size() && i < _selectedItemsContent.size(); ++i) {
        SelectionItemUI* slot = _selectedItemsContent[i].Get();
        const InventoryItemUI* chosen = _selectedItems[i].Get();
        if (slot && chosen) slot->Initialize(chosen->GetSprite(), static_cast<int32_t>(i));
    }
    if (GlobalUI::instance) GlobalUI::instance->SetActiveTutorialArrow(tutorial && allChosen);
}

void TowerSelectionManager::ApplyInventory()
{
    // Repeated here so that the towers handed over include the kept ones even if LoadInventory was
    // not called.
    KeepMarkedTowers();
    if (_playerInventory) {
        for (const auto& chosen : _selectedItems) {
            if (chosen) _playerInventory->AddItem(chosen->GetItem());
        }
    }
    SaveInventory();
}

void TowerSelectionManager::SaveInventory()
{
    std::vector<std::string> names;
    for (const auto& chosen : _selectedItems) {
        if (chosen) names.push_back(chosen->GetItem().ItemName());
    }
    // Replaces the whole stored choice. LoadInventory compares these names with the panels' item
    // names, so a renamed item drops out of a saved choice.
    engine::Runtime::Instance().Store().SetString(Progress::INVENTORY, Progress::FormatInventory(names));
}

void TowerSelectionManager::LoadInventory()
{
    const std::vector<std::string> pieces =
        Progress::SplitInventory(engine::Runtime::Instance().Store().GetString(Progress::INVENTORY, ""));
    const bool tutorial = Progress::CurrentLevel() == 0;
    // The outer loop runs over the panels, so the row comes back in the order of the list, not of
    // the saved names: saved as B, A with panels A, B, it becomes A, B. A saved name without a
    // panel is ignored.
    for (const auto& ref : _availableItems) {
        InventoryItemUI* panel = ref.Get();
        if (!panel) continue;
        const std::string name = panel->GetItem().ItemName();
        bool matched = false;
        for (const std::string& piece : pieces) {
            if (piece != name) continue;
            _selectedItems.emplace_back(panel);
            panel->DestroyMode();
            matched = true;
        }
        panel->ActivateTutorial(!matched && tutorial);
    }
    // Comes before UpdatePanels, so that the slots, the hint and the note are drawn with the kept
    // towers already in place.
    KeepMarkedTowers();
    UpdatePanels();
}

void TowerSelectionManager::AddAll()
{
    for (const auto& panel : _availableItems) _selectedItems.push_back(panel);
}

void TowerSelectionManager::Confirm()
{
    // A second press would add the same towers to the player's inventory again and invoke OnStart
    // twice.
    if (_confirmed) return;
    _confirmed = true;
    // Comes before OnStart, so its listeners find the inventory filled and the choice saved.
    ApplyInventory();
    OnStart.Invoke();
}

} // namespace game
