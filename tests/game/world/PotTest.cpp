#include "engine/core/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/content/AssetDatabase.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/services/GameEvents.h"
#include "game/util/MobDeathsPool.h"
#include "game/util/MovementSystem.h"
#include "game/world/BonusObject.h"
#include "game/world/PotHealthHandler.h"
#include "game/world/PotObject.h"
#include "tests/support/GameTestRuntime.h"
#include "tests/support/GridFixture.h"
#include "tests/support/ScriptedLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::GridFixture;

namespace {

constexpr float POT_ABOVE_CELL = 0.6f; // a pot's origin above its cell's centre, as the map loader puts it

// The spot of ring angle `degrees` around a pot at `pot`: radius 1, 0.1 up, angles from the
// world forward axis towards the right.
Vec3 Spot(const Vec3& pot, float degrees)
{
    const float a = degrees * DEG2RAD;
    return pot + Vec3{std::sin(a), 0.1f, std::cos(a)};
}

void ExpectNear(const Vec3& actual, const Vec3& expected)
{
    EXPECT_LT(Vec3::Distance(actual, expected), 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
}

// The game's pot template on cells of a field drawn as GridFixture draws it, with the
// movement system and the effect pools of a level.
class PotTest : public ::testing::Test {
protected:
    void Field(const std::vector<std::string>& rows)
    {
        Scene& scene = rt.Scene();
        testing_support::MakeGameConfig(scene, rt.Dir(), 1.0f);
        scene.CreateObject("Systems").AddComponent<MovementSystem>();
        Instantiate(rt.Runtime().Assets().LoadTemplate("templates/Pools.json"));
        grid = std::make_unique<GridFixture>(scene, rows);
    }
    PotObject& PotAt(int c, int r)
    {
        GameObject& pot = Instantiate(rt.Runtime().Assets().LoadTemplate("templates/pots/Pot.json"),
                                      GridFixture::Centre(grid->At(c, r)) + Vec3{0.0f, POT_ABOVE_CELL, 0.0f},
                                      Quat::Identity());
        return *pot.GetComponent<PotObject>();
    }
    // A unit box on the tower layer standing on a cell, as a placed tower does.
    GameObject& TowerAt(int c, int r)
    {
        GameObject& tower = rt.Scene().CreateObject("Tower");
        tower.SetLayer(Layers::NameToLayer("Tower"));
        tower.GetTransform().SetPosition(GridFixture::Centre(grid->At(c, r)) + Vec3{0.0f, 0.5f, 0.0f});
        tower.AddComponent<BoxCollider>();
        return tower;
    }
    static void Hit(PotObject& pot, float amount = 5.0f) { pot.GetComponent<PotHealthHandler>()->DoDamage(amount, true); }
    void Touch(PotObject& pot, const std::string& tag)
    {
        GameObject& body = rt.Scene().CreateObject("Body");
        body.SetTag(tag);
        Collision contact;
        contact.OtherCollider = body.AddComponent<SphereCollider>();
        pot.OnCollisionEnter(contact);
    }
    std::vector<BonusObject*> Bonuses() const
    {
        std::vector<BonusObject*> found;
        FindObjectsOfType(found);
        return found;
    }
    // Puffs of the mob deaths pool out and playing: its elements that are switched on.
    static size_t PuffsShown()
    {
        const Transform& pool = MobDeathsPool::instance->GetTransform();
        size_t shown = 0;
        for (size_t i = 0; i < pool.ChildCount(); ++i) shown += pool.GetChild(i)->GetGameObject().ActiveSelf() ? 1 : 0;
        return shown;
    }

    testing_support::GameTestRuntime rt;
    std::unique_ptr<GridFixture> grid;
};

} // namespace

TEST_F(PotTest, ItsCellIsBusyFromASecondAfterItStartsUntilItBreaks)
{
    Field(testing_support::PlayerFixture::OpenField(5, 3));
    PotObject& pot = PotAt(2, 1);
    MapGroundObject& cell = *grid->At(2, 1).MapObject;
    rt.Frames(50);
    EXPECT_FALSE(cell.Busy());
    rt.Frames(15);
    EXPECT_TRUE(cell.Busy()) << "mobs path around it";
    EXPECT_FALSE(grid->At(1, 1).MapObject->Busy());

    // Broken, the cell is free ground again, even where the grid had made it a blocked box.
    grid->At(2, 1).Trigger->SetTrigger(false);
    cell.GetGameObject().SetLayer(8);
    Hit(pot);
    Hit(pot);
    EXPECT_FALSE(cell.Busy());
    EXPECT_TRUE(grid->At(2, 1).Trigger->IsTrigger());
    EXPECT_EQ(cell.GetGameObject().Layer(), 9) << "a free cell again";
    Ref<GameObject> object(&pot.GetGameObject());
    rt.Frames(5);
    EXPECT_FALSE(object) << "shrunk away";
    EXPECT_EQ(Bonuses().size(), 1u);
    EXPECT_EQ(PuffsShown(), 1u);
}

TEST_F(PotTest, APotBrokenInItsFirstSecondLeavesItsCellFree)
{
    // Broken a frame apart around the end of the first second, some still shrinking when
    // it ends: none may take its cell back.
    Field(testing_support::PlayerFixture::OpenField(17, 3));
    std::vector<PotObject*> pots;
    for (int i = 0; i < 8; ++i) pots.push_back(&PotAt(1 + 2 * i, 1));
    rt.Frames(54);
    for (PotObject* pot : pots) {
        Touch(*pot, "Player");
        rt.Frames(1);
    }
    rt.Frames(60);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(grid->At(1 + 2 * i, 1).MapObject->Busy()) << "pot " << i;
}

TEST_F(PotTest, AnyHitCountsOneTheSecondBreaksItAndLaterHitsDoNothing)
{
    Field(testing_support::PlayerFixture::OpenField(9, 3));
    const float amounts[] = {5.0f, 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()};
    std::vector<PotObject*> pots;
    for (int i = 0; i < 4; ++i) pots.push_back(&PotAt(1 + 2 * i, 1));
    rt.Frames(1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(amounts[i]);
        PotObject& pot = *pots[static_cast<size_t>(i)];
        Hit(pot, amounts[i]);
        EXPECT_FALSE(pot.IsDestroyed()) << "one hit leaves it standing";
        EXPECT_EQ(pot.GetTransform().LocalScale(), Vec3::One());
        Hit(pot, amounts[i]);
        EXPECT_TRUE(pot.IsDestroyed());
        Hit(pot, amounts[i]); // while it shrinks
    }
    rt.Frames(5);
    EXPECT_EQ(Bonuses().size(), 4u) << "one bonus a pot";
    EXPECT_EQ(PuffsShown(), 4u);
}

TEST_F(PotTest, ThePlayersTouchBreaksItAtOnceOtherBodiesDoNot)
{
    Field(testing_support::PlayerFixture::OpenField(5, 3));
    PotObject& pot = PotAt(2, 1);
    rt.Frames(1);
    Touch(pot, "Mob");
    Touch(pot, "Untagged");
    EXPECT_FALSE(pot.IsDestroyed());
    Touch(pot, "Player");
    EXPECT_TRUE(pot.IsDestroyed());
}

TEST_F(PotTest, WithEveryDropSpotBlockedHitsAndTouchesDoNothingUntilOneClears)
{
    Field(testing_support::PlayerFixture::OpenField(5, 5));
    Ref<PotObject> pot(&PotAt(2, 2));
    const Vec3 at = pot->GetTransform().Position();
    std::vector<Ref<GameObject>> towers;
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            if (dc != 0 || dr != 0) towers.emplace_back(&TowerAt(2 + dc, 2 + dr));
        }
    }
    rt.Frames(65);
    PotObject::Spots spots{};
    EXPECT_EQ(pot->FindFreeSpots(spots), 0);
    Hit(*pot);
    Hit(*pot);
    Touch(*pot, "Player");
    Hit(*pot);
    rt.Frames(5);
    ASSERT_TRUE(pot) << "it stays whole";
    EXPECT_FALSE(pot->IsDestroyed());
    EXPECT_EQ(pot->GetTransform().LocalScale(), Vec3::One());
    EXPECT_TRUE(grid->At(2, 2).MapObject->Busy()) << "it keeps its cell";
    EXPECT_TRUE(Bonuses().empty());

    // The tower on its left goes: the one spot that clears is the one on the left.
    Destroy(*towers[1]);
    rt.Frames(1);
    Hit(*pot);
    EXPECT_TRUE(pot->IsDestroyed()) << "the next hit breaks it";
    rt.Frames(5);
    const std::vector<BonusObject*> bonuses = Bonuses();
    ASSERT_EQ(bonuses.size(), 1u);
    ExpectNear(bonuses[0]->GetTransform().Position(), Spot(at, 280.0f) - Vec3{0.0f, 0.5f, 0.0f});
}

TEST_F(PotTest, FreeSpotsGoRoundTheRingAndTheBonusDropsOnOneOfThem)
{
    // Obstacles along the column to the pot's right block the four spots on that side.
    Field({
        ".....",
        "...#.",
        "...#.",
        "...#.",
        ".....",
    });
    PotObject& pot = PotAt(2, 2);
    rt.Frames(1);
    const Vec3 at = pot.GetTransform().Position();
    PotObject::Spots spots{};
    ASSERT_EQ(pot.FindFreeSpots(spots), 5);
    const float angles[] = {0.0f, 200.0f, 240.0f, 280.0f, 320.0f};
    for (int i = 0; i < 5; ++i) ExpectNear(spots[static_cast<size_t>(i)], Spot(at, angles[i]));

    Touch(pot, "Player");
    rt.Frames(5);
    const std::vector<BonusObject*> bonuses = Bonuses();
    ASSERT_EQ(bonuses.size(), 1u);
    const Vec3 dropped = bonuses[0]->GetTransform().Position() + Vec3{0.0f, 0.5f, 0.0f};
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 5; ++i) nearest = std::min(nearest, Vec3::Distance(dropped, spots[static_cast<size_t>(i)]));
    EXPECT_LT(nearest, 1e-4f) << "0.5 below a free spot";
}

// The player of the game's template walks up a corridor into a pot whose only free drop spot
// is on the far side, breaks it by walking into it, walks on and picks up the gem it left.
TEST(ScriptedPotTest, ThePlayerWalksIntoAPotAndCollectsItsBonus)
{
    testing_support::ScriptedLevel level({
        "........",
        "..#.#...",
        "..#.#...",
        "..#.#...",
        "........",
    });
    const auto eventsFile = level.rt.Dir().Path() / "events.jsonl";
    GameEvents::Open(eventsFile);
    AssetDatabase& assets = level.rt.Runtime().Assets();
    GameObject& potObject = Instantiate(assets.LoadTemplate("templates/pots/Pot.json"),
                                        GridFixture::Centre(level.grid->At(3, 2)) + Vec3{0.0f, POT_ABOVE_CELL, 0.0f},
                                        Quat::Identity());
    potObject.GetComponent<PotObject>()->SetBonuses(
        {Ref<BonusObject>(assets.LoadTemplate("templates/pickups/Gem.json").GetComponent<BonusObject>())});
    Ref<GameObject> pot(&potObject);
    level.playerObject->GetTransform().SetPosition(GridFixture::Centre(level.grid->At(3, 4)));
    level.rt.Frames(1); // the carried tower brings its gems
    const int32_t gems = level.inventory->Gems();
    engine::Runtime::Instance().Vibration().ClearPulses();

    level.Play(R"({"frame": 70, "joystick": [0, 1]}, {"frame": 110, "joystick": null})", 150);
    EXPECT_FALSE(pot) << "broken by the touch";
    std::vector<BonusObject*> left;
    FindObjectsOfType(left);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(level.inventory->Gems(), gems + 1);
    EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses(), std::vector<int64_t>{50}) << "the pick-up's pulse";

    ASSERT_TRUE(GameEvents::Close());
    std::ifstream in(eventsFile);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(R"("event":"pot_broken","bonus":"Gem")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("event":"bonus_collected","bonus":"Gem")"), std::string::npos) << text;
}

// Standing still two cells from a pot, the player's boomerang breaks it with its second hit:
// the throw's aim line meets the pot's collider.
TEST(ScriptedPotTest, ThePlayersBoomerangBreaksAPotOnTheSecondHit)
{
    testing_support::ScriptedLevel level(testing_support::PlayerFixture::OpenField(8, 5));
    level.rt.Dir().Write("assets/data/Attack.json",
                         R"({"type": "GameProperties", "fields": {"_playerAttackRange": 3.5, "_playerAttackDamage": 5}})");
    AssetDatabase props(level.rt.Dir().Path() / "assets");
    GameConfig::instance->SetProperties(props.Load<GameProperties>("data/Attack.json"));
    AssetDatabase& assets = level.rt.Runtime().Assets();
    GameObject& potObject = Instantiate(assets.LoadTemplate("templates/pots/Pot.json"),
                                        GridFixture::Centre(level.grid->At(3, 2)) + Vec3{0.0f, POT_ABOVE_CELL, 0.0f},
                                        Quat::Identity());
    auto& health = *potObject.GetComponent<PotHealthHandler>();
    Ref<GameObject> pot(&potObject);
    level.playerObject->GetTransform().SetPosition(GridFixture::Centre(level.grid->At(1, 2)));

    int frames = 0;
    while (pot && health.HitsLeft() == PotHealthHandler::HITS && frames < 180) {
        level.rt.Frames(1);
        ++frames;
    }
    ASSERT_EQ(health.HitsLeft(), 1) << "the first throw hit it";
    EXPECT_FALSE(potObject.GetComponent<PotObject>()->IsDestroyed());
    level.rt.Frames(180);
    EXPECT_FALSE(pot) << "the second throw broke it";
    std::vector<BonusObject*> bonuses;
    FindObjectsOfType(bonuses);
    EXPECT_EQ(bonuses.size(), 1u);
}
