#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace game {

// A puff of dust under a foot, when an event of the model's animation asks for it: the
// particle effect is moved a little above the foot's marker and emits one particle.
class AnimFX final : public engine::Component {
    TW_COMPONENT(AnimFX)

public:
    static constexpr float LIFT = 0.1f; // metres above the marker

    engine::Ref<engine::ParticleEmitter> StepParticle;
    // The foot markers: index 0 the right foot, index 1 the left foot.
    std::vector<engine::Ref<engine::Transform>> FXpos;

    void StepRFX() { Puff(0); }
    void StepLFX() { Puff(1); }

    void Reflect(engine::Fields& f) override;
    static void Methods(engine::MethodTable& m);

private:
    void Puff(size_t marker);
};

} // namespace game
