/*
 * Runs the hints as a two-state loop. While no hint is up, each Update walks the hints in enum
 * order and shows the first that is unseen and due. While one is up, Update only runs its clock
 * and asks whether it is done, so two hints never overlap. Start has to come first, since it fills
 * the _seen flags that Update relies on; Show then keeps those flags and the store in step.
 */
#include "game/menus/HintSystem.h"

#include "engine/platform/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Scene.h"
#include "game/services/GameConfig.h"
#include "game/flow/StageManager.h"
#include "game/mobs/MobBase.h"
#include "game/player/InputSystem.h"
#include "game/player/PlayerInventory.h"
#include "game/ui/PanelCover.h"
#include "game/world/PortalObject.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(HintSystem)

void HintSystem::Reflect(engine::Fields& f)
{
    f("_panel", _panel);
    f("_label", _label);
    f("_stageManager", _stageManager);
    // A shorter list is accepted too: Show gives a hint without a text an empty label.
    f("_texts", _texts).MaxCount(COUNT);
    f("_showSeconds", _showSeconds).Above(0);
    f("_coveredBy", _coveredBy);
}

bool HintSystem::Seen(Hint hint) { return engine::Runtime::Instance().Store().HasKey(KEYS[static_cast<size_t>(hint)]); }

void HintSystem::Start()
{
    // Read once: only Show marks a hint seen while the stage lives (a reset of the progress
    // goes back to the hub), and each look in the store is a query of its file.
    for (int32_t h = 0; h < COUNT; ++h) _seen[static_cast<size_t>(h)] = Seen(static_cast<Hint>(h));
    Hide();
}

void HintSystem::Update()
{
    if (_current) {
        // A covered note waits: its time runs only while it can be read.
        const bool covered = AnyPanelShown(_coveredBy);
        if (_panel) _panel->SetActive(!covered);
        if (!covered) _shownFor += engine::Time::DeltaTime();
        // Done is asked even while the note is covered, so a hint can end without coming back into
        // view. The next hint shows on a later Update at the earliest.
        if (_shownFor >= _showSeconds || Done(*_current)) Hide();
        return;
    }
    for (int32_t h = 0; h < COUNT; ++h) {
        const auto hint = static_cast<Hint>(h);
        // A hint that is not due is passed over and does not hold back the ones after it.
        if (!_seen[static_cast<size_t>(h)] && Due(hint)) {
            Show(hint);
            return;
        }
    }
}

bool HintSystem::InPlay() const { return _stageManager && _stageManager->InPlay() && !GameConfig::Pause(); }

int32_t HintSystem::Gems() const
{
    const auto* inventory = GetGameObject().GetScene().FindObjectOfType<PlayerInventory>();
    return inventory ? inventory->Gems() : 0;
}

bool HintSystem::Due(Hint hint) const
{
    // Besides holding hints back during a pause, this guarantees a non-null _stageManager for the
    // GATE case below.
    if (!InPlay()) return false;
    switch (hint) {
    case MOVE: return true;
    case THROW: return GetGameObject().GetScene().FindObjectOfType<MobBase>() != nullptr;
    case GEMS: {
        const auto* inventory = GetGameObject().GetScene().FindObjectOfType<PlayerInventory>();
        if (!inventory) return false;
        // One affordable item is enough, and an exact match counts: 25 gems make the hint due for
        // items costing 50 and 25.
        return std::any_of(inventory->Items().begin(), inventory->Items().end(), [inventory](const InventoryItem& item) {
            const WorldObject* prefab = item.ItemWorldObject();
            return prefab && inventory->Gems() >= prefab->Cost();
        });
    }
    case GATE: {
        const PortalObject* portal = _stageManager->EndPortal();
        return portal && portal->IsOpen();
    }
    case COUNT: break;
    }
    return false;
}

bool HintSystem::Done(Hint hint) const
{
    switch (hint) {
    // The value compared is squared, so 0.01 stands for a length of 0.1.
    case MOVE: return InputSystem::instance && InputSystem::instance->DirectionSqrMagnitude() > 0.01f;
    case THROW: return !InPlay();
    // Measured against the purse at Show: for a hint shown at 50 gems, dropping to 45 ends it,
    // while rising to 70 does not.
    case GEMS: return Gems() < _gemsAtShow || !InPlay();
    // Asks the stage directly, so unlike THROW and GEMS this hint is not ended by
    // GameConfig::Pause().
    case GATE: return !_stageManager || !_stageManager->InPlay();
    case COUNT: break;
    }
    return true;
}

void HintSystem::Show(Hint hint)
{
    engine::Runtime::Instance().Store().SetInt(KEYS[static_cast<size_t>(hint)], 1);
    _seen[static_cast<size_t>(hint)] = true;
    _current = hint;
    _shownFor = 0.0f;
    _gemsAtShow = Gems();
    const auto index = static_cast<size_t>(hint);
    if (_label) _label->Value = index < _texts.size() ? _texts[index] : std::string();
    // A hint that comes due under a covering panel starts hidden, and Update reveals it once the
    // panel is gone.
    if (_panel) _panel->SetActive(!AnyPanelShown(_coveredBy));
}

void HintSystem::Hide()
{
    _current.reset();
    if (_panel) _panel->SetActive(false);
}

} // namespace game
