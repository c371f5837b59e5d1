/*
 * Plays a level with the crossbow carried and presses its item card, to tell a hold from a tap. A
 * hold shows a ring at the tower's attack range and the card's info text, and spends no gems; a
 * tap spends some. The fixture brings the level into play, and the tests queue pointer events that
 * take effect only as frames run, then read the card and the player's gems.
 */
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/services/Progress.h"
#include "game/player/PlayerInventory.h"
#include "game/ui/GlobalUI.h"
#include "game/menus/TowerCard.h"
#include "game/world/TowerBase.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

// A stage in play with the crossbow carried: its HUD card under a finger.
class TowerCardTest : public ::testing::Test {
protected:
    TowerCardTest() : stage({{StageFixture::QuietStage()}, {StageFixture::QuietStage()}})
    {
        // Progress and the stored inventory are written before the scene is loaded, so that the
        // level starts with the crossbow already carried.
        stage.SetProgress(1, 0);
        stage.Store().SetString(Progress::INVENTORY, "Crossbow");
        stage.Load("LevelScene");
        stage.Press("Start");
        stage.Frames(30);
    }
    TowerCard& Card() { return *GlobalUI::instance->ItemsUI().at(0)->GetComponent<TowerCard>(); }
    PlayerInventory& Player() { return *stage.Active().FindObjectOfType<PlayerInventory>(); }
    // Puts a finger on the card for `frames` frames and lifts it.
    void Press(int frames)
    {
        Vec2 min, max;
        Card().GetComponent<UiRect>()->ScreenRect(min, max);
        Input::QueuePointerMove((min + max) * 0.5f);
        Input::QueuePointerButton(true);
        stage.Frames(frames);
        // The release is only queued: no frame runs after it here, so the card still counts as
        // held when Press returns, and the caller has to run frames to let go.
        Input::QueuePointerButton(false);
    }

    StageFixture stage;
};

} // namespace

TEST_F(TowerCardTest, HoldingACardDrawsTheTowersRangeAndLettingGoPlacesNothing)
{
    const int32_t gems = Player().Gems();
    ASSERT_GT(gems, 0);
    Press(40);
    ASSERT_TRUE(Card().Holding());
    const LineRenderer* ring = Card().Ring();
    ASSERT_NE(ring, nullptr);
    const float range = Player().Items().at(0).ItemWorldObject()->GetComponent<TowerBase>()->AttackRange();
    // The ring lies round the cell centre nearest the player, at the tower's range.
    const Vec3 at = Player().GetTransform().Position();
    // A closed loop: the last point is the first again.
    ASSERT_GT(ring->Positions.size(), 8u);
    EXPECT_NEAR(std::hypot(ring->Positions.front().x - ring->Positions.back().x, ring->Positions.front().z - ring->Positions.back().z), 0.0f, 1e-4f);
    Vec3 centre;
    // The sum starts at point 1 because the closing point repeats point 0; counting both would
    // pull the mean off the centre.
    for (size_t i = 1; i < ring->Positions.size(); ++i) centre = centre + ring->Positions[i];
    centre = centre * (1.0f / static_cast<float>(ring->Positions.size() - 1));
    EXPECT_LE(std::abs(centre.x - at.x), 0.5f);
    EXPECT_LE(std::abs(centre.z - at.z), 0.5f);
    for (const Vec3& p : ring->Positions) EXPECT_NEAR(std::hypot(p.x - centre.x, p.z - centre.z), range, 0.05f);
    const Transform* info = Card().GetTransform().Find("Info");
    ASSERT_TRUE(info && info->GetGameObject().ActiveSelf());
    EXPECT_EQ(info->Find("Text")->GetGameObject().GetComponent<Text>()->Value, "Shoots the nearest mob");

    stage.Frames(3);
    EXPECT_FALSE(Card().Holding());
    EXPECT_EQ(Card().Ring(), nullptr);
    EXPECT_EQ(Player().Gems(), gems) << "the hold placed nothing";
}

TEST_F(TowerCardTest, ATapStillPlaces)
{
    const int32_t gems = Player().Gems();
    // Two frames are short enough for a tap, against the 40 of the hold.
    Press(2);
    stage.Frames(2);
    EXPECT_EQ(Card().Ring(), nullptr);
    EXPECT_LT(Player().Gems(), gems);
}
