#pragma once

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/LevelData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// A testers' panel that jumps to any stage of the campaign: its slider and buttons pick an
// absolute stage (level x 5 + stage), its load button stores it as the saved level and stage
// (with a new tower choice) and opens the level scene there. Players never see it: its
// object switches itself off when it wakes unless the run enables it (the `--debug-console`
// flag), so the scene may carry it in every build.
class LevelDebugConsole final : public engine::Component {
    TW_COMPONENT(LevelDebugConsole)

public:
    static constexpr const char* TEXT_FORMAT = "{0}-{1} -- {2}";

    // Whether the panels are shown in this run; off unless the run asks.
    static bool Enabled() { return _enabled; }
    static void SetEnabled(bool enabled) { _enabled = enabled; }

    // Moves the chosen stage by `step`, held within the level list.
    void ChangeLevel(int32_t step);
    // Takes the chosen stage from the slider (the slider's change event calls it; the
    // argument is not used).
    void SetLevel(int32_t level);
    // Stores the chosen level and stage and opens the level scene there.
    void Load();
    void UpdateText();

    int32_t CurrentIndex() const { return _currentIndex; }
    // "{0}-{1} -- {2}" with the level and stage of `index` and `index` itself, each from 1.
    static std::string Text(int32_t index);

    void Reflect(engine::Fields& f) override;
    static void Methods(engine::MethodTable& m);
    void Awake() override;
    void Start() override;

private:
    int32_t LastIndex() const;

    static inline bool _enabled = false;

    std::shared_ptr<LevelData> _levelData;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Text> _levelText;
    int32_t _currentIndex = 0;
};

} // namespace game
