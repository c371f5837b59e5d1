/*
 * Tests the single parts of the walking body on their own, without the controller that normally
 * calls them: the walk and run gaits, the two arm styles and the dust effect. Gaits are given a
 * foot, a list of ground points and a direction; an accepted step or arm swing starts tasks in the
 * movement system, which then carry it out as the fixture steps time on. The tests therefore look
 * at the tasks right after a call and at the positions once enough steps have passed.
 */
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEmitter.h"
#include "game/player/AnimFX.h"
#include "game/player/IKArmRun.h"
#include "game/player/IKArmWalk.h"
#include "game/player/IKFootRun.h"
#include "game/player/IKFootWalk.h"
#include "tests/game/player/BodyFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::Vec3;
using game::IKFootRun;
using game::IKFootWalk;
using testing_support::BodyFixture;

namespace {

// A gait of the fixture's body, initialised, with the body at the origin.
template <class Gait>
Gait& Ready(BodyFixture& f)
{
    // The result is dereferenced unchecked, so the fixture's body must carry the gait asked for.
    auto& gait = *f.body->GetComponent<Gait>();
    gait.Initialize(f.Body());
    return gait;
}

// True when the kick is running on the child part of foot `i`.
bool Kicked(BodyFixture& f, size_t i)
{
    // The step moves the foot and the kick turns the part below it, so a task on the child tells a
    // kick from an ordinary step. The lookup gives null again once the kick has ended.
    return f.Movement().GetRotationTaskByTransform(*f.Foot(i).GetChild(0)) != nullptr;
}

} // namespace

TEST(FootAndArmStepsTest, OnlyTheHorizontalDistanceToTheTargetMakesACandidate)
{
    BodyFixture f;
    auto& walk = Ready<IKFootWalk>(f);
    const Vec3 body = f.Body().Position();
    const Vec3 ahead = body + Vec3{0.5f, 0.0f, 0.0f};
    // 0.05 off in x and z but far below: still a landing point.
    const std::vector<Vec3> deep = {ahead + Vec3{0.03f, -3.0f, 0.04f}};
    // The offsets 0.03 and 0.04 make a horizontal distance of exactly 0.05, while the 3 units of
    // depth do not count. The foot then lands on the candidate itself, not on the ideal point
    // ahead.
    EXPECT_TRUE(walk.Step(f.Foot(0), deep, {1.0f, 0.0f, 0.0f}));
    f.Steps(100);
    EXPECT_EQ(f.Foot(0).Position(), deep[0]);

    // 0.07 off: refused, and the foot is not touched.
    const Vec3 before = f.Foot(1).Position();
    EXPECT_FALSE(walk.Step(f.Foot(1), {ahead + Vec3{0.07f, 0.0f, 0.0f}}, {1.0f, 0.0f, 0.0f}));
    // No ground points at all is an ordinary refusal, with the same result as points that are too
    // far off.
    EXPECT_FALSE(walk.Step(f.Foot(1), {}, {1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(f.Movement().GetPositionTaskByTransform(f.Foot(1)), nullptr);
    EXPECT_EQ(f.Foot(1).Position(), before);
}

TEST(FootAndArmStepsTest, AStepArcsOverTheMidpointRaisedByTheStepHeight)
{
    BodyFixture f;
    auto& walk = Ready<IKFootWalk>(f);
    const Vec3 target = Vec3{0.5f, 0.0f, 0.0f}; // on the ground, as the foot is
    ASSERT_TRUE(walk.Step(f.Foot(0), {target}, {1.0f, 0.0f, 0.0f}));
    float highest = 0.0f;
    // The height is sampled on each step because both ends lie at 0: a foot gliding straight
    // across would reach the same target, and only the peak on the way shows the arc.
    for (int i = 0; i < 100; ++i) {
        f.Steps(1);
        highest = std::max(highest, f.Foot(0).Position().y);
    }
    // The first leg snaps onto the raised midpoint (0.2 up) from within 0.05 of it.
    EXPECT_GT(highest, 0.14f);
    EXPECT_LE(highest, 0.2f + 1e-4f);
    EXPECT_EQ(f.Foot(0).Position(), target);
}

TEST(FootAndArmStepsTest, SeveralCandidatesMakeTheLandingVaryOneFixesIt)
{
    const Vec3 ahead{0.5f, 0.075f, 0.0f};
    // All three lie within reach of the point straight ahead, the outer ones 0.05 to the side, so
    // each is a valid landing.
    const std::vector<Vec3> three = {ahead + Vec3{0.0f, 0.0f, 0.05f}, ahead, ahead + Vec3{0.0f, 0.0f, -0.05f}};
    std::set<float> landings;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        BodyFixture f;
        f.Body().SetPosition({0.0f, 0.075f, 0.0f});
        auto& walk = Ready<IKFootWalk>(f);
        // Seeded after the body is built and right before the step, so nothing drawn during
        // construction shifts the choice.
        engine::Random::Global().Seed(seed);
        ASSERT_TRUE(walk.Step(f.Foot(0), three, {1.0f, 0.0f, 0.0f}));
        f.Steps(100);
        landings.insert(f.Foot(0).Position().z);
        for (const float z : landings) EXPECT_TRUE(z == 0.05f || z == 0.0f || z == -0.05f) << z;
    }
    // Two different landings are enough to show that the choice is not fixed; how evenly it
    // spreads is left open.
    EXPECT_GE(landings.size(), 2u);
}

TEST(FootAndArmStepsTest, RunningKicksThePreviousFootOnlyAtFullDeflectionAndNotOnTheFirstStep)
{
    BodyFixture f;
    auto& run = Ready<IKFootRun>(f);
    const std::vector<Vec3> ahead = {f.Body().Position() + Vec3{0.8f, -0.1f, 0.0f}};
    const Vec3 x{1.0f, 0.0f, 0.0f};
    f.Stick(1.0f, 0.0f);
    ASSERT_TRUE(run.Step(f.Foot(0), ahead, x));
    EXPECT_FALSE(Kicked(f, 0)) << "no foot stepped before the first";
    EXPECT_FALSE(Kicked(f, 1));
    EXPECT_EQ(run.LastFoot(), &f.Foot(0));

    ASSERT_TRUE(run.Step(f.Foot(1), ahead, x));
    EXPECT_TRUE(Kicked(f, 0)) << "the foot that stepped before kicks up";
    EXPECT_NE(f.Movement().GetPositionTaskByTransform(*f.Foot(0).GetChild(0)), nullptr);

    // Long enough for both the step and the kick to end, so the part can be compared with its rest
    // pose.
    f.Steps(200);
    ASSERT_FALSE(Kicked(f, 0));
    EXPECT_EQ(f.Foot(0).GetChild(0)->LocalPosition(), Vec3(0.0f, 0.05f, 0.0f)) << "the part is back where it was";
    EXPECT_LT(engine::Quat::Angle(f.Foot(0).GetChild(0)->LocalRotation(), engine::Quat::Identity()), 0.01f);

    const std::pair<float, bool> deflections[] = {{0.89f, false}, {0.91f, true}};
    // Foot 1 stepped last before the loop, so stepping foot 0 may kick foot 1 and stepping foot 1
    // may kick foot 0. The limit lies between 0.89 and 0.91.
    for (const auto& [push, kicks] : deflections) {
        SCOPED_TRACE(push);
        // Lets the kicks of the round before run out; otherwise Kicked would report an old one.
        f.Steps(200);
        f.Stick(push, 0.0f);
        ASSERT_TRUE(run.Step(f.Foot(0), ahead, x));
        EXPECT_EQ(Kicked(f, 1), kicks);
        ASSERT_TRUE(run.Step(f.Foot(1), ahead, x));
        EXPECT_EQ(Kicked(f, 0), kicks);
    }

    // A new Initialize forgets the last foot: the next step kicks nothing.
    f.Steps(200);
    f.Stick(1.0f, 0.0f);
    run.Initialize(f.Body());
    // The loop ended with foot 1, which this step at full deflection would kick if the gait still
    // remembered it.
    ASSERT_TRUE(run.Step(f.Foot(0), ahead, x));
    EXPECT_FALSE(Kicked(f, 1));
}

TEST(FootAndArmStepsTest, ArmsSwingForwardOrBackByFootIndexAndTilt)
{
    // z is the reach times the factor for the direction: foot 1 gives 0.2 x -0.5 = -0.1 walking
    // and 0.3 x -0.3 = -0.09 running. The tilt is the same for both directions.
    struct Case {
        bool running;
        int foot;
        float z;
        float tilt;
    };
    // Walking: reach 0.2, back by -0.5; running: reach 0.3, back by -0.3. Feet other than 1 swing forward.
    const Case cases[] = {{false, 0, 0.2f, 15.0f}, {false, 1, -0.1f, 15.0f}, {false, 2, 0.2f, 15.0f},
                          {true, 0, 0.3f, 55.0f},  {true, 1, -0.09f, 55.0f}, {true, 3, 0.3f, 55.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.running ? "run" : "walk") << " foot " << c.foot);
        BodyFixture f;
        // The cast gives both branches a common pointer type; the two styles are siblings and do
        // not convert to each other.
        game::IKArmBase* style = c.running ? static_cast<game::IKArmBase*>(f.body->GetComponent<game::IKArmRun>())
                                           : f.body->GetComponent<game::IKArmWalk>();
        style->MoveArms(f.Arm(1), c.foot);
        f.Steps(200);
        EXPECT_NEAR(f.Arm(1).LocalPosition().x, 0.3f, 1e-6f) << "x stays the arm's own";
        EXPECT_NEAR(f.Arm(1).LocalPosition().y, c.running ? 0.6f : 0.5f, 1e-6f);
        EXPECT_NEAR(f.Arm(1).LocalPosition().z, c.z, 1e-6f);
        EXPECT_LT(engine::Quat::Angle(f.Arm(1).LocalRotation(), engine::Quat::Euler(c.tilt, 180.0f, 0.0f)), 0.01f);
    }
}

TEST(FootAndArmStepsTest, DustPuffsAboveTheFootMarkers)
{
    testing_support::TestRuntime rt;
    engine::GameObject& model = rt.Scene().CreateObject("Model");
    engine::GameObject& dustObject = rt.Scene().CreateObject("Dust");
    // The emitter is configured while its object is off, so PlayOnAwake is already false when it
    // is switched on and the counts below hold only the puffs of the steps.
    dustObject.SetActive(false);
    auto& dust = *dustObject.AddComponent<engine::ParticleEmitter>();
    dust.PlayOnAwake = false;
    dust.OnStop = engine::StopAction::None;
    dustObject.SetActive(true);
    engine::Transform& right = rt.Scene().CreateObject("Right").GetTransform();
    engine::Transform& left = rt.Scene().CreateObject("Left").GetTransform();
    right.SetPosition({1.0f, 0.0f, 2.0f});
    left.SetPosition({-1.0f, 0.5f, 2.0f});
    auto& fx = *model.AddComponent<game::AnimFX>();
    fx.StepParticle = &dust;
    // The order matters: the right step reads the first marker, the left step the second.
    fx.FXpos = {engine::Ref<engine::Transform>(&right), engine::Ref<engine::Transform>(&left)};

    fx.StepRFX();
    EXPECT_EQ(dust.GetTransform().Position(), Vec3(1.0f, 0.1f, 2.0f));
    EXPECT_EQ(dust.Particles().size(), 1u);
    // No frame runs between the two calls, so the first particle is still there and the count goes
    // to 2. The height is the marker's 0.5 plus 0.1.
    fx.StepLFX();
    EXPECT_EQ(dust.GetTransform().Position(), Vec3(-1.0f, 0.6f, 2.0f));
    EXPECT_EQ(dust.Particles().size(), 2u);
    // Animation events reach it by name.
    EXPECT_NE(game::AnimFX::StaticType().Methods.Find("StepRFX"), nullptr);
    EXPECT_NE(game::AnimFX::StaticType().Methods.Find("StepLFX"), nullptr);
}
