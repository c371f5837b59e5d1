/*
 * Checks how a player's health handler reacts to hits, pickups, a raise of its maximum and death,
 * and that the bar, vibration pulses, events file and other player components follow. Each test
 * calls the fixture's Health() first, which builds the handler and its bar and runs one frame,
 * then acts on the returned handler.
 */
#include "engine/platform/Runtime.h"
#include "game/services/GameEvents.h"
#include "game/player/IdleState.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/widgets/SpriteSlider.h"
#include "tests/support/PlayerFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace engine;
using namespace game;
using testing_support::PlayerFixture;
using testing_support::SetField;

namespace {

const std::vector<std::string> FIELD = PlayerFixture::OpenField(4, 3);

class PlayerHealthTest : public ::testing::Test {
protected:
    // A health handler of `health` with its bar, added before the player's first frame so
    // the stage's raise can come first.
    PlayerHealthHandler& Health(float health, float raise = 0.0f)
    {
        GameObject& bar = f.rt.Scene().CreateObject("Status", &f.Player->GetTransform());
        slider = bar.AddComponent<SpriteSlider>();
        // The fields are set while the player is inactive, so the handler already has its health
        // and bar when it is activated.
        f.Player->SetActive(false);
        auto& h = *f.Player->AddComponent<PlayerHealthHandler>();
        SetField(h, "_health", health);
        SetField(h, "_healthSlider", slider);
        f.Player->SetActive(true);
        if (raise != 0.0f) h.IncreaseHealthBy(raise);
        f.Frames(1);
        h.OnPlayerDead.Add([this]() { ++deaths; });
        // Drops pulses left by setup or an earlier test, because the runtime is shared and the
        // tests compare the exact list.
        engine::Runtime::Instance().Vibration().ClearPulses();
        GameConfig::SetVibration(true);
        return h;
    }

    PlayerFixture f{FIELD};
    SpriteSlider* slider = nullptr;
    int deaths = 0;
};

} // namespace

TEST_F(PlayerHealthTest, HitsTakeHealthDownAndEachOnePulses)
{
    PlayerHealthHandler& h = Health(10.0f);
    h.DoDamage(3.0f, false);
    h.DoDamage(0.0f, false);  // still a pulse and a refresh
    h.DoDamage(-4.0f, false); // ignored
    EXPECT_FLOAT_EQ(h.Health(), 7.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
    // Two pulses for three calls: the zero hit counts, the negative one does not. Health is 10 - 3
    // = 7.
    EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses(), (std::vector<int64_t>{50, 50}));
    GameConfig::SetVibration(false);
    h.DoDamage(1.0f, false);
    EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses().size(), 2u);
    EXPECT_EQ(deaths, 0);
}

TEST_F(PlayerHealthTest, PickupsHealAFractionOfTheMaximumAndNeverAboveIt)
{
    PlayerHealthHandler& h = Health(20.0f);
    h.DoDamage(12.0f, false);
    // A quarter of the maximum 20 is 5, so 8 becomes 13; the next half would give 23 and is capped
    // at 20.
    h.AddHealth(0.25f);
    EXPECT_FLOAT_EQ(h.Health(), 13.0f);
    h.AddHealth(0.5f);
    EXPECT_FLOAT_EQ(h.Health(), 20.0f) << "capped at the maximum";
    // Spoils the bar on purpose, so only a refresh can bring it back to 20.
    slider->SetValue(0.0f);
    h.AddHealth(0.25f);
    EXPECT_FLOAT_EQ(h.Health(), 20.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 20.0f) << "a pickup at full health still refreshes the bar";
}

TEST_F(PlayerHealthTest, TheStageRaiseBeforeTheFirstFrameRaisesTheMaximumToo)
{
    PlayerHealthHandler& h = Health(20.0f, 0.5f);
    EXPECT_FLOAT_EQ(h.Health(), 30.0f);
    EXPECT_FLOAT_EQ(h.MaxHealth(), 30.0f);
    EXPECT_FLOAT_EQ(slider->maxValue, 30.0f);
    h.DoDamage(10.0f, false);
    // From 20 a full heal would reach 50; stopping at 30 shows the raised maximum is the cap.
    h.AddHealth(1.0f);
    EXPECT_FLOAT_EQ(h.Health(), 30.0f);
}

TEST_F(PlayerHealthTest, AHitThatLeavesExactlyNothingKills)
{
    PlayerHealthHandler& h = Health(10.0f);
    const auto eventsFile = f.rt.Dir().Path() / "events.jsonl";
    GameEvents::Open(eventsFile);
    // Any speed other than 1 will do, so that the later check proves death resets it.
    f.Anim->Speed = 0.3f;
    h.DoDamage(9.0f, false);
    EXPECT_EQ(deaths, 0);
    h.DoDamage(1.0f, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(f.Machine->Enabled()) << "no more state updates";
    EXPECT_TRUE(f.Anim->GetTrigger("Death"));
    EXPECT_FLOAT_EQ(f.Anim->Speed, 1.0f);
    EXPECT_FALSE(f.Capsule->Enabled());
    EXPECT_TRUE(f.Body->IsKinematic());
    f.Push(1.0f, 0.0f);
    f.Frames(5);
    EXPECT_TRUE(f.In<IdleState>()) << "the current state is left as it was";
    // Closed before reading, so the file holds all the events.
    ASSERT_TRUE(GameEvents::Close());
    std::ifstream in(eventsFile);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("\"event\":\"player_hit\",\"damage\":9}\n"), std::string::npos) << all;
    // The match runs into the next record, so something must be logged after the fatal hit.
    EXPECT_NE(all.find("\"event\":\"player_hit\",\"damage\":1}\n{\"frame\":"), std::string::npos) << all;
    EXPECT_NE(all.find("\"event\":\"player_dead\"}"), std::string::npos) << all;
}
