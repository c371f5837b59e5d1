#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "game/world/CycleTower.h"
#include "game/world/TeslaLine.h"

namespace game {

class CharacterStateMachine;

// An object the player must protect; mobs path toward every essential. It is a tower that
// zaps the closest mob in range once per cool-down with a lightning line copied from its
// template, and that does not wear down (essentials are authored with `_noDegradeHealth`).
// Its trigger volume crushes any tower it reaches (SilentDestroy, so the tower's owner
// hears of it) and pushes the player out to a free point beside it. On the first level its
// durability is tripled; destroyed, it shrinks four times slower than a tower.
class EssentialObject final : public CycleTower {
    TW_COMPONENT(EssentialObject)

public:
    // The push-out points beside the essential, in the order they are tried: forward,
    // right, back, left of the world axes, 0.1 above the essential's position.
    static constexpr int CANDIDATES = 4;
    // A point is usable when nothing on the teleport layers lies within this radius of it.
    static constexpr float CANDIDATE_CLEARANCE = 0.4f;

    // The crushing and pushing volume; ForceComplete of the route switches it off.
    engine::Collider* Trigger() const { return _trigger.Get(); }
    // The usable push-out points now, into `out`; returns how many.
    int FreeCandidates(engine::Vec3 (&out)[CANDIDATES]) const;
    // Every mob goes for an essential; the path search finds them in the level at its start.
    MobTarget AsMobTarget() const override { return MobTarget::ESSENTIAL; }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnDestroy() override;

protected:
    void Attack() override;

private:
    void PushOut(CharacterStateMachine& player) const;

    engine::Ref<TeslaLine> _teslaLinePrefab;
    engine::Ref<engine::Transform> _firstPoint;
    engine::LayerMask _teleportMask;
    engine::Ref<engine::BoxCollider> _trigger; // a box volume
};

} // namespace game
