#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "game/widgets/Pointer.h"
#include "game/placeable/HealthHandler.h"
#include "game/placeable/WorldObject.h"

namespace game {

// An essential's health: each hit shows its number, wears the essential's durability, shows
// the health bar, fills the essential's screen-edge pointer with the durability left (of the
// durability it had when the handler started) and flashes the warning marker for a second.
// The pointer is registered when the handler starts and removed when the essential's
// destruction is announced.
class EssentialHealthHandler final : public HealthHandler {
    TW_COMPONENT(EssentialHealthHandler)

public:
    void DoDamage(float amount, bool showText) override;
    // The durability the pointer's full fill stands for.
    float StockHealth() const { return _stockHealth; }
    // The part of that durability left, 0 to 1.
    float DurabilityLeft() const;

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    engine::Routine Attention();
    void ObjectDestroyed(WorldObject* worldObject, GroundObject* groundObject);

    engine::Ref<engine::GameObject> _attentionObject;
    engine::Ref<WorldObject> _worldObject;
    engine::Ref<Pointer> _pointer;
    float _stockHealth = 0.0f;
    engine::RoutineHandle _attentionCoroutine;
};

} // namespace game
