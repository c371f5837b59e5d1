/*
 * Registers two step methods by name; both move one shared emitter to a foot marker.
 */
#include "game/player/AnimFX.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(AnimFX)

void AnimFX::Reflect(engine::Fields& f)
{
    f("StepParticle", StepParticle);
    f("FXpos", FXpos);
}

void AnimFX::Methods(engine::MethodTable& m)
{
    m("StepRFX", &AnimFX::StepRFX);
    m("StepLFX", &AnimFX::StepLFX);
}

void AnimFX::Puff(size_t marker)
{
    // With a single marker in the list, index 0 works and index 1 does nothing.
    if (!StepParticle || marker >= FXpos.size() || !FXpos[marker]) return;
    StepParticle->GetTransform().SetPosition(FXpos[marker]->Position() + engine::Vec3::Up() * LIFT);
    StepParticle->Emit(1);
}

} // namespace game
