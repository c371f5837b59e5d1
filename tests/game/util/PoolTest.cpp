/*
 * Checks the pools that hand out effects and popup texts: they give out a fixed number of
 * elements, then null, and do not hand one out twice. Switching an element's object off is what
 * returns it, whether the effect ends, the test does it or Push is called; the deaths pool differs
 * and does not take its elements back. The fixture writes the templates and a scene with the three
 * pools, and the tests reach them through their static instances.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/render/ParticleEmitter.h"
#include "game/util/DeathsPool.h"
#include "game/util/PunchPool.h"
#include "game/widgets/TextPool.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;
using namespace game;

namespace {

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("templates/Spark.json", R"({"root": {"name": "Spark", "components": [
            {"type": "PoolParticle"},
            {"type": "ParticleEmitter", "fields": {"duration": 0.1, "startLifetime": 0.1, "burst": 3}}]}})");
        // PopupText's Text field names the root object by its id, and the reference resolves to
        // the WorldText on that object.
        dir.Write("templates/Text.json", R"({"root": {"name": "Text", "components": [
            {"type": "WorldText"}, {"type": "PopupText", "fields": {"Text": 1}}], "id": 1}})");
        dir.Write("scenes/Pools.json", R"({"objects": [
            {"name": "Punch", "components": [{"type": "PunchPool", "fields": {"count": 3, "prefab": "templates/Spark.json"}}]},
            {"name": "Deaths", "components": [{"type": "DeathsPool", "fields": {"count": 2, "prefab": "templates/Spark.json"}}]},
            {"name": "Texts", "components": [{"type": "TextPool", "fields": {"Count": 2, "Prefab": "templates/Text.json"}}]}
        ]})");
        assets.LoadSceneFile(rt.Scene(), "scenes/Pools.json");
        rt.Frames(1); // pools fill before their first frame
    }
    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
    AssetDatabase assets{dir.Path()};
};

} // namespace

TEST_F(PoolTest, GivesOutItsElementsThenNoneAndNeverGrows)
{
    PunchPool& pool = *PunchPool::instance;
    EXPECT_EQ(pool.Available(), 3u);
    PoolParticle* a = pool.Pop();
    PoolParticle* b = pool.Pop();
    PoolParticle* c = pool.Pop();
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    // An empty pool answers null instead of making another element, so callers have to check what
    // they get.
    EXPECT_EQ(pool.Pop(), nullptr);
    EXPECT_EQ(pool.Available(), 0u);
}

TEST_F(PoolTest, ReturnedElementIsHandedOutFirst)
{
    PunchPool& pool = *PunchPool::instance;
    PoolParticle* a = pool.Pop();
    pool.Pop();
    a->GetGameObject().SetActive(false); // its effect ended
    // One element was never taken and one has come back. With both available, the next Pop has a
    // real choice and must prefer the returned one.
    EXPECT_EQ(pool.Available(), 2u) << "back in the pool in the same frame";
    EXPECT_EQ(pool.Pop(), a);
}

TEST_F(PoolTest, FinishedEffectSwitchesItselfOffAndReturns)
{
    PunchPool& pool = *PunchPool::instance;
    PoolParticle* spark = pool.Pop();
    ASSERT_NE(spark, nullptr);
    // Half a second is ample: the emitter runs for 0.1 s and its particles live 0.1 s.
    rt.Frames(30);
    EXPECT_FALSE(spark->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.Available(), 3u);
}

TEST_F(PoolTest, AnEffectBurstsWhereItsUserPutsItInTheFrameItIsTaken)
{
    PoolParticle* spark = PunchPool::instance->Pop();
    ASSERT_NE(spark, nullptr);
    // The position is set after Pop and before a frame runs, so the burst must wait for that
    // frame; a burst inside Pop would appear at the old place.
    spark->GetTransform().SetPosition({4.0f, 1.0f, -2.0f});
    rt.Frames(1);
    const auto& particles = spark->GetComponent<ParticleEmitter>()->Particles();
    ASSERT_EQ(particles.size(), 3u);
    for (const auto& p : particles) EXPECT_LT(Vec3::Distance(p.Position, {4.0f, 1.0f, -2.0f}), 0.1f) << "not at the pool";
}

TEST_F(PoolTest, DeathsPoolElementsDoNotReturn)
{
    DeathsPool& pool = *DeathsPool::instance;
    PoolParticle* element = pool.Pop();
    ASSERT_NE(element, nullptr);
    element->GetGameObject().SetActive(false);
    // Two elements less the one taken: switching it off does not bring the count back to 2.
    EXPECT_EQ(pool.Available(), 1u);
}

TEST_F(PoolTest, PopupTextShowsForASecondThenGoesBack)
{
    TextPool& pool = *TextPool::instance;
    PopupText* text = pool.Pop();
    ASSERT_NE(text, nullptr);
    text->Show("12", {1, 2, 3});
    EXPECT_EQ(text->Text->Value, "12");
    EXPECT_EQ(text->GetTransform().Position(), Vec3(1, 2, 3));
    // 59 frames fall just short of a second and the next two pass it.
    rt.Frames(59);
    EXPECT_TRUE(text->GetGameObject().ActiveSelf());
    rt.Frames(2);
    EXPECT_FALSE(text->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.Available(), 2u);
}

TEST_F(PoolTest, ElementReturnedByHandIsInThePoolOnce)
{
    PunchPool& pool = *PunchPool::instance;
    PoolParticle* a = pool.Pop();
    pool.Push(a); // switching it off already returns it
    pool.Push(a);
    // A second entry for the same element would make this 4 or more.
    EXPECT_EQ(pool.Available(), 3u);
    std::set<PoolParticle*> given;
    while (PoolParticle* p = pool.Pop()) EXPECT_TRUE(given.insert(p).second) << "one element handed out twice";
    EXPECT_EQ(given.size(), 3u);
}
