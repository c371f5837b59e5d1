/*
 * Checks how an object with durability takes damage, announces its destruction and shrinks away,
 * and how a health handler shows a bar and damage numbers. The fixture writes templates and a
 * scene to a temp directory, loads them, runs one frame and hangs a counting listener on the
 * tower. Each test then acts on that tower, or on objects it creates in the same scene, and moves
 * time on with rt.Frames at 60 frames a second. Explosions and numbers are checked through how
 * many entries their pools still have free.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/content/AssetDatabase.h"
#include "game/util/ExplosionPool.h"
#include "game/widgets/TextPool.h"
#include "game/world/TowerHealthHandler.h"
#include "game/placeable/WorldObject.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
        // The numbers in reference fields are ids within this file: _statusPanel 2 is the object
        // Panel, _healthSlider 3 the SpriteSlider on it, and Inside 4 the child whose scale shows
        // the fill. Tests rely on the pool sizes 2 and 4 and on the durabilities 10 and 5.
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
    // The 4 repeats the TextPool Count in the scene above, so the two must change together: with 3
    // free, 1 is showing.
    int ActiveTexts() const { return 4 - static_cast<int>(TextPool::instance->Available()); }

    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
    // Built from dir.Path(), so dir has to be declared before it.
    AssetDatabase assets{dir.Path()};
    WorldObject* tower = nullptr;
    int destroyed = 0;
    WorldObject* lastObject = nullptr;
    // Starts as a non-null marker that is never dereferenced, so finding nullptr later proves the
    // listener ran and was handed no cell.
    GroundObject* lastCell = reinterpret_cast<GroundObject*>(1);
};

} // namespace

TEST_F(WorldObjectTest, ExactLethalHitDestroysOnceAndLaterHitsDoNothing)
{
    // Zero and negative damage must change nothing; in particular -5 must not heal the tower to
    // 15.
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
    // The Ref turns false once the object is gone, while the raw tower pointer would dangle, so
    // nothing reads tower after the frames.
    Ref<GameObject> object(&tower->GetGameObject());
    rt.Frames(10); // scale 1 shrinks past 0.5 in about 0.125 s
    EXPECT_FALSE(object);
    // The pool began with 2, so 1 left also shows that the ignored second hit set off no
    // explosion.
    EXPECT_EQ(ExplosionPool::instance->Available(), 1u) << "one explosion where it stood";
}

TEST_F(WorldObjectTest, DestructionIsAnnouncedOnceWhicheverWayItComes)
{
    // A refund or a freed cell hangs on each announcement, so a second one would pay twice.
    enum Way { SILENT, LETHAL_HIT };
    const struct {
        const char* Name;
        Way First, Second;
    } cases[] = {{"silent twice", SILENT, SILENT},
                 {"hit after a silent destroy", SILENT, LETHAL_HIT},
                 {"silent destroy after a lethal hit", LETHAL_HIT, SILENT}};
    for (const auto& c : cases) {
        GameObject& object = rt.Scene().CreateObject(c.Name);
        auto& w = *object.AddComponent<WorldObject>();
        testing_support::SetField(w, "_durability", 10.0f);
        int announced = 0;
        w.OnObjectDestroyed.Add([&](WorldObject*, GroundObject*) { ++announced; });
        // Both calls come with no frame between them, so the second one reaches an object that is
        // already on its way out but still exists.
        for (const Way way : {c.First, c.Second}) {
            if (way == SILENT) w.SilentDestroy();
            else w.DoDamage(10.0f);
        }
        EXPECT_EQ(announced, 1) << c.Name;
        // For a silent destroy followed by a hit, this also shows that the hit of 10 took nothing
        // from an object already destroyed.
        if (c.First == SILENT) {
            EXPECT_EQ(w.Durability(), 10.0f) << c.Name << ": a silent destroy leaves durability";
        }
        Ref<GameObject> gone(&object);
        rt.Frames(10);
        EXPECT_FALSE(gone) << c.Name << ": shrunk and removed either way";
    }
}

TEST_F(WorldObjectTest, ShrinkingTakesTheDestroyingSpeed)
{
    // From scale 1 to 0.5: 0.125 s at the default speed 4, half a second at speed 1.
    const struct {
        float Speed;
        // The counts bracket the computed moment: 0.125 s is 7.5 frames, checked at 6 and 9, and
        // 0.5 s is 30 frames, checked at 28 and 32.
        int StillThere, Gone; // frames of 1/60 s
    } cases[] = {{4.0f, 6, 9}, {1.0f, 28, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Speed);
        GameObject& object = rt.Scene().CreateObject("Shrinking");
        auto& w = *object.AddComponent<WorldObject>();
        w.SetDestroyingSpeed(c.Speed);
        w.SilentDestroy();
        Ref<GameObject> ref(&object);
        rt.Frames(c.StillThere);
        // Stops the test here if the object went too early, because the next line reads its
        // transform.
        ASSERT_TRUE(ref);
        EXPECT_LT(object.GetTransform().LocalScale().x, 1.0f);
        rt.Frames(c.Gone - c.StillThere);
        EXPECT_FALSE(ref);
    }
}

TEST_F(WorldObjectTest, PanelGoesBackToItsStateAtCreationThreeSecondsAfterTheLastChange)
{
    for (const bool startsActive : {true, false}) {
        SCOPED_TRACE(startsActive);
        GameObject& object = rt.Scene().CreateObject("Handled");
        // Kept inactive while it is put together, so the handler first becomes active with its
        // panel already set and in the starting state under test.
        object.SetActive(false);
        GameObject& panel = rt.Scene().CreateObject("Panel", &object.GetTransform());
        panel.SetActive(startsActive);
        auto& handler = *object.AddComponent<HealthHandler>();
        testing_support::SetField(handler, "_statusPanel", &panel);
        object.SetActive(true);
        handler.SetHealthUI(5.0f);
        rt.Frames(120); // 2 s
        handler.SetHealthUI(4.0f); // starts the 3 seconds again
        rt.Frames(150); // 4.5 s in all
        EXPECT_TRUE(panel.ActiveSelf()) << "shown until 3 s after the last change";
        rt.Frames(40);
        // After 310 frames, about 5.17 s, the timer restarted at 2 s has run out at 5 s. Only the
        // inactive start shows the panel being hidden; the active one shows that it isn't hidden
        // by mistake.
        EXPECT_EQ(panel.ActiveSelf(), startsActive);
    }
}

TEST_F(WorldObjectTest, NaNHitIsIgnoredAndInfiniteHitDestroys)
{
    tower->DoDamage(std::nanf(""));
    EXPECT_EQ(tower->Durability(), 10.0f) << "a NaN hit would leave durability NaN and the object indestructible";
    // An ordinary lethal hit afterwards proves that the NaN left the tower destructible.
    tower->DoDamage(10.0f);
    EXPECT_EQ(destroyed, 1);

    auto& rock = *rt.Scene().FindObject("Rock")->GetComponent<WorldObject>();
    int rockGone = 0;
    rock.OnObjectDestroyed.Add([&](WorldObject*, GroundObject*) { ++rockGone; });
    rock.DoDamage(std::numeric_limits<float>::infinity());
    EXPECT_EQ(rockGone, 1);
}

TEST_F(WorldObjectTest, SmallObjectGoesInTheSameFrame)
{
    // 0.5 is the scale at which shrinking ends, so there is nothing left to shrink and one frame
    // is enough.
    tower->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    tower->DoDamage(20.0f);
    // Read before any frame runs: the explosion belongs to the hit itself, not to the end of the
    // shrinking.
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
    // Minimum takes the lower friction of the two touching surfaces, so zero here gives zero
    // whatever the other material has.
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
    // 10 - 0.9 - 2.7 = 6.4, so the fraction is taken off in full although the number shown is
    // whole. The bar below is 6.4 / 10 = 0.64.
    EXPECT_NEAR(tower->Durability(), 6.4f, 1e-5f);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_NEAR(rt.Scene().FindObject("Inside")->GetTransform().LocalScale().x, 0.64f, 1e-5f);
    // 170 frames are 2.83 s and the next 20 make 3.17 s, one check on each side of the 3 seconds.
    rt.Frames(170);
    EXPECT_TRUE(panel.ActiveSelf());
    rt.Frames(20);
    EXPECT_FALSE(panel.ActiveSelf()) << "back to its state at creation";
    std::vector<PopupText*> texts;
    rt.Scene().FindObjectsOfType<PopupText>(texts, true);
    bool sawZero = false;
    // The fraction is cut off, not rounded, otherwise 0.9 would show as 1.
    for (PopupText* t : texts) sawZero = sawZero || t->Text->Value == "0";
    EXPECT_TRUE(sawZero) << "a hit of 0.9 shows 0";
}

TEST_F(WorldObjectTest, DamageNumbersOfHugeOrNaNHitsStayInRange)
{
    auto& handler = *tower->GetComponent<TowerHealthHandler>();
    // A position away from the origin, with three different coordinates, makes the later check of
    // (2, 4, 4) tell a raised y from a mixed-up axis.
    tower->GetTransform().SetPosition({2, 3, 4});
    // A plain float-to-int cast of these is undefined; the number saturates instead.
    const struct {
        float Hit;
        const char* Shown;
    } cases[] = {{12.7f, "12"},
                 {-3.5f, "-3"},
                 {1e20f, "2147483647"},
                 {std::numeric_limits<float>::infinity(), "2147483647"},
                 {-std::numeric_limits<float>::infinity(), "-2147483648"}};
    // The first hit, 12.7, already exceeds the durability of 10 and no frame runs in this test, so
    // the later hits expect numbers from a tower that is destroyed but not yet removed.
    for (const auto& c : cases) {
        const size_t before = TextPool::instance->Available();
        handler.DoDamage(c.Hit, true);
        ASSERT_EQ(TextPool::instance->Available(), before - 1) << c.Hit;
        std::vector<PopupText*> texts;
        rt.Scene().FindObjectsOfType<PopupText>(texts);
        bool shown = false;
        for (PopupText* t : texts) {
            if (t->Text->Value != c.Shown) continue;
            shown = true;
            EXPECT_EQ(t->GetTransform().Position(), Vec3(2, 4, 4)) << "one unit above the receiver";
        }
        EXPECT_TRUE(shown) << c.Hit << " shows " << c.Shown;
        // Hands the texts back so that the next case finds only its own, and so that five cases
        // fit in a pool of 4.
        for (PopupText* t : texts) TextPool::instance->Push(t);
    }
    const size_t before = TextPool::instance->Available();
    handler.DoDamage(std::nanf(""), true);
    EXPECT_EQ(TextPool::instance->Available(), before) << "a NaN hit shows no number";
}
