#include "engine/render/Camera.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/map/MapHandler.h"
#include "game/mobs/MobCreator.h"
#include "game/player/CameraConfig.h"
#include "game/player/CameraController.h"
#include "game/ui/PointerSystem.h"
#include "game/world/EssentialObject.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace game;

namespace {

TEST(CameraSceneTest, LevelCameraRidesItsRigAfterThePlayerAndTracksEverySpawner)
{
    testing_support::GameTestRuntime rt;
    // The stage puts the first stage's layout on the grid.
    rt.Runtime().Scenes().LoadSceneNow("LevelScene");
    rt.Frames(2);
    Camera* main = Camera::Main();
    ASSERT_NE(main, nullptr);
    auto* rig = main->GetTransform().Parent()->GetGameObject().GetComponent<CameraController>();
    ASSERT_NE(rig, nullptr);
    GameObject* player = rt.Active().FindObject("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(rig->FollowingTarget.Get(), &player->GetTransform());
    EXPECT_NEAR(main->GetTransform().Forward().x, 0.0f, 1e-5f) << "world +Z is up on screen";

    player->GetTransform().SetPosition(player->GetTransform().Position() + Vec3{3, 0, 2});
    rt.Frames(180);
    EXPECT_LT(Vec3::Distance(rig->GetTransform().Position(), player->GetTransform().Position()), 0.05f);

    std::vector<MobCreator*> spawners;
    std::vector<EssentialObject*> essentials;
    for (GameObject* root : rt.Active().Roots()) root->GetComponentsInChildren<MobCreator>(spawners);
    for (GameObject* root : rt.Active().Roots()) root->GetComponentsInChildren<EssentialObject>(essentials);
    ASSERT_FALSE(spawners.empty());
    ASSERT_TRUE(PointerSystem::instance);
    EXPECT_EQ(PointerSystem::instance->Pointers().size(), spawners.size() + essentials.size()) << "and the essentials";
    for (MobCreator* spawner : spawners) EXPECT_NE(PointerSystem::instance->WidgetOf(spawner->GetPointer()), nullptr);
}

} // namespace
