#pragma once

#include "engine/core/CallbackList.h"
#include "engine/reflect/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"

#include <cstdint>

namespace game {

class GroundObject;

// Everything that stands on the ground grid and can be worn down: layout obstacles, towers,
// essentials. The hit that brings durability to 0 or below (or SilentDestroy) announces the
// destruction and starts the shrinking; the object goes when it has shrunk. The destruction
// is announced once: later hits and silent destroys do nothing.
class WorldObject : public engine::Component {
    TW_COMPONENT(WorldObject)

public:
    // How the mobs' path search takes the object once it stands: not as a target, as a tower
    // (the best path among those within reach), as a decoy (ahead of the towers) or as an
    // essential (found in the level at the start).
    enum class MobTarget { NONE, TOWER, DECOY, ESSENTIAL };

    engine::CallbackList<WorldObject*, GroundObject*> OnObjectDestroyed;

    virtual MobTarget AsMobTarget() const { return MobTarget::NONE; }

    float Durability() const { return _durability; }
    int32_t Weight() const { return _weight; }
    int32_t Cost() const { return _cost; }
    int32_t InventoryIndex() const { return _index; }
    void SetInventoryIndex(int32_t index) { _index = index; }
    float DestroyingSpeed() const { return _destroyingSpeed; }
    void SetDestroyingSpeed(float speed) { _destroyingSpeed = speed; }
    GroundObject* Ground() const { return _groundObject; }

    virtual void SetGround(GroundObject* groundObject);
    virtual void DoDamage(float amount);
    void InitLayer();
    void SilentDestroy();
    bool IsDestroying() const { return _destroying; }

    void Reflect(engine::Fields& f) override;

protected:
    float _durability = 0.0f;

private:
    void StartDestroying();
    engine::Routine Destroying();

    int32_t _weight = 1;
    int32_t _cost = 1;
    engine::LayerMask _maskObject;
    float _destroyingSpeed = 4.0f;
    GroundObject* _groundObject = nullptr;
    int32_t _index = 0;
    bool _destroying = false;
};

} // namespace game
