#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "game/services/GameProperties.h"
#include "engine/object/Ref.h"

#include <memory>

namespace game {

// The global pause and vibration flags and the tuning asset. The flags are static: they
// outlive scenes. Every scene start clears the pause.
class GameConfig final : public engine::Component {
    TW_COMPONENT(GameConfig)

public:
    static inline engine::Ref<GameConfig> instance;
    // At every scene start, once the vibration flag is read from saved progress, with it: for
    // whatever shows it (the HUD's toggle), which must show it without storing it again.
    static inline engine::CallbackList<bool> OnVibrationRead;

    static bool Pause() { return _pause; }
    static bool HasVibration() { return _hasVibration; }
    static void SetPause(bool pause) { _pause = pause; }
    static void SetVibration(bool on);

    const GameProperties& Properties() const { return *_properties; }
    void SetProperties(std::shared_ptr<GameProperties> properties) { _properties = std::move(properties); }

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    // For the HUD's toggle: an authored event list calls this with the toggle's state.
    void ApplyVibration(bool on) { SetVibration(on); }
    static void Methods(engine::MethodTable& m);

private:
    std::shared_ptr<GameProperties> _properties;
    static inline bool _pause = false;
    static inline bool _hasVibration = false;
};

} // namespace game
