/*
 * Tells a tap on a tower card from a hold, and draws the tower's attack range while the hold
 * lasts. Update follows the pointer: a press on this card starts the count, enough held time calls
 * BeginHold, and release calls EndHold. Click reads _holding to decide whether the press still
 * counts as a tap. The ring is a fresh instance for each hold and is destroyed at its end.
 */
#include "game/menus/TowerCard.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvents.h"
#include "game/map/GroundObject.h"
#include "game/map/MapHandler.h"
#include "game/player/PlayerInventory.h"
#include "game/world/TowerBase.h"

#include <cmath>

namespace game {

TW_REGISTER_COMPONENT(TowerCard)

void TowerCard::Reflect(engine::Fields& f)
{
    f("_panel", _panel);
    f("_descriptions", _descriptions);
    f("_info", _info);
    f("_ringPrefab", _ringPrefab);
    f("_holdSeconds", _holdSeconds).Min(0);
    f("_ringHeight", _ringHeight);
}

void TowerCard::Methods(engine::MethodTable& m) { m("Click", &TowerCard::Click); }

void TowerCard::Start()
{
    if (_info) _info->SetActive(false);
    if (!_panel) return;
    for (const engine::Ref<engine::Text>& text : _descriptions) {
        if (text) text->Value = _panel->GetItem().Description();
    }
}

void TowerCard::Click()
{
    // The click that ends a hold has to arrive before Update clears _holding on release; after
    // that it would pass as a tap and place the tower.
    if (_holding) return;
    if (_panel) _panel->Click();
}

void TowerCard::Update()
{
    if (engine::Input::PointerPressed()) {
        const auto* button = GetComponent<engine::Button>();
        // Only a press that lands on this card's own button counts. A pointer pressed elsewhere
        // and dragged onto the card never starts a hold.
        _pressedHere = button && engine::UiEvents::HandlerAt(engine::Input::PointerPosition()) == button;
        _heldSeconds = 0.0f;
    }
    if (!engine::Input::PointerHeld()) {
        _pressedHere = false;
        // Runs in every frame without a held pointer, so EndHold must do no harm when nothing is
        // held.
        EndHold();
        return;
    }
    if (!_pressedHere || _holding) return;
    // Real time: a hold is the finger's, whatever the game's speed.
    _heldSeconds += engine::Time::UnscaledDeltaTime();
    if (_heldSeconds >= _holdSeconds) BeginHold();
}

// A card disabled in mid-hold gets no further Update to notice the release, so the ring and the
// info are cleared here.
void TowerCard::OnDisable() { EndHold(); }

void TowerCard::BeginHold()
{
    // Set before the ring is tried: a hold that can draw no ring still swallows its click.
    _holding = true;
    if (_info) _info->SetActive(true);
    DrawRing();
}

void TowerCard::EndHold()
{
    _holding = false;
    if (_info) _info->SetActive(false);
    if (_ring) engine::Destroy(_ring->GetGameObject());
    _ring = nullptr;
}

void TowerCard::DrawRing()
{
    if (!_panel || !_ringPrefab) return;
    const WorldObject* prefab = _panel->GetItem().ItemWorldObject();
    const auto* tower = prefab ? prefab->GetComponent<TowerBase>() : nullptr;
    engine::Scene& scene = GetGameObject().GetScene();
    auto* player = scene.FindObjectOfType<PlayerInventory>();
    auto* map = scene.FindObjectOfType<MapHandler>();
    if (!tower || tower->AttackRange() <= 0.0f || !player || !map || !map->HasGrid()) return;
    const engine::Vec3 at = player->GetTransform().Position();
    // Stays null until a cell is found, then points at `nearest`, so it doubles as the "found"
    // flag.
    const engine::Vec3* centre = nullptr;
    engine::Vec3 nearest;
    float best = 0.0f;
    // The cell whose centre is nearest the player, where the tower would stand.
    for (int32_t x = 0; x < map->CountX(); ++x) {
        for (int32_t z = 0; z < map->CountZ(); ++z) {
            const GroundObject& cell = map->Cell(x, z);
            if (!cell.Trigger) continue;
            const engine::Vec3 p = cell.Trigger->GetTransform().Position();
            // Squared distance on the ground plane; height is left out, and comparing needs no
            // square root.
            const float d = (p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z);
            if (centre && d >= best) continue;
            nearest = p;
            best = d;
            centre = &nearest;
        }
    }
    if (!centre) return;

    engine::LineRenderer& ring = engine::Instantiate(*_ringPrefab);
    ring.UseWorldSpace = true;
    // One point more than RING_POINTS, so that the last falls on the first and closes the circle.
    ring.SetPositionCount(RING_POINTS + 1);
    const float radius = tower->AttackRange();
    for (int i = 0; i <= RING_POINTS; ++i) {
        // With 48 points, i = 12 gives a quarter turn and i = 48 the full one.
        const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(RING_POINTS);
        ring.SetPosition(static_cast<size_t>(i),
                         {centre->x + radius * std::cos(angle), at.y + _ringHeight, centre->z + radius * std::sin(angle)});
    }
    _ring = &ring;
}

} // namespace game
