/*
 * Drives a procedural body through fixed 0.02 s physics steps and checks how its controller probes
 * the ground, steps the feet, swings the arms and sets the body's height. The stepping tests
 * choose a gait, start the body and push it along with Walk, then read the ground points, the foot
 * and arm indices and the tasks in MovementSystem. A position task on a transform means that part
 * is on its way; none means it has arrived, was stopped or was never sent. Walking steps are 0.5
 * long and fall due at 0.8 of that, 0.4 from the last one.
 */
#include "engine/core/Quat.h"
#include "game/player/IKArmRun.h"
#include "game/player/IKArmWalk.h"
#include "game/player/IKController.h"
#include "game/player/IKFootRun.h"
#include "game/player/IKFootWalk.h"
#include "tests/game/player/BodyFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec3;
using game::IKArmBase;
using game::IKArmRun;
using game::IKArmWalk;
using game::IKController;
using game::IKFootBase;
using game::IKFootRun;
using game::IKFootWalk;
using testing_support::BodyFixture;

namespace {

// Height is left out because the ground points and the body lie at different heights.
float Horizontal(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace

// The number of probes depends on float rounding, so it can be one more than the accuracy. The
// extra probe lies almost on top of the first, which changes the number of points but not the
// circle they cover.
TEST(IKControllerTest, ProbesAccumulateTheirAngleInSinglePrecision)
{
    // 2 pi / 8 added up in floats stays a hair below 2 pi after eight steps: a ninth probe.
    const std::pair<int, size_t> cases[] = {{8, 9}, {10, 10}, {6, 7}, {16, 16}, {4, 4}, {0, 0}};
    for (const auto& [accuracy, probes] : cases) {
        SCOPED_TRACE(accuracy);
        BodyFixture f(accuracy);
        f.ik->CalculateGroundPoints(0.5f);
        ASSERT_EQ(f.ik->Hits().size(), probes);
        for (const Vec3& hit : f.ik->Hits()) {
            EXPECT_NEAR(Horizontal(hit, f.Body().Position()), 0.5f, 1e-4f) << "on the circle in world axes";
            EXPECT_NEAR(hit.y, 0.04f, 1e-3f) << "the ground point sits 0.04 above the hit";
        }
        // Accuracy 0 gives no points at all, and front() on an empty list is undefined.
        if (probes > 0) {
            EXPECT_NEAR(f.ik->Hits().front().x, f.Body().Position().x + 0.5f, 1e-4f) << "the first probe is along +X";
        }
    }
}

TEST(IKControllerTest, ProbesOverNoGroundAddNoPoint)
{
    // Accuracy 8 gives nine probes. With the body 0.2 short of the edge, those at 0, 45 and 315
    // degrees and the ninth, just below 360, miss the floor, which leaves 9 - 4 = 5 points.
    BodyFixture f(8);
    // The floor ends at x = 20: the probes leaning towards +X by more than 0.4 of the radius miss.
    f.Body().SetPosition({19.8f, 0.1f, 0.0f});
    f.ik->CalculateGroundPoints(0.5f);
    EXPECT_EQ(f.ik->Hits().size(), 5u);
    for (const Vec3& hit : f.ik->Hits()) EXPECT_LE(hit.x, 20.0f);
}

TEST(IKControllerTest, BodyFloatsOverItsFeetByTheHeightTermOverTheFeetAndBobs)
{
    BodyFixture f;
    f.Steps(100);
    // Two feet at height 0: (0.15 + 0 + 0) / 2.
    EXPECT_NEAR(f.Body().Position().y - f.ik->HeightDelta(), 0.075f, 2e-3f);
    // The bob is a small offset on top of the floating height, so it is taken off before the
    // height is compared.
    EXPECT_NE(f.ik->HeightDelta(), 0.0f);
    EXPECT_LE(std::abs(f.ik->HeightDelta()), 0.005f);
    EXPECT_NEAR(f.Body().Position().x, 0.0f, 1e-6f) << "only the height is set";

    // The gait's height replaces the resting 0.15 as the first term: (0.3 + 0 + 0) / 2 = 0.15 over
    // the same two feet.
    f.ik->StartMoving(false);
    EXPECT_FLOAT_EQ(f.ik->PlayerHeight(), 0.3f) << "the gait's height while moving";
    f.Steps(100);
    EXPECT_NEAR(f.Body().Position().y - f.ik->HeightDelta(), 0.15f, 2e-3f);
    f.ik->StopMoving();
    EXPECT_FLOAT_EQ(f.ik->PlayerHeight(), IKController::REST_HEIGHT);
}

TEST(IKControllerTest, FeetTurnWithTheBodyAndKeepTheirOwnTilt)
{
    BodyFixture f;
    // The tilt is about X and the body's turn about Y, so the foot's angles show which part came
    // from where: X stays its own, Y is taken from the body.
    f.Foot(0).SetEulerAngles({20.0f, 0.0f, 0.0f});
    f.Body().SetEulerAngles({0.0f, 90.0f, 0.0f});
    f.Steps(1);
    const Vec3 angles = f.Foot(0).EulerAngles();
    EXPECT_NEAR(angles.x, 20.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 90.0f, 1e-3f);
}

TEST(IKControllerTest, ABodyThatStandsStillWhileMovingTakesNoStepsAndKeepsProbing)
{
    BodyFixture f(8);
    // Passing false starts the body without an immediate step, so a step could only come from the
    // body covering ground, and here it covers none.
    f.ik->StartMoving(false);
    const Vec3 foot = f.Foot(0).Position();
    f.Steps(60);
    EXPECT_TRUE(f.ik->IsMoving());
    EXPECT_EQ(f.ik->CurrentFoot(), 0);
    EXPECT_EQ(f.Foot(0).Position(), foot);
    EXPECT_EQ(f.ik->Hits().size(), 9u);
}

TEST(IKControllerTest, TheGroundPointsAreThoseAroundWhereTheBodyStoodAtTheLastPhysicsStep)
{
    BodyFixture f(8);
    f.ik->StartMoving(false);
    f.Steps(1);
    const Vec3 stood = f.Body().Position();
    // Reading Hits does not probe anew. The new place is 3 away, so points 0.5 from the old one
    // cannot be mistaken for points around the new one.
    f.Body().SetPosition(stood + Vec3{3.0f, 0.0f, 0.0f}); // moved after the step, none since
    ASSERT_EQ(f.ik->Hits().size(), 9u);
    for (const Vec3& hit : f.ik->Hits()) EXPECT_NEAR(Horizontal(hit, stood), BodyFixture::WALK_RADIUS, 1e-4f);
}

TEST(IKControllerTest, StepsOnceTheBodyIsEightTenthsOfAStepFromTheLastOne)
{
    BodyFixture f;
    f.ik->SetMovingType<IKFootWalk>();
    f.ik->StartMoving(false);
    f.Walk({0.06f, 0.0f, 0.0f}, 6); // 0.36 of the way: below 0.8 x 0.5
    EXPECT_EQ(f.ik->CurrentFoot(), 0);
    EXPECT_EQ(f.Movement().GetPositionTaskByTransform(f.Foot(0)), nullptr);
    // The seventh move passes 0.4, so foot 0 sets off and the index moves on to the foot that
    // steps next.
    f.Walk({0.06f, 0.0f, 0.0f}, 1); // 0.42
    EXPECT_EQ(f.ik->CurrentFoot(), 1);
    EXPECT_EQ(f.ik->CurrentArm(), 0) << "both arms swung: the arm index went round";
    EXPECT_NE(f.Movement().GetPositionTaskByTransform(f.Arm(0)), nullptr);
    EXPECT_NE(f.Movement().GetPositionTaskByTransform(f.Arm(1)), nullptr);
    const Vec3 stepAt = f.Body().Position();

    // Sixty steps give the foot time to land. It goes to one of the probed points, which at
    // accuracy 40 lie about 0.08 apart on the circle, so it may come down a little beside the
    // exact point ahead.
    f.Steps(60);
    // The foot landed one step length ahead, where the body went, on the ground.
    EXPECT_NEAR(f.Foot(0).Position().x, stepAt.x + 0.5f, 0.07f);
    EXPECT_NEAR(f.Foot(0).Position().z, stepAt.z, 0.07f);
    EXPECT_NEAR(f.Foot(0).Position().y, 0.04f, 1e-3f);
    EXPECT_EQ(f.ik->CurrentFoot(), 1) << "standing still again: no further step";

    // The next step is measured from where the last one was taken.
    f.Walk({0.06f, 0.0f, 0.0f}, 6);
    // The body is now 0.78 from where it started but only 0.36 from the last step, taken at 0.42.
    EXPECT_EQ(f.ik->CurrentFoot(), 1);
    f.Walk({0.06f, 0.0f, 0.0f}, 1);
    EXPECT_EQ(f.ik->CurrentFoot(), 0);
}

TEST(IKControllerTest, ARefusedStepIsTriedAgainOnTheNextPhysicsStep)
{
    BodyFixture f(4); // probes at 0, 90, 180 and 270 degrees only
    f.ik->SetMovingType<IKFootWalk>();
    // Each move is about 0.071 long, so a step is due from the sixth on (0.42). The point ahead is
    // near (0.35, 0.35) from the body and the nearest probe, at (0.5, 0), is about 0.38 away, so
    // each try is refused and the index stays.
    f.ik->StartMoving(false);
    // Going diagonally, no probe lies within 0.06 of the point one step ahead.
    f.Walk({0.05f, 0.0f, 0.05f}, 8);
    EXPECT_EQ(f.ik->CurrentFoot(), 0);
    // Turning onto +X, the probe at 0 degrees is right on the target: the step is taken at once.
    f.Walk({0.02f, 0.0f, 0.0f}, 1);
    // The direction is that of the latest move, not of the whole way since the last step, which is
    // still close to diagonal at (0.42, 0.40).
    EXPECT_EQ(f.ik->CurrentFoot(), 1);
}

TEST(IKControllerTest, StartingWithAStepSendsTheFootTheJoystickWay)
{
    BodyFixture f;
    f.ik->SetMovingType<IKFootWalk>();
    f.Stick(0.0f, 0.4f); // towards +Z; the direction is normalised
    // The body has not walked yet, so there is no move to take a direction from and the stick
    // gives it. A step that falls due while walking swings both arms; this first one swings a
    // single arm, which leaves the arm index at 1.
    f.ik->StartMoving(true);
    EXPECT_EQ(f.ik->CurrentFoot(), 1);
    EXPECT_EQ(f.ik->CurrentArm(), 1) << "one arm swung";
    EXPECT_NE(f.Movement().GetPositionTaskByTransform(f.Arm(0)), nullptr);
    EXPECT_EQ(f.Movement().GetPositionTaskByTransform(f.Arm(1)), nullptr);
    f.Steps(60);
    // The stick is pushed only 0.4, yet the foot goes a full step of 0.5, since only the stick's
    // direction counts.
    EXPECT_NEAR(f.Foot(0).Position().z, f.Body().Position().z + 0.5f, 0.07f);
}

TEST(IKControllerTest, GaitsAndArmStylesAreChosenByType)
{
    BodyFixture f;
    auto* walk = f.body->GetComponent<IKFootWalk>();
    auto* run = f.body->GetComponent<IKFootRun>();
    EXPECT_EQ(f.ik->CurrentWalkType(), walk) << "the first of the list at first";
    EXPECT_EQ(walk->Body(), nullptr) << "not initialised until chosen";

    f.ik->SetMovingType<IKFootRun>();
    EXPECT_EQ(f.ik->CurrentWalkType(), run);
    EXPECT_EQ(run->Body(), &f.Body());
    f.ik->SetMovingType<IKFootWalk>();
    EXPECT_EQ(f.ik->CurrentWalkType(), walk);
    EXPECT_EQ(walk->Body(), &f.Body());
    // Both gaits are an IKFootBase, so this shows what happens when several match: the list is
    // searched to its end and a later match replaces an earlier one.
    f.ik->SetMovingType<IKFootBase>();
    EXPECT_EQ(f.ik->CurrentWalkType(), run) << "the last one that is of the type";

    f.ik->SetArmType<IKArmRun>();
    EXPECT_EQ(f.ik->CurrentArmType(), f.body->GetComponent<IKArmRun>());
    f.ik->SetArmType<IKArmWalk>();
    EXPECT_EQ(f.ik->CurrentArmType(), f.body->GetComponent<IKArmWalk>());
    f.ik->SetArmType<IKArmBase>();
    EXPECT_EQ(f.ik->CurrentArmType(), f.body->GetComponent<IKArmRun>());

    // The base type picked the running gait above, so its height of 0.2 applies, not the walking
    // 0.3.
    f.ik->StartMoving(false);
    EXPECT_FLOAT_EQ(f.ik->PlayerHeight(), 0.2f);
    f.ik->CalculateGroundPoints(run->RadiusStep());
    EXPECT_NEAR(Horizontal(f.ik->Hits().front(), f.Body().Position()), BodyFixture::RUN_RADIUS, 1e-4f);
}

TEST(IKControllerTest, ThreeFeetStepInTurnAndTheSettleUsesTheFirstTwo)
{
    BodyFixture f(40, 3);
    f.ik->SetMovingType<IKFootWalk>();
    f.ik->StartMoving(false);
    std::vector<int> order;
    // A step falls due every 14 moves (14 x 0.03 = 0.42), so four steps take about 56 of them. The
    // limit of 200 only ends the loop if the feet stop stepping.
    for (int i = 0; i < 200 && order.size() < 4; ++i) {
        const int before = f.ik->CurrentFoot();
        f.Walk({0.03f, 0.0f, 0.0f}, 1);
        // A changed index means that the foot it pointed to before the move has just stepped.
        if (f.ik->CurrentFoot() != before) order.push_back(before);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));

    f.ik->StopMoving();
    f.Steps(500);
    // The third foot has no part in where the body comes to rest.
    const Vec3 middle = (f.Foot(0).Position() + f.Foot(1).Position()) * 0.5f;
    EXPECT_NEAR(f.Body().Position().x, middle.x, 1e-4f);
    EXPECT_NEAR(f.Body().Position().z, middle.z, 1e-4f);
}

TEST(IKControllerTest, StoppingBringsArmsFeetAndBodyBackToRest)
{
    BodyFixture f;
    f.ik->SetMovingType<IKFootWalk>();
    f.ik->SetArmType<IKArmWalk>();
    f.ik->StartMoving(false);
    f.Walk({0.05f, 0.0f, 0.0f}, 40);
    ASSERT_GT(f.Body().Position().x, 1.9f);
    // Stopping drops the steps under way and gives the body a move of its own, so for a while the
    // body travels and the feet stay where they are.
    f.ik->StopMoving();
    EXPECT_FALSE(f.ik->IsMoving());
    EXPECT_EQ(f.Movement().GetPositionTaskByTransform(f.Foot(0)), nullptr) << "the feet's steps are stopped";
    EXPECT_NE(f.Movement().GetPositionTaskByTransform(f.Body()), nullptr) << "the body drifts onto a foot";
    f.Steps(500);
    // The arms are compared exactly with their places in the template: they end on the rest
    // position itself, not merely near it.
    EXPECT_EQ(f.Arm(0).LocalPosition(), Vec3(-0.3f, 0.4f, 0.0f));
    EXPECT_EQ(f.Arm(1).LocalPosition(), Vec3(0.3f, 0.4f, 0.0f));
    EXPECT_LT(engine::Quat::Angle(f.Arm(0).LocalRotation(), engine::Quat::Euler(1.0f, 180.0f, 0.0f)), 0.01f);
    // Both feet were planted again (0.05 above the ground) and the body stands between them.
    EXPECT_NEAR(f.Foot(0).Position().y, 0.05f, 1e-3f);
    EXPECT_NEAR(f.Foot(1).Position().y, 0.05f, 1e-3f);
    const Vec3 middle = (f.Foot(0).Position() + f.Foot(1).Position()) * 0.5f;
    EXPECT_NEAR(f.Body().Position().x, middle.x, 1e-4f);
    EXPECT_NEAR(f.Body().Position().z, middle.z, 1e-4f);
    EXPECT_LT(Horizontal(f.Foot(0).Position(), f.Foot(1).Position()), 0.6f) << "one foot came back under the body";
    // The settle move is finished, so its task is gone.
    EXPECT_EQ(f.Movement().GetPositionTaskByTransform(f.Body()), nullptr);

    // Starting again stops the body's settle move but keeps stepping from here.
    f.ik->StopMoving();
    f.ik->StartMoving(false);
    EXPECT_EQ(f.Movement().GetPositionTaskByTransform(f.Body()), nullptr);
}

TEST(IKControllerTest, SetBodyRotationTurnsTheBodyPart)
{
    BodyFixture f;
    engine::Transform& torso = *f.Body().Find("Torso");
    f.ik->SetBodyRotation({0.0f, 0.0f, 12.0f});
    // The turn is a task that runs over the following steps, so the rotation is only compared
    // after it has had time to end.
    EXPECT_NE(f.Movement().GetRotationTaskByTransform(torso), nullptr);
    f.Steps(200);
    EXPECT_LT(engine::Quat::Angle(torso.LocalRotation(), engine::Quat::Euler(0.0f, 0.0f, 12.0f)), 0.01f);
}

TEST(IKControllerTest, FeetFollowATeleportedBodyAndGoWithIt)
{
    BodyFixture f;
    f.ik->SetMovingType<IKFootWalk>();
    f.ik->StartMoving(false);
    f.Walk({0.05f, 0.0f, 0.0f}, 20);
    // The jump is about 8 long, far over the 0.4 at which a step falls due, but it must not be
    // taken for walking.
    f.Body().SetPosition({-6.0f, f.Body().Position().y, 4.0f});
    f.Steps(1);
    // Back at their rest places under the body (0.1 either side), on the ground, and no step
    // is taken from there until the body walks on.
    EXPECT_NEAR(f.Foot(0).Position().x, -6.05f, 1e-3f);
    EXPECT_NEAR(f.Foot(1).Position().x, -5.95f, 1e-3f);
    EXPECT_NEAR(f.Foot(0).Position().z, 4.0f, 1e-3f);
    EXPECT_NEAR(f.Foot(0).Position().y, 0.05f, 1e-3f);
    EXPECT_EQ(f.Movement().GetPositionTaskByTransform(f.Foot(0)), nullptr);
    // If the distance were still measured from the old place, a step would stay due and one of
    // these ten physics steps could take it.
    const int foot = f.ik->CurrentFoot();
    f.Steps(10);
    EXPECT_EQ(f.ik->CurrentFoot(), foot);

    // The feet are detached from the body, so the hierarchy does not switch them off, on or
    // destroy them along with it; the controller has to pass each of these on.
    f.body->SetActive(false);
    EXPECT_FALSE(f.Foot(0).GetGameObject().ActiveInHierarchy());
    f.body->SetActive(true);
    EXPECT_TRUE(f.Foot(1).GetGameObject().ActiveInHierarchy());
    const engine::Ref<engine::Transform> first(&f.Foot(0));
    f.rt.Scene().Destroy(*f.body);
    f.Steps(1);
    EXPECT_FALSE(first) << "the detached feet go with the body";
}

TEST(IKControllerTest, FeetMadeInTheAirArePutDownUnderTheBodyBeforeTheFirstFrame)
{
    BodyFixture f(40, 2, {2.0f, 0.7f, -1.0f}); // the feet 0.6 above the floor
    // Only the fixture's own single frame has run, with no gait started, so the feet were put down
    // at once and not walked there.
    EXPECT_NEAR(f.Foot(0).Position().y, 0.05f, 1e-3f);
    EXPECT_NEAR(f.Foot(1).Position().y, 0.05f, 1e-3f);
    EXPECT_NEAR(f.Foot(0).Position().x, 1.95f, 1e-3f);
    EXPECT_NEAR(f.Foot(1).Position().x, 2.05f, 1e-3f);
    EXPECT_NEAR(f.Foot(1).Position().z, -1.0f, 1e-3f);
    // The feet now rest at 0.05, so the body settles at (0.15 + 0.05 + 0.05) / 2 = 0.125.
    f.Steps(100);
    EXPECT_NEAR(f.Body().Position().y - f.ik->HeightDelta(), 0.125f, 2e-3f) << "and the body comes down onto them";
}

TEST(IKControllerTest, StoppingInPlaceStepsTheFeetBackUnderTheBodyOneAfterTheOther)
{
    BodyFixture f;
    f.ik->SetMovingType<IKFootWalk>();
    f.ik->SetArmType<IKArmWalk>();
    f.ik->StartMoving(false);
    f.Walk({0.04f, 0.0f, 0.0f}, 9); // carried 0.36: short of a step
    ASSERT_EQ(f.ik->CurrentFoot(), 0);
    // Foot 0 is 0.36 from its place under the body and foot 1 now 0.46, which decides the order:
    // the farther one goes first, whatever its index.
    f.Foot(1).SetPosition(f.Foot(1).Position() - Vec3{0.1f, 0.0f, 0.0f}); // left farther behind
    const Vec3 body = f.Body().Position();
    f.ik->StopMovingInPlace();
    EXPECT_FALSE(f.ik->IsMoving());
    EXPECT_FLOAT_EQ(f.ik->PlayerHeight(), IKController::REST_HEIGHT);
    EXPECT_EQ(f.Movement().GetPositionTaskByTransform(f.Body()), nullptr) << "the body stays";
    EXPECT_NE(f.Movement().GetPositionTaskByTransform(f.Foot(1)), nullptr) << "the farthest foot first";
    EXPECT_EQ(f.Movement().GetPositionTaskByTransform(f.Foot(0)), nullptr);
    // One foot after the other, each along the gait's arc.
    const Vec3 second = f.Foot(0).Position();
    // The number of the physics step in which foot 0 first moves, or -1 while it still waits; 6
    // steps of 0.02 s make the 0.12 s.
    int secondLeft = -1;
    float highest = 0.0f;
    for (int step = 1; step <= 100; ++step) {
        f.Steps(1);
        highest = std::max(highest, f.Foot(1).Position().y);
        if (secondLeft < 0 && f.Foot(0).Position() != second) secondLeft = step;
    }
    // The foot starts on the floor and ends at 0.05, so a straight move would never rise above
    // 0.05.
    EXPECT_GT(highest, 0.06f) << "above both ends of its way: an arc, not a glide";
    EXPECT_GE(secondLeft, 6) << "0.12 s after the first";
    EXPECT_NEAR(f.Foot(0).Position().x, body.x - 0.05f, 1e-3f);
    EXPECT_NEAR(f.Foot(1).Position().x, body.x + 0.05f, 1e-3f);
    EXPECT_NEAR(f.Foot(1).Position().y, 0.05f, 1e-3f);
    EXPECT_NEAR(f.Body().Position().x, body.x, 1e-6f);
    EXPECT_EQ(f.Arm(1).LocalPosition(), Vec3(0.3f, 0.4f, 0.0f));

    // A foot at home stays, and the next one sets off at once; a start cuts off the feet
    // still to come.
    f.Foot(1).SetPosition(f.Foot(1).Position() + Vec3{0.0f, 0.0f, 0.3f});
    // Foot 0 is already in place, so it is passed over and foot 1 leaves without the wait.
    f.ik->StopMovingInPlace();
    EXPECT_EQ(f.Movement().GetPositionTaskByTransform(f.Foot(0)), nullptr);
    EXPECT_NE(f.Movement().GetPositionTaskByTransform(f.Foot(1)), nullptr);
    f.Steps(50);
    f.Body().SetPosition(f.Body().Position() + Vec3{0.3f, 0.0f, 0.0f});
    // Foot 0 is now 0.4 from its place and foot 1 only 0.3, so foot 0 goes first and foot 1 is
    // left waiting when the start comes.
    f.Foot(0).SetPosition(f.Foot(0).Position() - Vec3{0.1f, 0.0f, 0.0f});
    f.ik->StopMovingInPlace();
    f.ik->StartMoving(false);
    // These 0.4 s are well past the 0.12 s wait, so foot 1 would have left by now had its turn not
    // been cancelled. It still stands at its place under the body's earlier position.
    f.Steps(20);
    EXPECT_NEAR(f.Foot(1).Position().x, body.x + 0.05f, 1e-3f);
}
