/*
 * Checks trigger zones, the spawn animation, the billboard, finger dragging and the
 * pointer-following hand on objects built in code, by running frames and reading what changed. The
 * zone tests share an inactive zone at the origin, a player and a mob: a test adds its behaviour,
 * authors calls on its event lists, switches the zone on and moves bodies through it. Authored
 * calls reach ZoneListener by component and method name and are written to one static list, which
 * the tests compare in order.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/MethodTable.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/CameraConfig.h"
#include "game/player/PlayerController.h"
#include "game/widgets/RadialTimer.h"
#include "game/util/CPUBillboard.h"
#include "game/world/EnterTrigger.h"
#include "game/player/FingerTaker.h"
#include "game/util/HandCreative.h"
#include "game/world/ObjectActivator.h"
#include "game/util/SpawnAnimation.h"
#include "game/world/StayTrigger.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

// The listener that scenes author on event lists, writing down what it heard.
class ZoneListener final : public Component {
    TW_COMPONENT(ZoneListener)

public:
    static inline std::vector<std::string> Heard;
    Ref<GameObject> Watched;
    // The watched object's state is read at the moment of the call, so the entry shows whether it
    // was switched before or after the list was raised.
    void On() { Heard.push_back(Watched ? (Watched->ActiveSelf() ? "on:shown" : "on:hidden") : "on"); }
    void Off() { Heard.push_back(Watched ? (Watched->ActiveSelf() ? "off:shown" : "off:hidden") : "off"); }
    // These names are the ones that Author puts into an event list, so the two must match.
    static void Methods(MethodTable& m)
    {
        m("On", &ZoneListener::On);
        m("Off", &ZoneListener::Off);
    }
};
TW_REGISTER_COMPONENT(ZoneListener)

using Heard = std::vector<std::string>;

// A zone at the origin, the player's body and a mob's body waiting outside it.
class SceneBehavioursTest : public ::testing::Test {
protected:
    SceneBehavioursTest()
    {
        // The list and the input state are static and outlast a test, so both are cleared here;
        // otherwise entries or a held button from one test would show up in the next.
        ZoneListener::Heard.clear();
        Input::Reset();
        recorder = scene.CreateObject("Listener").AddComponent<ZoneListener>();
        zone = &scene.CreateObject("Zone");
        // Kept off until a test has added its behaviour and filled in the fields, so that nothing
        // runs half set up.
        zone->SetActive(false);
        zone->AddComponent<BoxCollider>()->SetTrigger(true);
        player = &Body("Player");
        player->AddComponent<PlayerController>();
        mob = &Body("Mob");
    }
    ~SceneBehavioursTest() override { Input::Reset(); }

    GameObject& Body(const char* name)
    {
        GameObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition({10, 0, 0});
        // Kinematic bodies stay where Move puts them, as neither gravity nor contacts push them
        // about.
        o.AddComponent<Rigidbody>()->SetKinematic(true);
        o.AddComponent<CapsuleCollider>();
        return o;
    }
    void Author(EventList& list, const char* method)
    {
        // The call names its target by object, component and method, with no arguments, instead of
        // binding a function as AddListener does.
        list.Calls.push_back({Ref<GameObject>(&recorder->GetGameObject()), "ZoneListener", method, {}, false});
    }
    // Moves a body into or out of the zone and lets a physics step see it.
    void Enter(GameObject& body) { Move(body, {0, 0, 0}); }
    void Leave(GameObject& body) { Move(body, {10, 0, 0}); }
    void Move(GameObject& body, const Vec3& at)
    {
        body.GetTransform().SetPosition(at);
        rt.Frames(2);
    }
    // Adding 0.5 rounds to the nearest frame, as the cast alone would cut off a product that falls
    // just below a whole number. 0.85 s becomes 51 frames.
    void Seconds(float s) { rt.Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    testing_support::TestRuntime rt;
    Scene& scene = rt.Scene();
    ZoneListener* recorder = nullptr;
    GameObject* zone = nullptr;
    GameObject* player = nullptr;
    GameObject* mob = nullptr;
};

TEST_F(SceneBehavioursTest, EnterTriggerRaisesItsListsForThePlayerOnly)
{
    auto& trigger = *zone->AddComponent<EnterTrigger>();
    Author(trigger.OnActivated, "On");
    Author(trigger.OnDeactivated, "Off");
    int added = 0;
    // Counts a listener added from code beside the authored call, so that one entry is shown to
    // serve both kinds.
    trigger.OnActivated.AddListener([&]() { ++added; });
    zone->SetActive(true);

    Enter(*mob);
    Leave(*mob);
    EXPECT_TRUE(ZoneListener::Heard.empty()) << "a mob changes nothing";
    Enter(*player);
    rt.Frames(30);
    EXPECT_EQ(ZoneListener::Heard, Heard{"on"}) << "once, however long the player stays";
    EXPECT_EQ(added, 1) << "code listeners run after the authored calls";
    // Leaving and coming back raises the lists again, so the trigger is not used up by the first
    // visit.
    Leave(*player);
    Enter(*player);
    EXPECT_EQ(ZoneListener::Heard, (Heard{"on", "off", "on"}));
}

TEST_F(SceneBehavioursTest, ObjectActivatorSwitchesItsObjectBeforeRaisingItsLists)
{
    GameObject& shown = scene.CreateObject("Shown");
    shown.SetActive(false);
    // With an object to watch, the entries carry its state: on:hidden would mean that the list was
    // raised before the object was switched on.
    recorder->Watched = &shown;
    auto& activator = *zone->AddComponent<ObjectActivator>();
    activator.ObjectToActivate = &shown;
    Author(activator.OnActivated, "On");
    Author(activator.OnDeactivated, "Off");
    zone->SetActive(true);

    Enter(*mob);
    EXPECT_FALSE(shown.ActiveSelf());
    Enter(*player);
    EXPECT_TRUE(shown.ActiveSelf());
    Leave(*player);
    EXPECT_FALSE(shown.ActiveSelf());
    EXPECT_EQ(ZoneListener::Heard, (Heard{"on:shown", "off:hidden"}));
}

TEST_F(SceneBehavioursTest, StayTriggerActivatesOnlyAfterTheWholeTimer)
{
    GameObject& ring = scene.CreateObject("Ring", &zone->GetTransform());
    auto* renderer = ring.AddComponent<SpriteRenderer>();
    SetField(*ring.AddComponent<RadialTimer>(), "_renderer", renderer);
    auto& stay = *zone->AddComponent<StayTrigger>();
    stay.timer = 2.0f;
    stay.color = {1, 0, 0, 1};
    Author(stay.OnActivated, "On");
    Author(stay.OnDeactivated, "Off");
    zone->SetActive(true);
    const auto arc = [&]() { return renderer->GetMaterial().GetFloat("_Arc2"); };

    Enter(*mob);
    // 150 frames are 2.5 s, longer than the 2 s timer, so the silence comes from the body being a
    // mob and not from too short a wait.
    rt.Frames(150);
    EXPECT_TRUE(ZoneListener::Heard.empty());

    Move(*player, {0, 0, 0});
    // Move has already run two frames, so 62 of the timer's 120 are gone and the arc stands near
    // 174 degrees; the tolerance of 8 covers this.
    Seconds(1.0f);
    EXPECT_NEAR(arc(), 180.0f, 8.0f) << "the circle shrinks with the time left";
    EXPECT_EQ(renderer->Color, (Rgba{1, 0, 0, 1}));
    Seconds(0.85f); // 1.9 s in all
    Leave(*player);
    // Leaving raises OnDeactivated even though OnActivated was not raised, so its listeners must
    // cope with an off that had no on before it.
    EXPECT_EQ(ZoneListener::Heard, Heard{"off"}) << "1.9 seconds are not enough";
    EXPECT_EQ(arc(), 360.0f);

    Enter(*player);
    // Two frames from Enter and 114 here make 116, still under the 120 of the timer. Any time kept
    // from the first visit would have set it off by now.
    Seconds(1.9f);
    EXPECT_EQ(ZoneListener::Heard, Heard{"off"}) << "entering again starts over";
    // Nine more frames bring the count to 125, past the 2 s.
    Seconds(0.15f);
    EXPECT_EQ(ZoneListener::Heard, (Heard{"off", "on"}));
    rt.Frames(60);
    Leave(*player);
    EXPECT_EQ(ZoneListener::Heard, (Heard{"off", "on", "off"})) << "once, and leaving afterwards still deactivates";
}

TEST_F(SceneBehavioursTest, SpawnAnimationGrowsAlongItsCurvesAndEndsAtFullSize)
{
    GameObject& tower = scene.CreateObject("Tower");
    tower.SetActive(false);
    auto& grow = *tower.AddComponent<SpawnAnimation>();
    // The curves end at 2, 3 and 0.5, none of them 1, so the full size at the end cannot come from
    // the curves and has to be set separately.
    grow.xcurve = Curve::Linear(0, 0, 1, 2);
    grow.ycurve = Curve::Linear(0, 0, 1, 3);
    grow.zcurve = Curve::Constant(0.5f);
    grow.time = 0.5f;
    tower.SetActive(true);
    rt.Frames(1);
    // Growth time runs from 0 to 1 over 30 frames, so the first frame is at 1/30: x is 2/30 and y
    // is 3/30.
    const float t = 1.0f / 30.0f; // one frame of a half-second growth
    EXPECT_NEAR(tower.GetTransform().LocalScale().x, 2.0f * t, 1e-4f);
    EXPECT_NEAR(tower.GetTransform().LocalScale().y, 3.0f * t, 1e-4f);
    // 29 frames in all, one short of the end, so the component must still be there; the next two
    // pass the end.
    rt.Frames(28);
    EXPECT_NE(tower.GetComponent<SpawnAnimation>(), nullptr);
    rt.Frames(2);
    EXPECT_EQ(tower.GetTransform().LocalScale(), Vec3(1, 1, 1)) << "whatever the curves give at the end";
    EXPECT_EQ(tower.GetComponent<SpawnAnimation>(), nullptr) << "the component removed itself";
}

TEST_F(SceneBehavioursTest, BillboardTiltsTowardTheCameraWithAFixedTurnAndRoll)
{
    GameObject& camObject = scene.CreateObject("Main Camera");
    camObject.SetTag("MainCamera");
    camObject.AddComponent<Camera>();
    camObject.GetTransform().SetPosition({3, 10, -10});
    GameObject& label = scene.CreateObject("Label");
    label.GetTransform().SetPosition({3, 0, 0});
    SetField(*label.AddComponent<CPUBillboard>(), "_offset", Vec3{10, 20, 5});
    rt.Frames(1);
    // The camera is 10 above the label and 10 behind it, which gives a tilt of 45 degrees. The
    // offset adds 10 to the tilt, sets the turn to 20 and adds its roll of 5 to a half turn.
    EXPECT_LT(Quat::Angle(label.GetTransform().Rotation(), Quat::Euler(45 + 10, 20, 5 + 180)), 0.01f);
}

TEST_F(SceneBehavioursTest, FingerTakerDragsByItsColliderAtTheCameraDistance)
{
    GameObject& camObject = scene.CreateObject("Main Camera");
    auto* cam = camObject.AddComponent<Camera>();
    camObject.GetTransform().SetPosition({0, 0, -8});
    // The same as the camera's distance from the origin, so a pointer position is turned into a
    // point on the plane z = 0, where the piece lies.
    scene.CreateObject("Config").AddComponent<CameraConfig>()->Distance = 8.0f;
    GameObject& piece = scene.CreateObject("Piece");
    piece.SetActive(false);
    piece.AddComponent<BoxCollider>();
    auto& finger = *piece.AddComponent<FingerTaker>();
    SetField(finger, "camera", cam);
    Author(finger.OnMouseD, "On");
    Author(finger.OnMouseU, "Off");
    piece.SetActive(true);
    const Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    // Move and button are queued together and handled in the same frame, so the button changes at
    // the new place and not at the old one.
    const auto press = [&](float x, float y, bool down) {
        Input::QueuePointerMove({x, y});
        Input::QueuePointerButton(down);
        rt.Frames(1);
    };

    press(centre.x + 300, centre.y, true); // beside the piece
    // The button is still down while the pointer passes over the piece: only where the press began
    // decides whether it drags.
    Input::QueuePointerMove({centre.x, centre.y});
    rt.Frames(3);
    press(centre.x, centre.y, false);
    EXPECT_TRUE(ZoneListener::Heard.empty()) << "a press that began elsewhere drags nothing";

    press(centre.x, centre.y, true);
    Input::QueuePointerMove({centre.x + 40, centre.y + 30});
    rt.Frames(2);
    const Vec3 expected = cam->ScreenToWorldPoint({centre.x + 40, centre.y + 30, 8.0f});
    EXPECT_NEAR(Vec3::Distance(piece.GetTransform().Position(), expected), 0.0f, 1e-4f);
    // One entry comes from the frame of the press and two from the frames after the move.
    EXPECT_EQ(ZoneListener::Heard, (Heard{"on", "on", "on"})) << "every frame of the drag";
    press(centre.x + 40, centre.y + 30, false);
    EXPECT_EQ(ZoneListener::Heard.back(), "off") << "released over the piece";
    const size_t heard = ZoneListener::Heard.size();
    Input::QueuePointerMove({centre.x, centre.y});
    rt.Frames(3);
    EXPECT_EQ(ZoneListener::Heard.size(), heard) << "no drag without a held press";

    // The drag left the piece at this offset, so the new press has to begin there to take hold of
    // it.
    press(centre.x + 40, centre.y + 30, true);
    press(centre.x - 300, centre.y, false); // the finger slid off before lifting
    EXPECT_EQ(ZoneListener::Heard.back(), "on") << "a release beside the piece is no release over it";
}

TEST_F(SceneBehavioursTest, HandFollowsThePointerPressesWithItAndHidesOnA)
{
    GameObject& hand = scene.CreateObject("Hand");
    hand.SetActive(false);
    auto* animator = hand.AddComponent<Animator>();
    SetField(*hand.AddComponent<HandCreative>(), "animator", animator);
    hand.SetActive(true);
    Input::QueuePointerMove({200, 150});
    Input::QueuePointerButton(true);
    rt.Frames(1);
    // The hand takes the pointer's pixel position directly as its own, with z at 0 and no camera
    // in between.
    EXPECT_EQ(hand.GetTransform().Position(), Vec3(200, 150, 0));
    EXPECT_TRUE(animator->GetTrigger("Down"));
    EXPECT_FALSE(animator->GetTrigger("Up"));
    Input::QueuePointerButton(false);
    rt.Frames(1);
    EXPECT_TRUE(animator->GetTrigger("Up"));
    Input::QueueKey(Key::A, true);
    rt.Frames(1);
    EXPECT_FALSE(hand.ActiveSelf());
}

} // namespace
