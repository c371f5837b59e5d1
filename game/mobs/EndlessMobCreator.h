#pragma once

#include "engine/anim/ClipAnimation.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Rgba.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "game/mobs/PhantomMob.h"
#include "game/widgets/Pointer.h"
#include "game/widgets/RadialTimer.h"

#include <memory>

namespace game {

class MobBase;

// One spawner of the endless arena. The endless mode hands it one mob at a time: StartWave
// shows a see-through preview of the coming mob, fading in over the count-down, with a ring
// that runs down round the spawner and a screen-edge pointer (the mob's picture, its fill the
// time left); when the count-down ends the real mob is released at the given strength.
class EndlessMobCreator final : public engine::Component {
    TW_COMPONENT(EndlessMobCreator)

public:
    // Name of the spawner's pulse clip.
    static constexpr const char* SPAWNER = "Spawner";
    static constexpr engine::Rgba RED{1.0f, 0.0f, 0.0f, 1.0f};

    // After each mob it released is destroyed, with the mob.
    engine::CallbackList<MobBase*> OnMobDestroyed;

    // Shows its ring full.
    void InitializeCreator();
    // Starts a count-down of `timer` seconds (above 0) to a copy of `mobTemplate` whose health
    // and damage are multiplied by `multiplier`; replaces the preview of an earlier one.
    void StartWave(float timer, MobBase* mobTemplate, float multiplier);
    // Runs the count-down by `delta` seconds; at 0 or below the mob is released.
    void UpdateCreator(float delta);
    // Releases the coming mob now, on the spawner, and hides the preview.
    void CreateMob();
    // Releases the mob at once if the count-down is still running.
    void StopWave();

    // The count-down is still running.
    bool Counting() const { return _currentSpawnTimer > 0.0; }
    float CurrentSpawnTimer() const { return static_cast<float>(_currentSpawnTimer); }
    float StockTimer() const { return _stockTimer; }
    float ParamsMultiplier() const { return _paramsMultiplier; }
    PhantomMob* Phantom() const { return _phantomMob.Get(); }
    RadialTimer* Radial() const { return _radialTimer.Get(); }
    Pointer* GetPointer() const { return _pointer.Get(); }

    void Reflect(engine::Fields& f) override;
    void OnDestroy() override;

private:
    void MakePhantom();
    void SetRadial(float angle);
    void ShowPointer();
    void HidePointer();

    std::shared_ptr<engine::Material> _transparentMaterial;
    engine::Ref<engine::ClipAnimation> _animation;
    float _stockTimer = 0.0f;
    // In double, as the endless mode's own count-down, so the two end in the same frame.
    double _currentSpawnTimer = 0.0;
    float _radialDelta = 0.0f;
    float _paramsMultiplier = 0.0f;
    engine::Ref<RadialTimer> _radialTimer;
    engine::Ref<MobBase> _mobPrefab;
    engine::Ref<PhantomMob> _phantomMob;
    // The screen-edge pointer, shown while a count-down runs here.
    engine::Ref<Pointer> _pointer;
    bool _pointerShown = false;
};

} // namespace game
