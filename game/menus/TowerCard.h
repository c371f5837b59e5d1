#pragma once

#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/InventoryItemUI.h"

#include <vector>

namespace game {

// What a tower card tells beyond its picture and price: the tower's authored description on
// its labels, and, pressed and held for `_holdSeconds`, the tower's attack range drawn on the
// ground round the cell the player stands on (with `_info` shown). A tap places as before;
// letting go after a hold places nothing. The card's button calls Click instead of the
// panel's.
class TowerCard final : public engine::Component {
    TW_COMPONENT(TowerCard)

public:
    // The card's button was clicked: a tap reaches the panel, the end of a hold does not.
    void Click();
    bool Holding() const { return _holding; }
    // The range ring while one is drawn; none otherwise.
    engine::LineRenderer* Ring() const { return _ring.Get(); }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Methods(engine::MethodTable& m);

private:
    static constexpr int RING_POINTS = 48;

    void BeginHold();
    void EndHold();
    void DrawRing();

    engine::Ref<InventoryItemUI> _panel;
    std::vector<engine::Ref<engine::Text>> _descriptions;
    engine::Ref<engine::GameObject> _info;
    engine::Ref<engine::LineRenderer> _ringPrefab;
    float _holdSeconds = 0.4f;
    // Metres above the cell's walking height the ring is drawn at.
    float _ringHeight = 0.05f;

    engine::Ref<engine::LineRenderer> _ring;
    bool _pressedHere = false;
    float _heldSeconds = 0.0f;
    bool _holding = false;
};

} // namespace game
