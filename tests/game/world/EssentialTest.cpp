/*
 * Tests the essential on its own, in a scene built in code: its durability, its zaps at mobs, the
 * crushing of towers, the pushing aside of the player, its route and the display of its health.
 * The fixture makes each object inactive where fields must be set first, and a test then wakes the
 * essential or lets Route switch its controller on. Time moves by physics steps for zaps, crushing
 * and pushes, and by frames of 1/60 s for routes and warnings, so the expected values follow from
 * counting steps or frames.
 */
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/services/Progress.h"
#include "game/player/CharacterStateMachine.h"
#include "game/player/IdleState.h"
#include "game/player/PlacingState.h"
#include "game/widgets/PointerSystem.h"
#include "game/world/DummyTower.h"
#include "game/world/EssentialController.h"
#include "game/world/EssentialHealthHandler.h"
#include "game/world/EssentialObject.h"
#include "tests/game/world/TowerFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::PhysicsStep;
using testing_support::SetField;
using testing_support::TowerFixture;

namespace {

// An essential standing at a position, made in code as the templates make one: a kinematic
// body, its solid box, the crushing volume on its own layer, health handler and pointer key.
class EssentialFixture : public TowerFixture {
public:
    EssentialObject& Essential(const Vec3& at, float durability = 100.0f, float coolDown = 0.5f)
    {
        GameObject& e = rt.Scene().CreateObject("Essential");
        // The object is handed back inactive, so a test can still set fields or add children, as
        // the zap and pointer tests do, before it passes the essential to Wake.
        e.SetActive(false);
        e.SetLayer(Layers::NameToLayer("Essential"));
        e.GetTransform().SetPosition(at);
        e.AddComponent<Rigidbody>()->SetKinematic(true);
        e.AddComponent<BoxCollider>()->SetSize({0.8f, 1.6f, 0.8f});
        auto& essential = *e.AddComponent<EssentialObject>();
        SetField(essential, "_durability", durability);
        SetField(essential, "_noDegradeHealth", true);
        SetField(essential, "_damage", 4.0f);
        SetField(essential, "_attackRange", 2.0f);
        SetField(essential, "_coolDown", coolDown);
        SetField(essential, "_mobMask", Layers::GetMask({"Mob"}));
        // A push may not end on a point held by one of these layers. Block uses Obstacle for that
        // reason, and the player's own layer is left out.
        SetField(essential, "_teleportMask", Layers::GetMask({"Obstacle", "Tower", "Essential"}));
        GameObject& zone = rt.Scene().CreateObject("Zone", &e.GetTransform());
        zone.SetLayer(Layers::NameToLayer("EssentialZone"));
        auto* box = zone.AddComponent<BoxCollider>();
        box->SetTrigger(true);
        // In x and z the crushing volume is 0.9 wide against 0.8 for the solid box, so it stands
        // out by 0.05 on each side and meets a tower before the body does.
        box->SetSize({0.9f, 1.0f, 0.9f});
        SetField(essential, "_trigger", box);
        e.AddComponent<EssentialHealthHandler>();
        e.AddComponent<Pointer>();
        SetField(*e.AddComponent<TowerParamsMultiplier>(), "_specificKey", std::string("Essential"));
        return essential;
    }

    // A player as the essential sees one: a body with the player's state machine.
    GameObject& Player(const Vec3& at)
    {
        GameObject& p = rt.Scene().CreateObject("Player");
        p.SetLayer(Layers::NameToLayer("Player"));
        p.GetTransform().SetPosition(at);
        auto* body = p.AddComponent<Rigidbody>();
        // With gravity the body would sink between steps, and the push test compares its full
        // position, height included, to within 0.05.
        SetField(*body, "useGravity", false);
        p.AddComponent<CapsuleCollider>()->SetRadius(0.3f);
        p.AddComponent<CharacterStateMachine>();
        return p;
    }

    GameObject& Block(const Vec3& at)
    {
        GameObject& b = rt.Scene().CreateObject("Block");
        b.SetLayer(Layers::NameToLayer("Obstacle"));
        b.GetTransform().SetPosition(at);
        // Small enough to take one point and touch nothing else: a block one unit from the
        // essential begins 0.75 away, while a player standing 0.1 off the centre with radius 0.3
        // reaches 0.4.
        b.AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        return b;
    }

    // A route controller carrying `essential` through `points`, with its guide line and marker.
    EssentialController& Route(EssentialObject& essential, const std::vector<Vec3>& points, float speed,
                               float startDelay, float pointDelay)
    {
        GameObject& c = rt.Scene().CreateObject("Route");
        // The controller stays inactive until its points, fields, timing and listener are in
        // place, and is switched on last. When it starts it detaches the points and sets the
        // essential on the first, so points added later would come too late.
        c.SetActive(false);
        for (const Vec3& p : points) rt.Scene().CreateObject("Point", &c.GetTransform()).GetTransform().SetPosition(p);
        auto& controller = *c.AddComponent<EssentialController>();
        GameObject& holder = rt.Scene().CreateObject("Holder");
        GameObject& line = rt.Scene().CreateObject("GuideLine", &holder.GetTransform());
        // Raised to the height the tests give their points, so positions relative to the line have
        // a height of 0: the point (2, 0.5, 0) becomes (2, 0, 0).
        line.GetTransform().SetPosition({0, 0.5f, 0});
        auto* renderer = line.AddComponent<LineRenderer>();
        GameObject& marker = rt.Scene().CreateObject("Marker", &line.GetTransform());
        SetField(controller, "_essential", &essential);
        SetField(controller, "_line", renderer);
        SetField(controller, "_xsprite", &marker.GetTransform());
        controller.SetSpeed(speed);
        controller.SetStartDelay(startDelay);
        controller.SetPointDelay(pointDelay);
        // The listener holds this fixture's address, so the fixture must stay where it is while
        // the controller can still call it.
        controller.OnMoveEnd.AddListener([this]() { ++moveEnds; });
        c.SetActive(true);
        return controller;
    }

    // Counts OnMoveEnd calls over the routes of this fixture: it stays 0 when a route runs out by
    // itself and becomes 1 after ForceComplete.
    int moveEnds = 0;
};

} // namespace

TEST(EssentialTest, FirstLevelTriplesTheDurabilityAndADestroyedEssentialShrinksSlowly)
{
    // The given durability is 100, so the first level expects 100 x 3 = 300 and level 2 the plain
    // 100. With nothing saved the result must be that of level 0.
    const std::pair<int, float> cases[] = {{-1, 300.0f}, {0, 300.0f}, {2, 100.0f}}; // -1: nothing saved
    for (const auto& [level, durability] : cases) {
        SCOPED_TRACE(level);
        EssentialFixture f;
        if (level >= 0) Progress::SetCurrentLevel(level);
        auto& essential = f.Wake(f.Essential({0, 0.5f, 0}, 100.0f));
        f.Steps(1);
        EXPECT_FLOAT_EQ(essential.Durability(), durability);
        EXPECT_FLOAT_EQ(essential.DestroyingSpeed(), 1.0f);
        // Durability holds over these steps because the fixture sets _noDegradeHealth on the
        // essential.
        f.Steps(100);
        EXPECT_FLOAT_EQ(essential.Durability(), durability) << "no wear";
    }
}

TEST(EssentialTest, ZapsTheClosestMobOneCoolDownAfterStartingAndResetsItsTimerWithoutOne)
{
    EssentialFixture f;
    // Four steps of 0.125 s make up the cool-down of 0.5 s. Both are exact in binary, so the
    // countdown gathers no rounding error that could move a zap to the next step.
    PhysicsStep step(0.125f);
    auto& essential = f.Essential({0, 0.5f, 0}, 100.0f, 0.5f);
    GameObject& holder = f.rt.Scene().CreateObject("Templates");
    // The prefab hangs under an inactive parent, so it serves as a source for copies and is not
    // itself live in the scene.
    holder.SetActive(false);
    GameObject& linePrefab = f.rt.Scene().CreateObject("Line", &holder.GetTransform());
    linePrefab.AddComponent<LineRenderer>();
    GameObject& end = f.rt.Scene().CreateObject("End", &linePrefab.GetTransform());
    SetField(*linePrefab.AddComponent<TeslaLine>(), "_secondPoint", &end.GetTransform());
    SetField(essential, "_teslaLinePrefab", linePrefab.GetComponent<TeslaLine>());
    f.Wake(essential);
    f.Steps(4);
    EXPECT_FLOAT_EQ(essential.Timer(), 0.5f) << "ran out with no mob: set back to the cool-down";
    // Both mobs are put inside the attack range of 2, about 1.12 and 1.58 from the essential, so
    // the far one's untouched health shows a choice by distance and not by reach.
    MobHealthHandler& near = f.Mob({1, 1, 0});
    MobHealthHandler& far = f.Mob({1.5f, 1, 0});
    std::vector<int> zaps;
    for (int s = 1; s <= 8; ++s) {
        // Comparing health around each single step gives the number of the step in which a zap
        // landed.
        const float before = near.GetComponent<MobBase>()->Health();
        f.Steps(1);
        if (near.GetComponent<MobBase>()->Health() < before) zaps.push_back(s);
    }
    // Eight steps are 1 s, or two cool-downs. Had the timer been left at zero while no mob was
    // there, the first zap would have come at step 1 instead of 4.
    EXPECT_EQ(zaps, (std::vector<int>{4, 8}));
    EXPECT_FLOAT_EQ(far.GetComponent<MobBase>()->Health(), 100.0f);
}

TEST(EssentialTest, CrushesATowerItReachesButNotItselfOrAMob)
{
    EssentialFixture f;
    auto& essential = f.Wake(f.Essential({0, 0.5f, 0}));
    // At x = 3 the tower is out of reach at first, since the crushing volume ends at 0.45. The mob
    // below is put 0.2 from the centre, within that half width, so the first five steps already
    // test that it is spared.
    auto& tower = f.Wake(f.Tower<DummyTower>({3, 1, 0}));
    int crushed = 0, lost = 0;
    tower.OnObjectDestroyed.Add([&](WorldObject*, GroundObject*) { ++crushed; });
    essential.OnObjectDestroyed.Add([&](WorldObject*, GroundObject*) { ++lost; });
    MobHealthHandler& mob = f.Mob({0.2f, 1, 0});
    f.Steps(5);
    EXPECT_EQ(crushed, 0);
    // The volume now ends at 2.2 + 0.45 = 2.65, far enough to meet the tower centred on 3.
    essential.GetTransform().SetPosition({2.2f, 0.5f, 0});
    f.Steps(1);
    EXPECT_EQ(crushed, 1) << "silently destroyed, so its owner hears of it";
    EXPECT_NEAR(tower.Durability(), 100.0f, 0.1f) << "not by a hit";
    EXPECT_EQ(lost, 0);
    EXPECT_FALSE(mob.GetGameObject().IsDestroyRequested());
}

TEST(EssentialTest, PushesThePlayerToAFreePointBesideItUnlessAllAreBlocked)
{
    EssentialFixture f;
    auto& essential = f.Wake(f.Essential({5, 0.5f, 5}));
    GameObject& player = f.Player({5.1f, 0.7f, 5});
    // A moving player makes the speed check at the end of this part count: the push must also stop
    // the body, not just shift it.
    player.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    f.Block({5, 0.6f, 6}); // forward taken
    // A frame passes before the state is switched, so that the new player's components have had
    // their chance to start.
    f.rt.Frames(1);
    auto* machine = player.GetComponent<CharacterStateMachine>();
    machine->SwitchState<PlacingState>(); // frozen while placing a tower: the push lets it go
    f.Steps(2);
    EXPECT_NE(dynamic_cast<IdleState*>(machine->CurrentState()), nullptr);
    const Vec3 at = player.GetTransform().Position();
    // The candidates lie one unit from the essential on each side, 0.1 above its position. The
    // block holds (5, 0.6, 6), and the pick among the other three is random, so a player on one of
    // them passes.
    const std::array<Vec3, 3> free = {Vec3{6, 0.6f, 5}, Vec3{5, 0.6f, 4}, Vec3{4, 0.6f, 5}};
    bool onFree = false;
    for (const Vec3& p : free) onFree = onFree || Vec3::Distance(at, p) < 0.05f;
    EXPECT_TRUE(onFree) << at.x << " " << at.y << " " << at.z;
    EXPECT_LT(player.GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.5f);

    // Kinematic from here, so the blocks around it do not shove it either.
    player.GetComponent<Rigidbody>()->SetKinematic(true);
    // With these three blocks and the first one, the four points are taken and the push has
    // nowhere to go.
    for (const Vec3& p : free) f.Block(p);
    player.GetTransform().SetPosition({5.1f, 0.7f, 5});
    f.Steps(3);
    EXPECT_LT(Vec3::Distance(player.GetTransform().Position(), {5.1f, 0.7f, 5}), 0.05f) << "boxed in: stays";
    // No level is saved here, so 100 was tripled to 300 at the start; the full value shows that
    // touching the player costs the essential nothing.
    EXPECT_EQ(essential.Durability(), 300.0f);
}

TEST(EssentialTest, EachOfFourFreePointsIsChosenAboutAQuarterOfTheTime)
{
    EssentialFixture f;
    auto& essential = f.Wake(f.Essential({0, 0.5f, 0}));
    // The player waits far away during the step, so no push happens before the seed is set and the
    // counting starts.
    GameObject& player = f.Player({20, 0.7f, 20});
    f.Steps(1);
    Random::Global().Seed(11);
    std::array<int, 4> picks{};
    const std::array<Vec3, 4> candidates = {Vec3{0, 0.6f, 1}, Vec3{1, 0.6f, 0}, Vec3{0, 0.6f, -1}, Vec3{-1, 0.6f, 0}};
    for (int i = 0; i < 800; ++i) {
        player.GetTransform().SetPosition({0.1f, 0.7f, 0});
        // Called directly and without a physics step, so one round is exactly one pick.
        essential.OnTriggerStay(*player.GetComponent<CapsuleCollider>());
        for (size_t k = 0; k < candidates.size(); ++k)
            picks[k] += Vec3::Distance(player.GetTransform().Position(), candidates[k]) < 0.01f ? 1 : 0;
    }
    // 800 picks over four points give 200 each. The margin of 50 is about four standard deviations
    // (each near 12), so an even choice passes easily and a missing point fails.
    for (int n : picks) EXPECT_NEAR(n, 200, 50);
    // The points are far more than 0.01 apart, so a round adds at most one; a sum of 800 means no
    // round left the player elsewhere.
    EXPECT_EQ(picks[0] + picks[1] + picks[2] + picks[3], 800);
}

TEST(EssentialTest, RouteRunsLegByLegWithPausesAndHidesItsLineAtTheEnd)
{
    EssentialFixture f;
    auto& essential = f.Wake(f.Essential({9, 0.5f, 9}));
    EssentialController& route = f.Route(essential, {{0, 0.5f, 0}, {2, 0.5f, 0}, {2, 0.5f, 2}}, 2.0f, 0.5f, 1.0f);
    f.rt.Frames(1);
    EXPECT_EQ(route.GetTransform().ChildCount(), 0u) << "points detached";
    EXPECT_EQ(essential.GetTransform().Position(), Vec3(0, 0.5f, 0)) << "on the first point";
    auto* line = route.GetComponent<EssentialController>();
    ASSERT_NE(line, nullptr);
    std::vector<LineRenderer*> renderers;
    FindObjectsOfType(renderers);
    ASSERT_EQ(renderers.size(), 1u);
    LineRenderer& guide = *renderers[0];
    EXPECT_EQ(guide.GetTransform().Parent(), nullptr) << "the guide line is detached";
    EXPECT_EQ(guide.Positions[0], Vec3(0, 0, 0)) << "relative to the line's own position";
    EXPECT_EQ(guide.Positions[1], Vec3(2, 0, 0));
    EXPECT_EQ(guide.GetTransform().GetChild(0)->Position(), Vec3(2, 0.5f, 0)) << "the marker on the next point";

    // From here the route takes 0.5 s of delay, a leg of 2 units at speed 2 (1 s), a pause of 1 s,
    // another leg and a last pause. It stands on point 1 from 1.5 to 2.5 s, on point 2 from 3.5 s,
    // and is done at 4.5 s. The checks fall at 24, 96, 126 and 276 frames, or 0.4, 1.6, 2.1 and
    // 4.6 s.
    route.StartMoving();
    f.rt.Frames(24); // 0.4 s of the start delay
    EXPECT_EQ(essential.GetTransform().Position(), Vec3(0, 0.5f, 0));
    f.rt.Frames(72); // 1.2 s more: 0.1 s of pause plus a one-second leg and more
    EXPECT_EQ(essential.GetTransform().Position(), Vec3(2, 0.5f, 0));
    // The index already names the next target while the essential still pauses on point 1.
    EXPECT_EQ(route.CurrentIndex(), 2);
    f.rt.Frames(30); // still pausing at point 1
    EXPECT_EQ(essential.GetTransform().Position(), Vec3(2, 0.5f, 0));
    f.rt.Frames(150);
    EXPECT_EQ(essential.GetTransform().Position(), Vec3(2, 0.5f, 2));
    EXPECT_FALSE(guide.GetGameObject().ActiveSelf()) << "hidden after the last pause";
    EXPECT_EQ(f.moveEnds, 0) << "a route that ends by itself does not announce it";
}

TEST(EssentialTest, ForceCompleteDuringAPauseStopsTheRouteWhereItIs)
{
    EssentialFixture f;
    auto& essential = f.Wake(f.Essential({9, 0.5f, 9}));
    EssentialController& route = f.Route(essential, {{0, 0.5f, 0}, {2, 0.5f, 0}, {2, 0.5f, 2}}, 4.0f, 0.0f, 1.0f);
    f.rt.Frames(1);
    route.StartMoving();
    f.rt.Frames(60); // half a second on the way, then pausing at point 1
    // The moment matters: point 1 is reached at 0.5 s and left at 1.5 s, so 1 s lies in the pause.
    // Were the essential elsewhere, the checks below would test another case.
    ASSERT_EQ(essential.GetTransform().Position(), Vec3(2, 0.5f, 0));
    route.ForceComplete();
    EXPECT_EQ(f.moveEnds, 1);
    EXPECT_FALSE(essential.Trigger()->Enabled());
    // Four seconds, well beyond the 0.5 s of pause and the 0.5 s leg that were left.
    f.rt.Frames(240);
    EXPECT_EQ(essential.GetTransform().Position(), Vec3(2, 0.5f, 0)) << "the pending leg never starts";
    std::vector<LineRenderer*> lines;
    FindObjectsOfType(lines);
    EXPECT_TRUE(lines.empty()) << "the guide line is hidden";
}

TEST(EssentialTest, HitsFillThePointerWithTheDurabilityLeftAndFlashTheWarning)
{
    EssentialFixture f;
    // Level 1 is past the first level, so the durability stays 80 and is not tripled; the fill
    // values below are shares of 80.
    Progress::SetCurrentLevel(1);
    GameObject& widget = f.rt.Scene().CreateObject("Widget");
    widget.SetActive(false);
    auto* fill = widget.AddComponent<Image>();
    SetField(*widget.AddComponent<PointerUI>(), "RadialFill", fill);
    GameObject& overlay = f.rt.Scene().CreateObject("Overlay");
    auto& pointers = *overlay.AddComponent<PointerSystem>();
    SetField(pointers, "portalPointerPrefab", &widget);
    SetField(pointers, "arrowsParent", &overlay.GetTransform());
    auto& essential = f.Essential({0, 0.5f, 0}, 80.0f);
    GameObject& warning = f.rt.Scene().CreateObject("Warning", &essential.GetTransform());
    warning.SetActive(false);
    auto& health = *essential.GetComponent<EssentialHealthHandler>();
    SetField(health, "_attentionObject", &warning);
    // Woken after the pointer system and the warning are set up, so both are there when the
    // essential's components start.
    f.Wake(essential);
    f.Steps(1);
    ASSERT_EQ(pointers.Pointers().size(), 1u);
    PointerUI* ui = pointers.WidgetOf(essential.GetComponent<Pointer>());
    ASSERT_NE(ui, nullptr);
    EXPECT_FLOAT_EQ(health.StockHealth(), 80.0f);

    health.DoDamage(40.0f, false);
    EXPECT_FLOAT_EQ(ui->RadialFill->FillAmount, 0.5f);
    EXPECT_TRUE(warning.ActiveSelf());
    // The warning lasts one second. The second hit comes after 50 frames, and 50 more make 100
    // since the first hit but 50 since the second, so it still shows; 15 further frames make 65,
    // past the second.
    f.rt.Frames(50);
    health.DoDamage(10.0f, false); // restarts the second
    f.rt.Frames(50);
    EXPECT_TRUE(warning.ActiveSelf());
    f.rt.Frames(15);
    EXPECT_FALSE(warning.ActiveSelf());
    // 80 - 40 - 10 leaves 30, and 30 / 80 = 0.375. The last hit of 30 brings it to exactly zero,
    // which already counts as destroyed.
    EXPECT_FLOAT_EQ(ui->RadialFill->FillAmount, 0.375f);

    health.DoDamage(30.0f, false);
    EXPECT_TRUE(pointers.Pointers().empty()) << "destroyed: its pointer goes";
}
