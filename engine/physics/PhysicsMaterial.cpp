/*
 * Describes a surface's fields for loading and mixes the friction of two touching surfaces.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace engine {

TW_REGISTER_ASSET(PhysicsMaterial)

void PhysicsMaterial::Reflect(Fields& f)
{
    f("dynamicFriction", DynamicFriction).Min(0);
    f("staticFriction", StaticFriction).Min(0);
    f("bounciness", Bounciness).Range(0, 1);
    f("frictionCombine", FrictionCombineMode);
}

float PhysicsMaterial::Combine(const PhysicsMaterial* a, const PhysicsMaterial* b)
{
    static const PhysicsMaterial fallback;
    if (!a) a = &fallback;
    if (!b) b = &fallback;
    // The enum's numeric values are the ranks, so renumbering them changes which mode wins.
    // Average with 0.6 against Multiply with 0.5 picks Multiply and gives 0.3.
    const auto mode = static_cast<FrictionCombine>(
        std::max(static_cast<int32_t>(a->FrictionCombineMode), static_cast<int32_t>(b->FrictionCombineMode)));
    const float fa = a->DynamicFriction, fb = b->DynamicFriction;
    switch (mode) {
    case FrictionCombine::Average: return (fa + fb) * 0.5f;
    case FrictionCombine::Minimum: return std::min(fa, fb);
    case FrictionCombine::Multiply: return fa * fb;
    case FrictionCombine::Maximum: return std::max(fa, fb);
    }
    // Reached only when the winning mode is none of the four named values.
    return (fa + fb) * 0.5f;
}

} // namespace engine
