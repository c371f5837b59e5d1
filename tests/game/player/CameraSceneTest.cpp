#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/map/MapHandler.h"
#include "game/mobs/MobCreator.h"
#include "game/player/CameraConfig.h"
#include "game/player/CameraController.h"
#include "game/services/Progress.h"
#include "game/widgets/PointerSystem.h"
#include "game/world/EssentialObject.h"
#include "game/world/PortalObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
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

    std::vector<MobCreator*> spawners;
    std::vector<EssentialObject*> essentials;
    for (GameObject* root : rt.Active().Roots()) root->GetComponentsInChildren<MobCreator>(spawners);
    for (GameObject* root : rt.Active().Roots()) root->GetComponentsInChildren<EssentialObject>(essentials);
    ASSERT_FALSE(spawners.empty());
    ASSERT_TRUE(PointerSystem::instance);
    EXPECT_EQ(PointerSystem::instance->Pointers().size(), spawners.size() + essentials.size()) << "and the essentials";
    for (MobCreator* spawner : spawners) EXPECT_NE(PointerSystem::instance->WidgetOf(spawner->GetPointer()), nullptr);
}

// Where the view's ray through a screen point meets the ground at height `y`.
Vec3 GroundAt(const Camera& cam, float x, float sy, float y)
{
    const Ray ray = cam.ScreenPointToRay({x, sy});
    return ray.GetPoint((y - ray.Origin.y) / ray.Direction.y);
}

// The stage's camera at every phone size, with the player in each corner of the board: the
// player stays in view, and the view shows as much board and as little beyond it as it can.
// Across and along, either the view's edge lies on the board, or the whole board is in view
// with equal gaps on both sides of the screen. Held upright, the camera stands back until the
// board's whole width is in view at the player's row, every spawner whole on screen. As the
// stage starts, the essentials are in view.
TEST(CameraSceneTest, TheStageCameraKeepsThePlayerAndTheBoardInViewAtEveryPhoneSize)
{
    struct Size {
        int Width, Height;
    };
    for (const Size size : {Size{720, 1280}, Size{1280, 720}, Size{1080, 2340}, Size{2340, 1080}}) {
        SCOPED_TRACE(::testing::Message() << size.Width << "x" << size.Height);
        testing_support::GameTestRuntime rt;
        Screen::SetSize(size.Width, size.Height);
        rt.Runtime().Scenes().LoadSceneNow("LevelScene");
        rt.Frames(200);
        const Camera& cam = *Camera::Main();
        const float w = static_cast<float>(size.Width), h = static_cast<float>(size.Height);
        const auto onScreen = [&](const Vec3& p) {
            const Vec3 s = cam.WorldToScreenPoint(p);
            return s.z > 0 && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h;
        };
        std::vector<EssentialObject*> essentials;
        for (GameObject* root : rt.Active().Roots()) root->GetComponentsInChildren<EssentialObject>(essentials);
        ASSERT_FALSE(essentials.empty());
        for (const EssentialObject* e : essentials) EXPECT_TRUE(onScreen(e->GetTransform().Position())) << "an essential";

        Vec3 min, max;
        std::vector<MapHandler*> maps;
        for (GameObject* root : rt.Active().Roots()) root->GetComponentsInChildren<MapHandler>(maps);
        ASSERT_EQ(maps.size(), 1u);
        ASSERT_TRUE(maps[0]->GroundBounds(min, max));
        std::vector<MobCreator*> spawners;
        for (GameObject* root : rt.Active().Roots()) root->GetComponentsInChildren<MobCreator>(spawners);
        ASSERT_FALSE(spawners.empty());
        const bool portrait = size.Height > size.Width;
        Transform& player = rt.Active().FindObject("Player")->GetTransform();
        const float y = player.Position().y;
        for (const Vec3 corner : {Vec3{min.x + 0.5f, y, min.z + 0.5f}, Vec3{max.x - 0.5f, y, max.z - 0.5f},
                                  Vec3{min.x + 0.5f, y, max.z - 0.5f}, Vec3{max.x - 0.5f, y, min.z + 0.5f}}) {
            SCOPED_TRACE(::testing::Message() << "player at " << corner.x << "," << corner.z);
            player.SetPosition(corner);
            rt.Frames(300);
            EXPECT_TRUE(onScreen(corner)) << "the player " << cam.WorldToScreenPoint(corner).x << "," << cam.WorldToScreenPoint(corner).y << " min " << min.z << " max " << max.z << " rig " << cam.GetTransform().Parent()->Position().z << " pl " << player.Position().z;
            // Across, at the player's row.
            const float row = cam.WorldToScreenPoint(corner).y;
            const Vec3 left = GroundAt(cam, 0, row, y), right = GroundAt(cam, w, row, y);
            const bool boardWider = max.x - min.x >= right.x - left.x;
            if (portrait) {
                EXPECT_FALSE(boardWider) << "the board is cut at the sides: " << left.x << " to " << right.x;
                for (const MobCreator* spawner : spawners) {
                    const Vec3 at = spawner->GetTransform().Position();
                    for (const float side : {-0.5f, 0.5f})
                        EXPECT_TRUE(onScreen(at + Vec3{side, 0.0f, side})) << "a spawner at " << at.x << "," << at.z;
                }
            }
            if (boardWider) {
                EXPECT_GE(left.x, min.x - 0.05f);
                EXPECT_LE(right.x, max.x + 0.05f);
            } else {
                EXPECT_NEAR(min.x - left.x, right.x - max.x, 0.05f) << "the board in the middle across";
            }
            const Vec3 bottom = GroundAt(cam, w / 2, 0, y), top = GroundAt(cam, w / 2, h, y);
            if (max.z - min.z >= top.z - bottom.z) {
                EXPECT_GE(bottom.z, min.z - 0.05f);
                EXPECT_LE(top.z, max.z + 0.05f);
            } else {
                const float centre = (min.x + max.x) / 2;
                const float nearGap = cam.WorldToScreenPoint({centre, y, min.z}).y;
                const float farGap = h - cam.WorldToScreenPoint({centre, y, max.z}).y;
                EXPECT_NEAR(nearGap, farGap, h * 0.01f) << "the board in the middle up and down";
            }
        }
    }
    Screen::SetSize(1280, 720);
}

} // namespace

namespace {

// The screen box of a standing object: `half` metres each way on the ground, `height` up.
std::pair<Vec2, Vec2> ScreenBox(const Camera& cam, const Vec3& foot, float half, float height)
{
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    for (const float dx : {-half, half})
        for (const float dz : {-half, half})
            for (const float dy : {0.0f, height}) {
                const Vec3 s = cam.WorldToScreenPoint(foot + Vec3{dx, dy, dz});
                min = {std::min(min.x, s.x), std::min(min.y, s.y)};
                max = {std::max(max.x, s.x), std::max(max.y, s.y)};
            }
    return {min, max};
}

bool Overlap(const std::pair<Vec2, Vec2>& a, const std::pair<Vec2, Vec2>& b)
{
    return std::min(a.second.x, b.second.x) > std::max(a.first.x, b.first.x) &&
           std::min(a.second.y, b.second.y) > std::max(a.first.y, b.first.y);
}

// As a stage starts the camera shows its exit portal while the "Protect them!" notice is up:
// on the first stage of every level and at every phone size the notice covers neither the
// portal nor the things it asks to protect.
TEST(CameraSceneTest, TheProtectNoticeCoversNeitherThePortalNorTheEssentialsAtEveryPhoneSize)
{
    struct Size {
        int Width, Height;
    };
    for (int level = 0; level < 6; ++level)
    for (const Size size : {Size{720, 1280}, Size{1280, 720}, Size{1080, 2340}, Size{2340, 1080}}) {
        SCOPED_TRACE(::testing::Message() << "level " << level + 1 << " at " << size.Width << "x" << size.Height);
        testing_support::GameTestRuntime rt;
        Progress::SetCurrentLevel(level);
        Screen::SetSize(size.Width, size.Height);
        rt.Runtime().Scenes().LoadSceneNow("LevelScene");
        rt.Frames(5);
        std::vector<Button*> buttons;
        rt.Active().FindObjectsOfType(buttons);
        const auto start = std::find_if(buttons.begin(), buttons.end(), [](const Button* b) { return b->GetGameObject().Name() == "Start"; });
        ASSERT_NE(start, buttons.end());
        (*start)->Click();
        const Transform* notice = rt.Active().FindObject("Hud")->GetTransform().Find("ProtectPanel");
        ASSERT_NE(notice, nullptr);
        int shown = 0;
        bool covers = false;
        for (int frame = 0; frame < 300 && !covers; ++frame) {
            rt.Frames(1);
            if (!notice->GetGameObject().ActiveInHierarchy()) continue;
            ++shown;
            const Camera& cam = *Camera::Main();
            std::pair<Vec2, Vec2> box;
            notice->GetGameObject().GetComponent<UiRect>()->ScreenRect(box.first, box.second);
            std::vector<PortalObject*> portals;
            std::vector<EssentialObject*> essentials;
            rt.Active().FindObjectsOfType(portals);
            rt.Active().FindObjectsOfType(essentials);
            ASSERT_FALSE(portals.empty());
            ASSERT_FALSE(essentials.empty());
            for (const PortalObject* portal : portals)
                covers = covers || Overlap(box, ScreenBox(cam, portal->GetTransform().Position(), 0.7f, 1.8f));
            for (const EssentialObject* essential : essentials)
                covers = covers || Overlap(box, ScreenBox(cam, essential->GetTransform().Position(), 0.5f, 2.0f));
            EXPECT_FALSE(covers) << "the notice covers the portal or an essential at frame " << frame;
        }
        EXPECT_TRUE(covers || shown > 60) << "the notice shows for a while";
    }
    Screen::SetSize(1280, 720);
}

} // namespace
