/*
 * Lets the autoplayer play a small scripted level for a set number of frames and checks the
 * outcome: towers placed, gems held and where the player ends up. Run feeds it one step ahead of
 * the input of each frame, so its choices reach the player as joystick moves and button taps. What
 * it reacts to is put on the field by Thing or made from templates. Frames run through rt before
 * the first Run pass without the autoplayer.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/drivers/AutoPlayer.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/world/BonusObject.h"
#include "game/world/PotObject.h"
#include "tests/support/ScriptedLevel.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// The autoplayer on a 10 x 7 field, playing from the field's left side.
class AutoPlayerTest : public ::testing::Test, protected testing_support::ScriptedLevel {
protected:
    AutoPlayerTest() : ScriptedLevel(testing_support::PlayerFixture::OpenField(10, 7)) {}

    // The autoplayer belongs to the fixture, so a second Run in the same test carries on from
    // where the first left off.
    void Run(int frames)
    {
        rt.Runtime().SetBeforeInput([this](int64_t frame) { autoplayer.Step(frame); });
        rt.Frames(frames);
    }
    // Something on a layer standing on a cell of the picture.
    GameObject& Thing(const char* layer, int c, int r)
    {
        GameObject& o = rt.Scene().CreateObject(layer);
        // Inactive while it is put together, the object comes alive with its layer, place,
        // kinematic body and trigger all set.
        o.SetActive(false);
        o.SetLayer(Layers::NameToLayer(layer));
        o.GetTransform().SetPosition(testing_support::GridFixture::Centre(grid->At(c, r)) + Vec3{0.0f, 0.5f, 0.0f});
        o.AddComponent<Rigidbody>()->SetKinematic(true);
        auto* sphere = o.AddComponent<SphereCollider>();
        sphere->SetRadius(0.3f);
        sphere->SetTrigger(true);
        o.SetActive(true);
        return o;
    }
    float HorizontalDistance(const GameObject& o) const
    {
        const Vec3 d = o.GetTransform().Position() - Position();
        return std::hypot(d.x, d.z);
    }

    AutoPlayer autoplayer{7};
};

} // namespace

TEST_F(AutoPlayerTest, ItPlacesATowerOnAFreeCellThroughTheItemButton)
{
    Run(360);
    EXPECT_EQ(autoplayer.ItemTaps(), 1);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(inventory->Gems(), 0);
    EXPECT_NE(placed[0]->Ground(), nullptr);
}

TEST_F(AutoPlayerTest, ItWalksToAGemItSees)
{
    // This stand-alone sphere has the layer of a pickup but no bonus component, so it is still
    // there to measure against once the player reaches it.
    const GameObject& gem = Thing("Pickup", 7, 5);
    Run(240);
    EXPECT_LT(HorizontalDistance(gem), 0.5f);
    EXPECT_GT(autoplayer.JoystickChanges(), 0);
}

TEST_F(AutoPlayerTest, WithLowHealthItKeepsAwayFromMobs)
{
    rt.Frames(1);
    playerObject->GetComponent<PlayerHealthHandler>()->DoDamage(25.0f, false);
    // The same cell as in the standing test below; there the mob counts as in reach and the player
    // stays put, here low health drives it off.
    const GameObject& mob = Thing("Mob", 3, 2);
    Run(120);
    EXPECT_GT(HorizontalDistance(mob), 3.0f);
}

TEST_F(AutoPlayerTest, WithAMobInReachAndNothingToPlaceItStandsStill)
{
    inventory->AddGems(-2);
    Thing("Mob", 3, 2);
    // One frame without the autoplayer comes before the position is noted.
    rt.Frames(1);
    const Vec3 before = Position();
    Run(100);
    EXPECT_LT(Vec3::Distance(Position(), before), 0.05f);
    EXPECT_TRUE(playerObject->GetComponent<CharacterStateMachine>()->InIdle());
}

TEST_F(AutoPlayerTest, WithNoMobNearItWalksIntoAPotAndTakesWhatItDrops)
{
    inventory->AddGems(-2);
    AssetDatabase& assets = rt.Runtime().Assets();
    Instantiate(assets.LoadTemplate("templates/Pools.json"));
    GameObject& potObject = Instantiate(assets.LoadTemplate("templates/pots/Pot.json"),
                                        testing_support::GridFixture::Centre(grid->At(7, 4)) + Vec3{0.0f, 0.6f, 0.0f},
                                        Quat::Identity());
    auto* pot = potObject.GetComponent<PotObject>();
    // With the gem as the pot's one possible bonus, the count of 1 at the end is sure to come from
    // this drop.
    pot->SetBonuses({assets.LoadTemplate("templates/pickups/Gem.json").GetComponent<BonusObject>()});
    // The pot is destroyed during the run, so it is watched through a Ref, which then turns false,
    // and not through the bare pointer.
    const Ref<PotObject> ref(pot);
    Run(240);
    EXPECT_FALSE(ref) << "broken";
    Run(120);
    EXPECT_EQ(inventory->Gems(), 1) << "its gem picked up";
}
