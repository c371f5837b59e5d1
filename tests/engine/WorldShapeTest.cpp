#include "engine/physics/WorldShape.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Quat;
using engine::Vec3;
using engine::WorldShape;

TEST(WorldShapeTest, ACapsuleMeetsABoxExactlyBesideItsCornersFacesAndTurns)
{
    // A unit box at the origin, and upright capsules of radius 0.35 standing beside it (their
    // boxes all meet the box's: only the round of the capsule tells) or lying slant past it.
    const float diagonal = std::sqrt(0.5f); // half a unit box's diagonal
    struct Case {
        const char* Name;
        Vec3 A, B;
        float Radius;
        float BoxTurn; // degrees about the vertical
        bool Meets;
    };
    const auto upright = [](const char* name, float x, float z, float turn, bool meets) {
        return Case{name, {x, -0.2f, z}, {x, 1.2f, z}, 0.35f, turn, meets};
    };
    const Case cases[] = {
        upright("beside a corner, 0.368 away", 0.76f, 0.76f, 0, false),
        upright("beside a corner, 0.339 away", 0.74f, 0.74f, 0, true),
        upright("beside a face, 0.34 away", 0.84f, 0.0f, 0, true),
        upright("beside the far face, 0.34 away", -0.84f, 0.0f, 0, true),
        upright("beside a face, 0.36 away", 0.86f, 0.0f, 0, false),
        // Turned by 45 degrees, the box's corner points along +X.
        upright("turned box, 0.34 from its corner", diagonal + 0.34f, 0.0f, 45, true),
        upright("turned box, 0.36 from its corner", diagonal + 0.36f, 0.0f, 45, false),
        // Along x + z = 1.5, 0.354 from the corner: over the box on both axes, clear of it.
        {"slant past a corner, radius 0.35", {1.4f, 0.0f, 0.1f}, {0.1f, 0.0f, 1.4f}, 0.35f, 0, false},
        {"slant past a corner, radius 0.36", {1.4f, 0.0f, 0.1f}, {0.1f, 0.0f, 1.4f}, 0.36f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const WorldShape box = WorldShape::Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat::Euler({0, c.BoxTurn, 0}));
        const WorldShape capsule = WorldShape::Capsule(c.A, c.B, c.Radius);
        EXPECT_EQ(WorldShape::Overlap(capsule, box), c.Meets);
        EXPECT_EQ(WorldShape::Overlap(box, capsule), c.Meets);
    }
}
