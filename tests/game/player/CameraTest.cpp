/*
 * Drives a camera rig through fixed 0.02 s steps and compares its position, tilt and camera
 * distance with values worked out by hand. SetUp builds a scene with a movement system, a config,
 * a target and a rig whose camera is its child; the tests then change the config or the target and
 * step time on. Later tests cover shows, which take the rig off its target for a while, a trigger
 * zone that swaps the target, and a distance chosen by the screen's shape.
 */
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/player/CameraConfig.h"
#include "game/player/CameraController.h"
#include "game/player/HubCameraChanger.h"
#include "game/player/OrientedCameraDistance.h"
#include "game/util/MovementSystem.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

constexpr float STEP = 0.02f; // one physics step per frame

// A rig at the origin with its camera pitched 55 degrees down, following `target`.
class CameraTest : public ::testing::Test {
protected:
    // The closing step lets the rig place its camera, so a test begins with the rig at the origin
    // and the camera already 10 away.
    void SetUp() override
    {
        GameObject& systems = rt.Scene().CreateObject("Systems");
        systems.AddComponent<MovementSystem>();
        config = systems.AddComponent<CameraConfig>();
        config->Distance = 10.0f;
        config->SpeedMoving = 4.0f;
        target = &rt.Scene().CreateObject("Player").GetTransform();
        GameObject& rigObject = rt.Scene().CreateObject("CameraRig");
        GameObject& camObject = rt.Scene().CreateObject("Main Camera", &rigObject.GetTransform());
        camObject.SetTag("MainCamera");
        camObject.GetTransform().SetLocalEulerAngles({55, 0, 0});
        rig = rigObject.AddComponent<CameraController>();
        rig->Cam = camObject.AddComponent<Camera>();
        rig->FollowingTarget = target;
        cam = &camObject.GetTransform();
        Steps(1);
    }
    void Steps(int n) { rt.Frames(n, STEP); }
    Transform& Rig() const { return rig->GetTransform(); }
    // Measured in the rig's own space, so the rig's travel and tilt do not change it.
    float CamDistance() const { return cam->LocalPosition().Magnitude(); }

    testing_support::TestRuntime rt;
    CameraConfig* config = nullptr;
    CameraController* rig = nullptr;
    Transform* cam = nullptr;
    Transform* target = nullptr;
};

TEST_F(CameraTest, CameraHangsBackAlongItsViewAndTheRigEasesAfterItsTarget)
{
    // The camera looks straight at the rig from the configured distance, yaw 0: +Z is up on screen.
    EXPECT_NEAR(Vec3::Distance(cam->Position() + cam->Forward() * 10.0f, Rig().Position()), 0.0f, 1e-4f);
    EXPECT_NEAR(cam->Forward().x, 0.0f, 1e-6f);
    EXPECT_GT(cam->Forward().z, 0.0f);
    EXPECT_EQ(rig->StartEulerRotation(), Vec3(0, 0, 0));

    target->SetPosition({10, 0, 0});
    Steps(1);
    // t = 0.02 s x 4 per second.
    EXPECT_NEAR(Rig().Position().x, 0.8f, 1e-4f);
    // A step keeps 1 - 0.08 = 0.92 of the remaining gap: after two, 10 x 0.8464 = 8.464 is left
    // and x is 1.536.
    Steps(1);
    EXPECT_NEAR(Rig().Position().x, 10.0f - 10.0f * 0.92f * 0.92f, 1e-4f);
    Steps(300);
    EXPECT_NEAR(Rig().Position().x, 10.0f, 1e-3f);
}

TEST_F(CameraTest, FastRigSnapsEveryStepWhileTheTiltEasesAtHalfTheRate)
{
    config->SpeedMoving = 1.0f / STEP; // speed x step = 1
    // The tilt's factor is half of speed x step, here 0.5: the first step covers 20 of the 40
    // degrees, the second half of the remaining 20, which makes 30.
    config->OffsetRotation = {-40, 0, 0};
    target->SetPosition({3, 0, 7});
    Steps(1);
    EXPECT_EQ(Rig().Position(), Vec3(3, 0, 7));
    EXPECT_NEAR(Quat::Angle(Rig().LocalRotation(), Quat::Identity()), 20.0f, 1e-2f);
    Steps(1);
    EXPECT_NEAR(Quat::Angle(Rig().LocalRotation(), Quat::Identity()), 30.0f, 0.3f);

    config->SpeedMoving = 2.0f / STEP; // twice the rate: the tilt snaps as well
    Steps(1);
    EXPECT_NEAR(Quat::Angle(Rig().LocalRotation(), Quat::Euler(-40, 0, 0)), 0.0f, 1e-2f);
}

TEST_F(CameraTest, DeathModeEasesOutToFourAtRateOneAndEndModeMovesInAndTilts)
{
    // A rate far from 1, to show that the death mode replaces it: at 20 per second the first step
    // would cover 0.4 of the gap and end at 7.6, at 1 per second it covers 0.02 and ends at 9.88.
    config->SpeedMoving = 20.0f;
    config->SetDeathMode();
    Steps(1);
    EXPECT_NEAR(CamDistance(), 10.0f + (4.0f - 10.0f) * STEP, 1e-4f) << "rate 1 per second, whatever was authored";
    Steps(1000);
    EXPECT_NEAR(CamDistance(), 4.0f, 1e-3f);

    config->SpeedMoving = 4.0f;
    config->SetEndMode();
    Steps(1000);
    const Vec3 direction = rig->StartCamPosition().Normalized();
    // The lift of 1 is added after scaling the direction to 2.5, so the camera's distance from the
    // rig is not 2.5 and the whole position has to be compared.
    EXPECT_NEAR(Vec3::Distance(cam->LocalPosition(), direction * 2.5f + Vec3{0, 1, 0}), 0.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Rig().LocalRotation(), Quat::Euler(-35, 0, 0)), 0.0f, 1e-2f);
}

TEST_F(CameraTest, WithoutATargetNothingMovesNotEvenTheDistance)
{
    rig->SetTarget(nullptr);
    config->SetEndMode();
    target->SetPosition({5, 0, 5});
    const Vec3 camAt = cam->LocalPosition();
    Steps(50);
    EXPECT_EQ(Rig().Position(), Vec3(0, 0, 0));
    EXPECT_EQ(cam->LocalPosition(), camAt);
    EXPECT_EQ(Rig().LocalRotation(), Quat::Identity());
    // Takes no argument: the rig remembers the target it started with apart from the current one,
    // which was cleared above.
    rig->ResetTarget();
    EXPECT_EQ(rig->FollowingTarget.Get(), target);
}

TEST_F(CameraTest, ShowTravelsAtTwelveHoldsForTheDelayAndFollowsAgain)
{
    rig->Show(Vec3{12, 0, 0}, 1.0f);
    EXPECT_EQ(rig->FollowingTarget.Get(), nullptr);
    const Vec3 camAt = cam->LocalPosition();
    config->SetEndMode(); // the camera's distance stays put during a show
    Steps(25);
    EXPECT_NEAR(Rig().Position().x, 12.0f * 26 * STEP, 1e-3f) << "12 m/s, the first step inside the call";
    // A move is 12 x 0.02 = 0.24, so 12 units take 50 moves, one of them made inside Show. After
    // 55 steps the rig has arrived and is holding; 50 more outlast the rest of the 1 s delay.
    Steps(30);
    EXPECT_EQ(Rig().Position(), Vec3(12, 0, 0));
    EXPECT_EQ(cam->LocalPosition(), camAt);
    EXPECT_EQ(rig->FollowingTarget.Get(), nullptr) << "holding";
    Steps(50);
    EXPECT_EQ(rig->FollowingTarget.Get(), target);
}

TEST_F(CameraTest, ShowOfWhereTheRigStandsResumesAfterExactlyTheDelay)
{
    // A show of the rig's own position has no way to travel, so the hold starts inside the call
    // and the measured time is the delay alone.
    rig->Show(Rig().Position(), 0.5f);
    const double started = Time::FrameTime();
    while (!rig->FollowingTarget) {
        // Bounds the loop, which would otherwise spin forever if the target did not come back.
        ASSERT_LT(Time::FrameTime() - started, 1.0) << "never resumed";
        Steps(1);
    }
    EXPECT_NEAR(Time::FrameTime() - started, 0.5, STEP + 1e-6);
}

TEST_F(CameraTest, ShowOfAnObjectFollowsItWhileItMoves)
{
    Transform& portal = rt.Scene().CreateObject("Portal").GetTransform();
    portal.SetPosition({0, 0, 6});
    rig->Show(portal, 1.0f);
    Steps(10);
    portal.SetPosition({-6, 0, 6});
    Steps(45); // about 8.5 m at 12 m/s
    EXPECT_EQ(Rig().Position(), Vec3(-6, 0, 6));
    // The hold counts from the arrival at the moved portal, so the 1 s has not run out yet.
    EXPECT_EQ(rig->FollowingTarget.Get(), nullptr);
}

TEST_F(CameraTest, SecondShowDuringTheFirstTravelLeavesTheRigFollowingNothing)
{
    rig->Show(Vec3{24, 0, 0}, 0.2f);
    Steps(10);
    // By now the rig has made 11 moves, 2.64 of the 24 units. The new show replaces that travel
    // and remembers the target of this moment, which the first show has already cleared, so there
    // is nothing to give back after its hold.
    rig->Show(Vec3{0, 0, 3}, 0.2f);
    Steps(300);
    EXPECT_EQ(Rig().Position(), Vec3(0, 0, 3));
    EXPECT_EQ(rig->FollowingTarget.Get(), nullptr) << "the first hold never started; the second remembered none";
}

// A hold that has begun is not cancelled by a later show. Both run out on their own, and each
// restores what its own call remembered: the first the real target, the second the empty one it
// found.
TEST_F(CameraTest, SecondShowDuringTheFirstHoldRestoresTheTargetThenNone)
{
    rig->Show(Rig().Position(), 1.0f); // arrives at once, holds until 1 s
    Steps(10);
    rig->Show(Vec3{1.2f, 0, 0}, 2.0f); // arrives after 0.1 s, holds until about 2.3 s
    Steps(50);                          // 1.2 s
    EXPECT_EQ(rig->FollowingTarget.Get(), target) << "the first hold gives back the first remembered target";
    Steps(60); // 2.4 s
    EXPECT_EQ(rig->FollowingTarget.Get(), nullptr);
}

TEST_F(CameraTest, HubZoneSwitchesTheTargetForThePlayerOnly)
{
    GameObject& zone = rt.Scene().CreateObject("Zone");
    zone.GetTransform().SetPosition({0, 0, 20});
    zone.AddComponent<BoxCollider>()->SetTrigger(true);
    zone.AddComponent<HubCameraChanger>();
    // Builds a body that can set off the trigger. It is kinematic, so it stays where the test puts
    // it, and it starts 40 units from the zone, well outside.
    const auto body = [&](const char* name, const char* tag) -> Transform& {
        GameObject& o = rt.Scene().CreateObject(name);
        o.SetTag(tag);
        o.GetTransform().SetPosition({0, 0, -20});
        o.AddComponent<Rigidbody>()->SetKinematic(true);
        o.AddComponent<SphereCollider>();
        return o.GetTransform();
    };
    // Separate from the fixture's target of the same name, so following the visitor and following
    // the starting target can be told apart.
    Transform& player = body("Player", "Player");
    Transform& mob = body("Mob", "Untagged");
    Steps(1);

    mob.SetPosition({0, 0, 20});
    Steps(2);
    EXPECT_EQ(rig->FollowingTarget.Get(), target) << "a body without the tag changes nothing";
    // The two passes swap the mob's part. In the first it already stands in the zone when the
    // player enters and then leaves; in the second it enters after the player and is still inside
    // when the player goes. Neither may change the target.
    for (int pass = 0; pass < 2; ++pass) {
        player.SetPosition({0, 0, 20});
        Steps(2);
        EXPECT_EQ(rig->FollowingTarget.Get(), &zone.GetTransform());
        mob.SetPosition({0, 0, pass == 0 ? -20.0f : 20.0f}); // the mob leaves, then comes back
        Steps(2);
        EXPECT_EQ(rig->FollowingTarget.Get(), &zone.GetTransform());
        player.SetPosition({0, 0, -20});
        Steps(2);
        EXPECT_EQ(rig->FollowingTarget.Get(), target) << "back to what the rig followed at the start";
    }
}

} // namespace

TEST_F(CameraTest, AnOrientedDistanceFollowsTheScreensShapeAndLeavesLaterModesStanding)
{
    GameObject& holder = rt.Scene().CreateObject("CameraDistance");
    auto* oriented = holder.AddComponent<OrientedCameraDistance>();
    SetField(*oriented, "_landscapeDistance", 15.0f);
    SetField(*oriented, "_portraitDistance", 22.0f);
    Screen::SetSize(720, 1280);
    Steps(1);
    EXPECT_FLOAT_EQ(config->Distance, 22.0f) << "portrait";
    // Shows that the distance is written when the shape changes and not on each frame: otherwise
    // the next step would put 22 back over the mode's 4.
    config->SetDeathMode();
    Steps(5);
    EXPECT_FLOAT_EQ(config->Distance, 4.0f) << "the death mode stands while the screen keeps its shape";
    Screen::SetSize(1280, 720);
    Steps(1);
    EXPECT_FLOAT_EQ(config->Distance, 15.0f) << "landscape";
}
