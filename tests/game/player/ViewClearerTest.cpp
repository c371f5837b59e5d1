/*
 * Builds a small scene by hand, lets a ViewClearer work on it and reads back which renderers are
 * left enabled. The fixture runs one frame itself, so a test begins with the clearer having
 * already acted on the starting view. The tests then move the player, the camera or a rock and run
 * one more frame before looking again, as nothing changes until a frame has passed.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/CameraController.h"
#include "game/player/ViewClearer.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

// A close-up: the camera four metres from the player, a rock between them and one beside.
class ViewClearerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = &rt.Scene().CreateObject("Player").GetTransform();
        GameObject& rigObject = rt.Scene().CreateObject("CameraRig");
        GameObject& camObject = rt.Scene().CreateObject("Main Camera", &rigObject.GetTransform());
        // The offset has a length of sqrt(2 * 2 + 3.4 * 3.4), about 3.94, which is the four metres
        // of the close-up.
        camObject.GetTransform().SetPosition({0, 2, -3.4f});
        rig = rigObject.AddComponent<CameraController>();
        rig->Cam = camObject.AddComponent<Camera>();
        rig->SetTarget(player);
        clearer = rigObject.AddComponent<ViewClearer>();
        // The rig and the mask are set by field name before the first frame runs, so that frame
        // already works with both.
        SetField(*clearer, "_rig", rig);
        SetField(*clearer, "_mask", Layers::GetMask({"Obstacle"}));
        // This spot is the exact midpoint between the camera and the player's starting place. The
        // ground rock stands on the same spot, so nothing but its layer can explain why it stays
        // drawn.
        between = &Rock({0, 1, -1.7f}, "Obstacle");
        beside = &Rock({3, 0.5f, -1.7f}, "Obstacle");
        ground = &Rock({0, 1, -1.7f}, "MapBlock");
        rt.Frames(1);
    }
    MeshRenderer& Rock(const Vec3& at, const char* layer)
    {
        GameObject& rock = rt.Scene().CreateObject("Rock");
        rock.SetLayer(Layers::NameToLayer(layer));
        rock.GetTransform().SetPosition(at);
        rock.AddComponent<BoxCollider>();
        // The collider sits on the rock and the renderer on its child, so what is hit and what is
        // hidden are different objects.
        GameObject& look = rt.Scene().CreateObject("Look", &rock.GetTransform());
        return *look.AddComponent<MeshRenderer>();
    }

    testing_support::TestRuntime rt;
    Transform* player = nullptr;
    CameraController* rig = nullptr;
    ViewClearer* clearer = nullptr;
    MeshRenderer* between = nullptr;
    MeshRenderer* beside = nullptr;
    MeshRenderer* ground = nullptr;
};

TEST_F(ViewClearerTest, InACloseUpWhatStandsBetweenTheCameraAndThePlayerIsNotDrawn)
{
    EXPECT_FALSE(between->Enabled()) << "the rock in the way";
    EXPECT_TRUE(beside->Enabled());
    EXPECT_TRUE(ground->Enabled()) << "a layer off the mask";

    // The player steps aside: the rock is drawn again.
    player->SetPosition({-4, 0, 0});
    rt.Frames(1);
    EXPECT_TRUE(between->Enabled());
}

TEST_F(ViewClearerTest, AFarViewHidesNothingAndARendererSwitchedOffElsewhereStaysOff)
{
    // The camera pulled back beyond the close-up range.
    rig->Cam->GetTransform().SetPosition({0, 8, -13.6f});
    rt.Frames(1);
    EXPECT_TRUE(between->Enabled());

    rig->Cam->GetTransform().SetPosition({0, 2, -3.4f});
    // Switched off by its owner, it walks into the lane and out again.
    beside->SetEnabled(false);
    Transform& rock = *beside->GetTransform().Parent();
    rock.SetPosition({0, 1, -1.0f});
    rt.Frames(1);
    EXPECT_FALSE(between->Enabled()) << "the close-up is on again";
    // Leaving the lane is the moment when a hidden renderer is given back, so it is here that one
    // disabled by somebody else could be switched on by mistake.
    rock.SetPosition({3, 1, -1.0f});
    rt.Frames(1);
    EXPECT_FALSE(beside->Enabled()) << "not this one's to show";
}

} // namespace
