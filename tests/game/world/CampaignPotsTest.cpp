/*
 * Puts a Coin on the player in three scenes in turn, lets ten frames run, and checks that the coin
 * is gone and that the scene's CurrencySystem holds ten more than before. One fixture serves the
 * three loads, so the progress set at the start applies to each.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystem.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

// A coin dropped by a pot of a stage reaches the scene's money when the player walks into it.
TEST(CampaignPotsTest, ThePlayerOfTheLevelTheHubAndTheArenaCollectsCoins)
{
    StageFixture stage({{StageFixture::QuietStage()}});
    stage.SetProgress(1, 0);
    for (const char* scene : {"LevelScene", "LevelHub", "EndlessLevelScene"}) {
        SCOPED_TRACE(scene);
        stage.Load(scene);
        auto* currency = stage.Active().FindObjectOfType<CurrencySystem>();
        // Read anew in each scene, so money already held cannot upset the check; with progress 1,
        // the second level, the gain is 5 x 2 = 10.
        const float before = currency->Money();
        const GameObject* player = stage.Active().FindObject("Player");
        GameObject& coin = Instantiate(stage.Runtime().Assets().LoadTemplate("templates/pickups/Coin.json"),
                                       player->GetTransform().Position(), Quat::Identity());
        const Ref<GameObject> ref(&coin);
        stage.Frames(10);
        EXPECT_FALSE(ref) << "taken";
        EXPECT_EQ(currency->Money(), before + 10.0f) << "5 for each level reached, on the second level";
    }
}
