/*
 * Breaks the shipped pot 400 times under known random seeds and checks how often it leaves a coin,
 * a gem or a health bonus. One scene serves all the breaks, so BreakOne has to clean up after
 * itself: it places a pot, seeds the generator, fakes the player's touch, names the bonus it finds
 * and removes it. The test then tallies the returned names against the expected shares.
 */
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/util/MovementSystem.h"
#include "game/world/CoinBonus.h"
#include "game/world/GemBonus.h"
#include "game/world/HealthBonus.h"
#include "game/world/PotObject.h"
#include "tests/support/GameTestRuntime.h"
#include "tests/support/GridFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::GridFixture;

namespace {

// The shipped pot on an open field, broken by the player's touch again and again.
class PotBonusTest : public ::testing::Test {
protected:
    PotBonusTest()
    {
        Scene& scene = rt.Scene();
        testing_support::MakeGameConfig(scene, rt.Dir(), 1.0f);
        scene.CreateObject("Systems").AddComponent<MovementSystem>();
        Instantiate(rt.Runtime().Assets().LoadTemplate("templates/Pools.json"));
        grid = std::make_unique<GridFixture>(scene, std::vector<std::string>{".....", ".....", ".....", ".....", "....."});
    }

    // Breaks a fresh pot after seeding the game's random numbers; the kind of bonus it left.
    std::string BreakOne(uint64_t seed)
    {
        GameObject& pot = Instantiate(rt.Runtime().Assets().LoadTemplate("templates/pots/Pot.json"),
                                      GridFixture::Centre(grid->At(2, 2)) + Vec3{0.0f, 0.6f, 0.0f}, Quat::Identity());
        rt.Frames(1);
        // Seeded after the pot's first frame, so numbers drawn while it starts cannot shift the
        // draw of its bonus.
        Random::Global().Seed(seed);
        GameObject& body = rt.Scene().CreateObject("Body");
        body.SetTag("Player");
        Collision contact;
        contact.OtherCollider = body.AddComponent<SphereCollider>();
        pot.GetComponent<PotObject>()->OnCollisionEnter(contact);
        rt.Frames(5);
        Destroy(body);
        std::vector<BonusObject*> bonuses;
        FindObjectsOfType(bonuses);
        if (bonuses.size() != 1) return "not one bonus";
        const std::string kind = dynamic_cast<CoinBonus*>(bonuses[0])   ? "coin"
                                 : dynamic_cast<GemBonus*>(bonuses[0])  ? "gem"
                                 : dynamic_cast<HealthBonus*>(bonuses[0]) ? "health"
                                                                          : "other";
        // The next call counts the bonuses of the whole scene, so a leftover here would make it
        // return "not one bonus".
        Destroy(bonuses[0]->GetGameObject());
        rt.Frames(1);
        return kind;
    }

    // Declared before the grid so that it is destroyed after it: the grid is built on this
    // runtime's scene.
    testing_support::GameTestRuntime rt;
    std::unique_ptr<GridFixture> grid;
};

} // namespace

TEST_F(PotBonusTest, TheBonusIsDrawnOverEveryTemplateOfThePot)
{
    // The pot lists the coin twice, the gem and the health once: halves and quarters.
    constexpr int BREAKS = 400;
    std::map<std::string, int> drops;
    for (uint64_t seed = 1; seed <= BREAKS; ++seed) ++drops[BreakOne(seed)];
    const std::map<std::string, double> shares = {{"coin", 0.5}, {"gem", 0.25}, {"health", 0.25}};
    for (const auto& [kind, share] : shares) {
        SCOPED_TRACE(kind);
        EXPECT_GT(drops[kind], 0) << "every template comes";
        // The tolerance is 40 breaks: 160 to 240 coins, and 60 to 140 each of gems and health.
        EXPECT_NEAR(drops[kind], share * BREAKS, 0.1 * BREAKS);
    }
    int total = 0;
    for (const auto& [kind, n] : drops) total += n;
    // The total also takes in "other" and "not one bonus", so a single such result makes the two
    // sides differ.
    EXPECT_EQ(total, drops["coin"] + drops["gem"] + drops["health"]) << "nothing else drops, and one each time";
}
