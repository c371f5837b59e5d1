#pragma once

#include "engine/scene/EventList.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/economy/InventoryItem.h"
#include "game/ui/InventoryItemUI.h"
#include "game/ui/MobPanelUI.h"
#include "game/ui/SelectionItemUI.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class MapHandler;
class PlayerInventory;

// The towers panel before a stage: every unlocked tower as an item panel, the chosen ones
// in order in up to four slots, the mob kinds the stage's spawners will send and the
// stage's map picture. Confirming hands the chosen towers to the player's inventory and
// stores the choice under "Inventory", so the level's later stages start with it.
//
// A stage with a tutorial mark starts only once the mark's tower kind stands on it, so that
// tower is always carried: the panel chooses it when the choice is restored (taking the last
// slot when four others are chosen), will not let it go, and says why in its kept note.
class TowerSelectionManager final : public engine::Component {
    TW_COMPONENT(TowerSelectionManager)

public:
    // The most towers the panel lets the player choose (and the number of slots).
    static constexpr int32_t MAX_SELECTED = 4;
    // An available panel is named this followed by its item's name.
    static constexpr const char* PANEL_PREFIX = "Choose";

    // After the start control has handed the choice over: the scene binds the stage's start
    // (or the endless run's) and the hiding of the panel here.
    engine::EventList OnStart;

    // A panel for an unlocked item; items that are not towers cannot be chosen and get none.
    void AddItem(const InventoryItem& item);
    // The stored choice back in the panels (in the panels' order), and on level 0 the
    // tutorial marks of the towers not chosen.
    void LoadInventory();
    // An available panel's click: takes the tower in or out of the choice; a fifth does
    // nothing.
    void ItemSelected(int32_t index);
    // A slot's click: the tower in it leaves the choice and the later ones move up. The
    // tower a tutorial mark needs stays.
    void RemoveFromSelected(int32_t index);
    // Gives the chosen towers to the player's inventory in order, then stores the choice;
    // the tower a tutorial mark needs is among them, chosen or not.
    void ApplyInventory();
    void SaveInventory();
    void UpdatePanels();
    // Every available panel appended to the choice, without the limit and without a refresh.
    void AddAll();
    // The start control: the choice handed over once (a second press does nothing), then
    // OnStart.
    void Confirm();

    const std::vector<engine::Ref<InventoryItemUI>>& AvailableItems() const { return _availableItems; }
    const std::vector<engine::Ref<InventoryItemUI>>& SelectedItems() const { return _selectedItems; }
    const std::vector<engine::Ref<SelectionItemUI>>& Slots() const { return _selectedItemsContent; }
    // The panels of the towers the stage's tutorial marks need (none past the first level).
    const std::vector<engine::Ref<InventoryItemUI>>& KeptItems() const { return _keptItems; }

    void Reflect(engine::Fields& f) override;
    static void Methods(engine::MethodTable& m);
    void Start() override;

private:
    bool IsSelected(const InventoryItemUI* panel) const;
    bool IsKept(const InventoryItemUI* panel) const;
    // The first available panel of each tower kind an active tutorial mark of the layout
    // asks for (the mark's own rule: the exact class of its example tower).
    void FindKeptItems();
    // Puts every kept tower into the choice; with the slots full, in place of the last
    // tower that is not kept.
    void KeepMarkedTowers();
    void ShowKeptNote();
    void ShowMobs();
    void ShowMap();

    engine::Ref<PlayerInventory> _playerInventory;
    engine::Ref<MapHandler> _mapHandler;
    engine::Ref<engine::UiRect> _availableItemsContent;
    engine::Ref<engine::UiRect> _mobsContent;
    engine::Ref<engine::Image> _mapImage;
    engine::Ref<engine::GameObject> _addButton;
    engine::Ref<MobPanelUI> _mobPanelPrefab;
    engine::Ref<InventoryItemUI> _itemPrefab;
    std::vector<engine::Ref<SelectionItemUI>> _selectedItemsContent;
    std::vector<engine::Ref<InventoryItemUI>> _availableItems;
    std::vector<engine::Ref<InventoryItemUI>> _selectedItems;
    // The note that says why a kept tower cannot leave the choice; "{0}" is its name.
    engine::Ref<engine::Text> _keptNote;
    std::string _keptNoteFormat;
    std::vector<engine::Ref<InventoryItemUI>> _keptItems;
    bool _keptFound = false;
    bool _confirmed = false;
};

} // namespace game
