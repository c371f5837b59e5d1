#pragma once

#include "engine/reflect/Asset.h"
#include "engine/reflect/Fields.h"

namespace engine {

enum class FrictionCombine : int32_t { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// The combine modes by name, as material files write them.
inline const EnumTable& ReflectEnum(FrictionCombine*)
{
    static const EnumTable table{{"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3}};
    return table;
}

// Surface properties of a collider. When two colliders touch, the combine mode with the
// higher rank (Maximum > Multiply > Minimum > Average) decides how their frictions mix.
class PhysicsMaterial final : public Asset {
    TW_ASSET(PhysicsMaterial)

public:
    // Friction coefficients (0: ice); the simulation uses the dynamic one.
    float DynamicFriction = 0.6f;
    // Read from the file but not used by the simulation.
    float StaticFriction = 0.6f;
    // Kept for authored data; contacts do not bounce.
    float Bounciness = 0.0f;
    // How this material's friction mixes with the other side's; the higher rank wins.
    FrictionCombine FrictionCombineMode = FrictionCombine::Average;

    void Reflect(Fields& f) override;
    // The friction of a contact between two materials; none stands for the default material.
    static float Combine(const PhysicsMaterial* a, const PhysicsMaterial* b);
};

} // namespace engine
