#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/reflect/AssetDatabase.h"
#include "game/util/ExplosionPool.h"
#include "game/util/TextPool.h"
#include "game/world/TowerHealthHandler.h"
#include "game/world/WorldObject.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class WorldObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("templates/Boom.json", R"({"root": {"name": "Boom", "components": [{"type": "PoolParticle"}]}})");
        dir.Write("templates/Text.json", R"({"root": {"name": "Text", "id": 1, "components": [
            {"type": "WorldText"}, {"type": "PopupText", "fields": {"Text": 1}}]}})");
        dir.Write("scenes/W.json", R"({"objects": [
            {"name": "Systems", "components": [
                {"type": "ExplosionPool", "fields": {"count": 2, "prefab": "templates/Boom.json"}},
                {"type": "TextPool", "fields": {"Count": 4, "Prefab": "templates/Text.json"}}]},
            {"name": "Tower", "layer": "Default", "components": [
                {"type": "BoxCollider"},
                {"type": "WorldObject", "fields": {"_durability": 10, "_maskObject": ["Tower"]}},
                {"type": "TowerHealthHandler", "fields": {"_statusPanel": 2, "_healthSlider": 3}}],
             "children": [{"name": "Panel", "id": 2, "active": false, "components": [
                {"type": "SpriteSlider", "id": 3, "fields": {"Inside": 4}}], "children": [{"name": "Inside", "id": 4}]}]},
            {"name": "Rock", "components": [{"type": "WorldObject", "fields": {"_durability": 5}}]}
        ]})");
        assets.LoadSceneFile(rt.Scene(), "scenes/W.json");
        rt.Frames(1);
        tower = rt.Scene().FindObject("Tower")->GetComponent<WorldObject>();
        tower->OnObjectDestroyed.Add([this](WorldObject* o, GroundObject* g) {
            ++destroyed;
            lastObject = o;
            lastCell = g;
        });
    }
    int ActiveTexts() const { return 4 - static_cast<int>(TextPool::instance->Available()); }

    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
    AssetDatabase assets{dir.Path()};
    WorldObject* tower = nullptr;
    int destroyed = 0;
    WorldObject* lastObject = nullptr;
    GroundObject* lastCell = reinterpret_cast<GroundObject*>(1);
};

} // namespace

TEST_F(WorldObjectTest, ExactLethalHitDestroysOnceAndLaterHitsDoNothing)
{
    tower->DoDamage(0.0f);
    tower->DoDamage(-5.0f);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(tower->Durability(), 10.0f);
    tower->DoDamage(10.0f);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(lastObject, tower);
    EXPECT_EQ(lastCell, nullptr) << "objects authored into a layout stand on no cell";
    tower->DoDamage(10.0f);
    EXPECT_EQ(destroyed, 1);
    Ref<GameObject> object(&tower->GetGameObject());
    rt.Frames(10); // scale 1 shrinks past 0.5 in about 0.125 s
    EXPECT_FALSE(object);
    EXPECT_EQ(ExplosionPool::instance->Available(), 1u) << "one explosion where it stood";
}

TEST_F(WorldObjectTest, SilentDestroyAnnouncesEveryTimeAndKeepsDurability)
{
    tower->SilentDestroy();
    tower->SilentDestroy();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(tower->Durability(), 10.0f);
}

TEST_F(WorldObjectTest, SmallObjectGoesInTheSameFrame)
{
    tower->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    tower->DoDamage(20.0f);
    EXPECT_EQ(ExplosionPool::instance->Available(), 1u);
    Ref<GameObject> object(&tower->GetGameObject());
    rt.Frames(1);
    EXPECT_FALSE(object);
}

TEST_F(WorldObjectTest, InitLayerTakesTheMaskLayerAndAFrictionlessMaterial)
{
    tower->InitLayer();
    EXPECT_EQ(tower->GetGameObject().Layer(), Layers::NameToLayer("Tower"));
    const auto& material = tower->GetComponent<Collider>()->Material();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->DynamicFriction, 0.0f);
    EXPECT_EQ(material->StaticFriction, 0.0f);
    EXPECT_EQ(material->FrictionCombineMode, FrictionCombine::Minimum);
}

TEST_F(WorldObjectTest, HealthHandlerShowsWholeDamageNumbersAndTheBarForThreeSeconds)
{
    auto& handler = *tower->GetComponent<TowerHealthHandler>();
    GameObject& panel = *rt.Scene().FindObject("Panel");
    handler.DoDamage(0.9f, true);
    EXPECT_EQ(ActiveTexts(), 1);
    handler.DoDamage(2.7f, false);
    EXPECT_EQ(ActiveTexts(), 1) << "no number without showText";
    EXPECT_NEAR(tower->Durability(), 6.4f, 1e-5f);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_NEAR(rt.Scene().FindObject("Inside")->GetTransform().LocalScale().x, 0.64f, 1e-5f);
    rt.Frames(170);
    EXPECT_TRUE(panel.ActiveSelf());
    rt.Frames(20);
    EXPECT_FALSE(panel.ActiveSelf()) << "back to its state at creation";
    std::vector<PopupText*> texts;
    rt.Scene().FindObjectsOfType<PopupText>(texts, true);
    bool sawZero = false;
    for (PopupText* t : texts) sawZero = sawZero || t->Text->Value == "0";
    EXPECT_TRUE(sawZero) << "a hit of 0.9 shows 0";
}
