/*
 * Checks the maths helpers that other engine code builds on: rounding, rotations, the ray against
 * a plane and the random generator. The tests are independent of one another and need no runtime.
 * Rotations are mostly judged by what they do to a vector, because different angles or quaternions
 * can describe the same turn.
 */
#include "engine/core/MathUtil.h"
#include "engine/core/Plane.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(MathTest, RoundsHalvesToEven)
{
    // Halves go to the even neighbour, so 2.5 becomes 2 but 3.5 becomes 4. The last cases are not
    // halves and round to the nearest number as usual.
    const std::pair<float, float> cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0},
                                             {1.5f, 2}, {2.4f, 2}, {2.6f, 3},   {-0.4f, 0},  {7.0f, 7}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(MathTest, RoundsToIntSaturatingOutOfRangeAndNaN)
{
    // Converting NaN or a float out of range to an integer is undefined in C++, so these values
    // need results of their own: 0 for NaN and the nearest limit for the rest.
    const std::pair<float, int32_t> cases[] = {{2.5f, 2},         {-3.5f, -4},       {NAN, 0},
                                               {1e20f, INT32_MAX}, {-1e20f, INT32_MIN}, {INFINITY, INT32_MAX}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundToIntSaturated(in), out) << in;
}

TEST(MathTest, EulerAnglesComposeZThenXThenYAndReadBackInRange)
{
    // Turning 90 degrees about y takes forward to right.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    // The order: z first, then x, then y.
    const Quat q = Quat::Euler(30, 45, 60);
    // In a product of quaternions the rightmost acts on the vector first, so z stands last here.
    const Quat manual = Quat::AngleAxis(45, Vec3::Up()) * Quat::AngleAxis(30, Vec3::Right()) *
                        Quat::AngleAxis(60, Vec3::Forward());
    ExpectNear(q * Vec3{1, 2, 3}, manual * Vec3{1, 2, 3});
    const Vec3 cases[] = {{30, 45, 60}, {-10, -20, -30}, {0, 180, 0}, {350, 270, 10}, {0, -90, 0}};
    for (const Vec3& e : cases) {
        const Vec3 back = Quat::Euler(e).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The angles read back may differ from those put in, such as 350 for -10, so the rotations
        // are compared on a vector with three different components.
        ExpectNear(Quat::Euler(back) * Vec3{1, 2, 3}, Quat::Euler(e) * Vec3{1, 2, 3});
    }
    ExpectNear(Quat::Euler(-10, -20, -30).EulerAngles(), {350, 340, 330});
}

TEST(MathTest, LookRotationAndBlend)
{
    ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::Forward(), {1, 0, 0});
    ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::Up(), {0, 1, 0});
    // A zero vector has no direction to look in, and the result is no rotation at all.
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    // Looking straight up is the special case where forward is parallel to the usual up vector,
    // which then cannot settle the roll.
    ExpectNear(Quat::LookRotation({0, 1, 0}) * Vec3::Forward(), {0, 1, 0});
    const Quat a = Quat::Identity(), b = Quat::Euler(0, 90, 0);
    ExpectNear(Quat::Lerp(a, b, 0.5f) * Vec3::Forward(), Vec3{1, 0, 1}.Normalized());
    // The blend takes the short way also when the quaternions have opposite signs.
    const Quat negB{-b.x, -b.y, -b.z, -b.w};
    // A quaternion and its negative are the same rotation. Blending them without flipping one sign
    // would go the long way round and miss the 45 degrees expected here.
    ExpectNear(Quat::Lerp(a, negB, 0.5f) * Vec3::Forward(), Vec3{1, 0, 1}.Normalized());
    // A factor of 2 is held at 1, so the blend stops at the full 90 degrees.
    ExpectNear(Quat::Lerp(a, b, 2.0f) * Vec3::Forward(), Vec3::Right());
}

TEST(MathTest, PlaneRaycast)
{
    const Plane ground(Vec3::Up(), Vec3::Zero());
    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, 5.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
    // The plane lies behind this ray: the call returns false but still writes a negative distance,
    // so `enter` alone is no sign of a hit.
    EXPECT_LT(enter, 0.0f);
}

TEST(MathTest, RandomRangesAndSeeds)
{
    Random a(42), b(42);
    bool sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        const int32_t v = a.Range(0, 100);
        // Two generators with the same seed must agree draw by draw.
        EXPECT_EQ(v, b.Range(0, 100));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 100) << "the upper end is excluded";
        sawMin = sawMin || v == 0;
        const float f = a.Range(-1.0f, 1.0f);
        // The result is dropped; the draw keeps `b` in step with `a`, or the next comparison would
        // set different places of the sequence against each other.
        b.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        // The float range may include its upper end, unlike the whole-number range above.
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 3), 5);
}
