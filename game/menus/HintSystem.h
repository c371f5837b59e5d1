#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class StageManager;

// First-time hints in a stage, each shown once in the player's life (stored under its KEYS
// entry as soon as it shows) and one at a time, for at most `_showSeconds` of game time:
//   MOVE  as the stage starts, until the player drags the joystick;
//   THROW once mobs are out;
//   GEMS  while the purse pays for a carried tower, until one is placed;
//   GATE  once the exit gate opens, until the stage is complete.
// The texts are authored in `_texts`, in that order. The note gives way to the panels of
// `_coveredBy` while they show.
class HintSystem final : public engine::Component {
    TW_COMPONENT(HintSystem)

public:
    enum Hint : int32_t { MOVE, THROW, GEMS, GATE, COUNT };
    static constexpr std::array<const char*, COUNT> KEYS = {"HintMove", "HintThrow", "HintGems", "HintGate"};

    static bool Seen(Hint hint);
    // The hint on screen, if any.
    std::optional<Hint> Showing() const { return _current; }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;

private:
    bool Due(Hint hint) const;
    bool Done(Hint hint) const;
    void Show(Hint hint);
    void Hide();
    bool InPlay() const;
    int32_t Gems() const;

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Text> _label;
    engine::Ref<StageManager> _stageManager;
    std::vector<std::string> _texts;
    float _showSeconds = 8.0f;
    std::vector<engine::Ref<engine::GameObject>> _coveredBy;

    std::optional<Hint> _current;
    std::array<bool, COUNT> _seen{};
    float _shownFor = 0.0f;
    int32_t _gemsAtShow = 0;
};

} // namespace game
