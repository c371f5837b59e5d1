/*
 * Places a few boxes and spheres by hand, steps the runtime frame by frame and checks which
 * trigger and collision events components hear, then checks overlap and ray queries against worked
 * positions. The fixture's helpers build the objects, and ContactLog turns each event into a
 * string, so a test can compare kinds, partners and order in one go. Trigger enters and stays
 * appear while frames run, so those tests move an object first and step afterwards. Queries need
 * no frame: they must see a transform as soon as it is set.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes an event as its kind and the other object's name, such as "enter:cell". The tests match
// these strings exactly, so object names within a test have to stay distinct.
class ContactLog : public Component {
    TW_COMPONENT(ContactLog)
public:
    std::vector<std::string> Events;
    std::vector<Collision> Collisions;
    void OnTriggerEnter(Collider& other) override { Events.push_back("enter:" + other.GetGameObject().Name()); }
    void OnTriggerStay(Collider& other) override { Events.push_back("stay:" + other.GetGameObject().Name()); }
    void OnTriggerExit(Collider& other) override { Events.push_back("exit:" + other.GetGameObject().Name()); }
    // Keeps a copy of the collision as well, because the tests read its contact points after the
    // frames have run.
    void OnCollisionEnter(const Collision& c) override
    {
        Events.push_back("collide:" + c.OtherObject().Name());
        Collisions.push_back(c);
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(Events.begin(), Events.end(), e)); }
};
TW_REGISTER_COMPONENT(ContactLog)

class PhysicsTest : public ::testing::Test {
protected:
    // Must stay above the scene reference: members are initialised in declaration order, and the
    // scene is taken from this runtime.
    testing_support::TestRuntime rt;
    Scene& scene = rt.Scene();

    // Adds no Rigidbody, so the result is a static collider. It also carries no ContactLog; a test
    // that wants to know what a box hears adds one.
    GameObject& Box(const std::string& name, const Vec3& at, bool trigger, const std::string& layer = "Default")
    {
        GameObject& o = scene.CreateObject(name);
        o.SetLayer(Layers::NameToLayer(layer));
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider>()->SetTrigger(trigger);
        return o;
    }
    // A kinematic body moved by its transform, as mobs are.
    GameObject& Mover(const std::string& name, const Vec3& at, bool trigger)
    {
        GameObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<Rigidbody>()->SetKinematic(true);
        o.AddComponent<SphereCollider>()->SetTrigger(trigger);
        o.AddComponent<ContactLog>();
        return o;
    }
};

} // namespace

// Three frames apart log nothing. Of the three overlapping frames the first gives the enter and
// the other two a stay each. The first frame after leaving gives the exit, and the second adds
// nothing.
TEST_F(PhysicsTest, KinematicBodyEntersStaysAndLeavesAStaticTrigger)
{
    Box("cell", {0, 0, 0}, true);
    GameObject& mover = Mover("mover", {5, 0, 0}, false);
    auto& log = *mover.GetComponent<ContactLog>();
    rt.Frames(3, 0.02f);
    EXPECT_TRUE(log.Events.empty());
    mover.GetTransform().SetPosition({0.5f, 0, 0});
    rt.Frames(3, 0.02f);
    mover.GetTransform().SetPosition({5, 0, 0});
    rt.Frames(2, 0.02f);
    EXPECT_EQ(log.Events, (std::vector<std::string>{"enter:cell", "stay:cell", "stay:cell", "exit:cell"}));
}

// All three triggers overlap near the origin, but the checker alone has a Rigidbody. Each static
// trigger therefore hears one enter, from the checker, and nothing from the other static one.
TEST_F(PhysicsTest, TriggerAgainstTriggerNeedsABodyOnOneSide)
{
    Box("zone", {0, 0, 0}, true).AddComponent<ContactLog>();
    GameObject& plain = Box("plain-trigger", {0.2f, 0, 0}, true);
    plain.AddComponent<ContactLog>();
    Mover("checker", {0, 0.3f, 0}, true);
    rt.Frames(1, 0.02f);
    EXPECT_EQ(plain.GetComponent<ContactLog>()->Events, (std::vector<std::string>{"enter:checker"}))
        << "two static triggers never report each other";
    EXPECT_EQ(scene.FindObject("zone")->GetComponent<ContactLog>()->Events, (std::vector<std::string>{"enter:checker"}));
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsOverlapsAtOnce)
{
    GameObject& cell = Box("cell", {0, 0, 0}, true);
    GameObject& mover = Mover("mover", {0, 0, 0}, true);
    auto& log = *mover.GetComponent<ContactLog>();
    rt.Frames(1, 0.02f);
    // No frame runs between this call and the check below, so the exit has to be delivered from
    // inside SetEnabled.
    cell.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(log.Events, (std::vector<std::string>{"enter:cell", "exit:cell"}));
    rt.Frames(2, 0.02f);
    EXPECT_EQ(log.Count("stay:cell"), 0);
    // Counts as a new overlap although nothing has moved: the next frame reports an enter, not a
    // stay.
    cell.GetComponent<BoxCollider>()->SetEnabled(true);
    rt.Frames(1, 0.02f);
    EXPECT_EQ(log.Events.back(), "enter:cell");
}

TEST_F(PhysicsTest, CollisionMatrixKeepsLayersApart)
{
    Box("ground-cell", {0, 0, 0}, true, "GroundBlock");
    GameObject& mob = Mover("mob", {0, 0, 0}, false);
    // Set before the first frame, so no step sees the mob on its former layer. Both objects sit at
    // the origin, which leaves the layer pair as the reason for an empty log.
    mob.SetLayer(Layers::NameToLayer("Mob"));
    rt.Frames(2, 0.02f);
    EXPECT_TRUE(mob.GetComponent<ContactLog>()->Events.empty());
}

TEST_F(PhysicsTest, FallingBodyHitsTheGroundOnceWithContactsFacingUp)
{
    GameObject& ground = Box("ground", {0, -0.5f, 0}, false);
    // The unit box becomes 1 high around y = -0.5, so its top lies at y = 0. The ball of radius
    // 0.25 starts at y = 1, falls 0.75 and comes to rest with its centre at 0.25.
    ground.GetTransform().SetLocalScale({10, 1, 10});
    GameObject& ball = scene.CreateObject("ball");
    ball.GetTransform().SetPosition({0, 1.0f, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto& log = *ball.AddComponent<ContactLog>();
    // 90 frames of 0.02 s are 1.8 s, which covers both the fall and a spell of resting. The count
    // of 1 below shows that lying on the ground raises no further enter.
    rt.Frames(90, 0.02f);
    EXPECT_EQ(log.Count("collide:ground"), 1);
    ASSERT_EQ(log.Collisions.size(), 1u);
    ASSERT_GT(log.Collisions[0].ContactCount(), 0u);
    const ContactPoint& contact = log.Collisions[0].GetContact(0);
    EXPECT_NEAR(contact.Normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(contact.Point.y, 0.0f, 0.05f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.05f) << "rests on the ground";
}

// With unit boxes, mob-a covers x from 0 to 1, mob-b x from -1 to 0, and tower z from 0.1 to 1.1.
// All three are within 1 of the origin, while far starts at x = 9.5. The tower is created between
// the two mobs, so the mask has to drop it without disturbing their order.
TEST_F(PhysicsTest, QueriesFilterByMaskAndReportInCreationOrder)
{
    Box("far", {10, 0, 0}, false);
    Box("mob-a", {0.5f, 0, 0}, false, "Mob");
    Box("tower", {0, 0, 0.6f}, false, "Tower");
    Box("mob-b", {-0.5f, 0, 0}, true, "Mob");
    Collider* hits[4] = {};
    const LayerMask mobs = Layers::GetMask({"Mob"});
    ASSERT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, hits, 4, mobs), 2);
    EXPECT_EQ(hits[0]->GetGameObject().Name(), "mob-a");
    EXPECT_EQ(hits[1]->GetGameObject().Name(), "mob-b");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, hits, 1, mobs), 1) << "no more than the buffer holds";
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, hits, 4, Physics::AllLayers()), 3);
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}, Quat::Identity(), hits, 4, mobs), 2)
        << "unit boxes half a unit away touch a small box at the origin";
    EXPECT_FALSE(Physics::CheckSphere({10, 5, 0}, 1.0f));
    // Applies to all queries until set back. mob-b is the one trigger here, so the count falls
    // from 2 to 1. It must be restored before the rays below, since the first of them expects to
    // hit mob-b.
    Layers::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, hits, 4, mobs), 1);
    Layers::SetQueriesHitTriggers(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::AllLayers()));
    EXPECT_EQ(hit.HitCollider->GetGameObject().Name(), "mob-b");
    EXPECT_NEAR(hit.Point.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.Normal.x, -1.0f, 1e-3f);
    // The inverted mask removes both mobs. The ray runs along z = 0 and passes the tower, whose
    // near side is at z = 0.1, so it carries on to far.
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit, 100.0f, LayerMask{~Layers::GetMask({"Mob"}).Value}));
    EXPECT_EQ(hit.HitCollider->GetGameObject().Name(), "far");
}

// Rays at a box turned 90 degrees about Y (its long side now along Z) and scaled: each
// row says where it enters, through which face, or that it misses.
TEST_F(PhysicsTest, RaysMeetTurnedAndScaledBoxesOnTheirFaces)
{
    GameObject& box = Box("box", {2, 0, 0}, false);
    box.GetTransform().SetRotation(Quat::AngleAxis(90.0f, Vec3::Up()));
    box.GetTransform().SetLocalScale({4, 1, 2}); // 4 x 1 x 2 before the turn: 2 along X, 4 along Z after
    struct Row {
        Vec3 From, Direction;
        float Length;
        bool Hits;
        Vec3 Point, Normal;
    };
    // The box is centred on x = 2 and covers x from 1 to 3, y from -0.5 to 0.5 and z from -2 to 2.
    // From x = -5 the near face is 6 away, so a length of 5.9 misses. The slanted ray drops 1.5
    // from y = 2 to the top at 0.5 and moves 1.5 along x meanwhile, entering at (1.5, 0.5, 0).
    const Row rows[] = {
        {{-5, 0, 0}, {1, 0, 0}, 100, true, {1, 0, 0}, {-1, 0, 0}},
        {{9, 0, 1.5f}, {-1, 0, 0}, 100, true, {3, 0, 1.5f}, {1, 0, 0}},
        {{2, 5, 1.9f}, {0, -1, 0}, 100, true, {2, 0.5f, 1.9f}, {0, 1, 0}},
        {{2, -5, -1}, {0, 1, 0}, 100, true, {2, -0.5f, -1}, {0, -1, 0}},
        {{2, 0, -9}, {0, 0, 1}, 100, true, {2, 0, -2}, {0, 0, -1}},
        {{2, 5, 2.1f}, {0, -1, 0}, 100, false, {}, {}},  // just past the long side
        {{-5, 0, 0}, {1, 0, 0}, 5.9f, false, {}, {}},     // stops short of the face
        {{-5, 0.6f, 0}, {1, 0, 0}, 100, false, {}, {}},   // passes over the top
        {{0, 2, 0}, {1, -1, 0}, 100, true, {1.5f, 0.5f, 0}, {0, 1, 0}}, // slanted, onto the top
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "from " << row.From.x << "," << row.From.y << "," << row.From.z);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(row.From, row.Direction, hit, row.Length, Physics::AllLayers()), row.Hits);
        if (!row.Hits) continue;
        EXPECT_NEAR(Vec3::Distance(hit.Point, row.Point), 0.0f, 1e-4f);
        EXPECT_NEAR(Vec3::Distance(hit.Normal, row.Normal), 0.0f, 1e-4f);
        // The distance is in world units even when the direction is not of unit length: the
        // slanted row expects about 2.12, not 1.5.
        EXPECT_NEAR(hit.Distance, Vec3::Distance(row.From, row.Point), 1e-4f);
    }
    // A box turned 45 degrees about Z is a diamond in XY inside a larger bounding box: a ray
    // through the corner of the bounding box, along no face, passes the diamond by.
    GameObject& diamond = Box("diamond", {0, 0, 10}, false);
    diamond.GetTransform().SetRotation(Quat::AngleAxis(45.0f, Vec3::Forward()));
    RaycastHit hit;
    // The diamond holds the points where |x| + |y| is at most about 0.707, and its bounding box
    // reaches 0.707 on each axis. This ray passes through (0.69, 0.69), inside the bounding box
    // but outside the diamond. The next one passes through (0.3, 0.3), whose sum of 0.6 lies
    // inside.
    EXPECT_FALSE(Physics::Raycast({0.69f - 5.0f, 0.69f + 2.5f, 10}, {1, -0.5f, 0}, hit, 100, Physics::AllLayers()));
    EXPECT_TRUE(Physics::Raycast({0.3f - 5.0f, 0.3f + 2.5f, 10}, {1, -0.5f, 0}, hit, 100, Physics::AllLayers()));
}

// No frame is run in this test, so the queries cannot depend on a physics step to pick up a new
// position or scale.
TEST_F(PhysicsTest, MovedObjectsAreSeenByQueriesAtOnce)
{
    GameObject& box = Box("box", {0, 0, 0}, false);
    Collider* hits[1];
    box.GetTransform().SetPosition({20, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({20, 0, 0}, 0.1f, hits, 1), 1);
    box.GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
    // After scaling, the box ends at x = 20.05 and the sphere begins at 20.1. At its former size
    // the box would reach 20.5 and be hit.
    EXPECT_EQ(Physics::OverlapSphere({20.2f, 0, 0}, 0.1f, hits, 1), 0) << "the scale shrinks the shape";
}
