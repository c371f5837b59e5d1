/*
 * Checks the fade, slider and radial timer widgets on a small scene, and the facing of health bars
 * on the game's own templates. The fixture writes the scene to a temporary folder and loads it
 * through the asset database; a test then finds an object by name, calls its widget and compares
 * colours, scales or material values. Frames are run only where a widget works over time. The
 * health bar test stands apart, with its own runtime and camera.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/widgets/Fader.h"
#include "game/widgets/RadialTimer.h"
#include "game/widgets/SpriteSlider.h"
#include "tests/support/GameTestRuntime.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ids tie the scene together: the fader's images are 2 and 3, and the sliders' Inside
        // fields point at 4 and 6. Cover starts inactive, so a fade in has to switch it on itself,
        // and its two images differ in colour, so that a fade that copied one colour to both would
        // show.
        dir.Write("scenes/W.json", R"({"objects": [
            {"name": "Cover", "active": false, "id": 1, "components": [
                {"type": "Image", "id": 2, "fields": {"color": [0, 0, 0, 1]}},
                {"type": "Fader", "fields": {"images": [2, 3]}}],
             "children": [{"name": "Second", "components": [{"type": "Image", "id": 3, "fields": {"color": [1, 0, 0, 1]}}]}]},
            {"name": "Bar", "components": [{"type": "SpriteSlider", "fields": {"maxValue": 10, "Inside": 4}}],
             "children": [{"name": "Inside", "id": 4}]},
            {"name": "Timer", "components": [{"type": "SpriteRenderer", "id": 5}, {"type": "RadialTimer", "fields": {"_renderer": 5}}]},
            {"name": "HealthBar", "components": [{"type": "SpriteSlider", "fields": {"maxValue": 10, "Inside": 6}}],
             "children": [{"name": "Fill", "id": 6, "position": [0.1, 0, -0.01],
                           "components": [{"type": "SpriteRenderer", "fields": {"size": [0.8, 0.1]}}]}]}
        ]})");
        assets.LoadSceneFile(rt.Scene(), "scenes/W.json");
    }
    Fader& Cover() { return *rt.Scene().FindObject("Cover")->GetComponent<Fader>(); }
    testing_support::TestRuntime rt;
    // Declared before the asset database, which is built from its path; members are initialised in
    // the order of declaration.
    testing_support::TempDir dir;
    AssetDatabase assets{dir.Path()};
};

} // namespace

TEST_F(WidgetsTest, FadeInCoversAndStaysOnFadeOutUncoversAndSwitchesOff)
{
    GameObject& cover = *rt.Scene().FindObject("Cover");
    int done = 0;
    Cover().FadeIn([&]() { ++done; }, 8.0f);
    EXPECT_TRUE(cover.ActiveSelf());
    EXPECT_EQ(cover.GetComponent<Image>()->Color.a, 0.0f);
    // A frame is 1/60 s, so speed 8 covers 8/60 of the remaining way: from 0 to about 0.133.
    rt.Frames(1);
    EXPECT_NEAR(cover.GetComponent<Image>()->Color.a, 8.0f / 60.0f, 1e-5f) << "one frame's step of the way";
    rt.Frames(60);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(cover.ActiveSelf());
    // Compared exactly, because easing alone never arrives: after 61 frames it would still be
    // short of 1 by roughly 0.0002. Only a final snap gives 1.
    EXPECT_EQ(Cover().AlphaColors()[0].a, 1.0f);
    EXPECT_EQ(rt.Scene().FindObject("Second")->GetComponent<Image>()->Color, Rgba(1, 0, 0, 1))
        << "each image keeps its own colour";

    Cover().FadeOut([&]() { ++done; }, 8.0f);
    rt.Frames(60);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(cover.ActiveSelf());
    EXPECT_EQ(cover.GetComponent<Image>()->Color.a, 0.0f);
}

TEST_F(WidgetsTest, AFadeStartedDuringAnotherReplacesIt)
{
    // A scene fades in when it starts; a scene change asked for meanwhile must still happen.
    GameObject& cover = *rt.Scene().FindObject("Cover");
    int uncovered = 0, covered = 0;
    Cover().FadeOut([&]() { ++uncovered; }, 8.0f);
    // Two frames leave the first fade well short of its end, with about three quarters of the way
    // still to go, so the second really does interrupt it.
    rt.Frames(2);
    Cover().FadeIn([&]() { ++covered; }, 8.0f);
    rt.Frames(60);
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(uncovered, 0) << "the replaced fade does not call back";
    EXPECT_TRUE(cover.ActiveSelf());
    EXPECT_EQ(Cover().AlphaColors()[0].a, 1.0f);
}

TEST_F(WidgetsTest, FadeStopsWithinAToleranceAndSnapsAllImages)
{
    Cover().FadeIn(nullptr, 8.0f);
    // Step the alpha by hand the way the fade does: 1/60 s at speed 8 moves 2/15 of the way.
    float alpha = 0.0f;
    int frames = 1;
    // What is left after n steps is (13/15)^n, which first drops to 0.05 or less at n = 21, so
    // frames ends at 22 with the one it starts from. Without the snap the alpha would still be
    // about 0.04 away from 1.
    while (std::fabs(1.0f - alpha) > 0.05f) {
        alpha += (1.0f - alpha) * (8.0f / 60.0f);
        ++frames;
    }
    rt.Frames(frames);
    // Index 1 is the second image: the snap has to reach every image, not just the first.
    EXPECT_LT(std::fabs(1.0f - Cover().AlphaColors()[1].a), 1e-6f);
}

TEST_F(WidgetsTest, SliderClampsBelowZeroAndRaisesItsMaximum)
{
    auto& bar = *rt.Scene().FindObject("Bar")->GetComponent<SpriteSlider>();
    Transform& inside = rt.Scene().FindObject("Inside")->GetTransform();
    bar.SetValue(7.0f);
    EXPECT_FLOAT_EQ(inside.LocalScale().x, 0.7f);
    bar.SetValue(-3.0f);
    EXPECT_EQ(bar.Value(), 0.0f);
    EXPECT_EQ(inside.LocalScale().x, 0.0f);
    // A value above the maximum of 10 raises the maximum to 20 and fills the bar. The 5 that
    // follows is then 5/20 = 0.25, where the old maximum would have given 0.5.
    bar.SetValue(20.0f);
    EXPECT_EQ(bar.maxValue, 20.0f);
    EXPECT_EQ(inside.LocalScale().x, 1.0f);
    bar.SetValue(5.0f);
    EXPECT_FLOAT_EQ(inside.LocalScale().x, 0.25f) << "measured against the raised maximum";
}

// A sprite is drawn round its middle; a bar that only shrank there would drain from both ends.
TEST_F(WidgetsTest, SliderWithACentredSpriteDrainsFromTheRightKeepingItsLeftEnd)
{
    auto& bar = *rt.Scene().FindObject("HealthBar")->GetComponent<SpriteSlider>();
    Transform& fill = rt.Scene().FindObject("Fill")->GetTransform();
    // The sprite is 0.8 wide and drawn round its position, so its left end lies 0.4 times the
    // scale to the left. At value 5 the scale is 0.5, and the fill has to move from x 0.1 to -0.1
    // to keep that end at -0.3.
    const auto leftEnd = [&]() { return fill.LocalPosition().x - 0.4f * fill.LocalScale().x; };
    // Going back to 10 after 0 checks that the shifts do not add up: the fill must return to its
    // authored place.
    for (const float value : {10.0f, 5.0f, 2.5f, 0.0f, 10.0f}) {
        SCOPED_TRACE(value);
        bar.SetValue(value);
        EXPECT_NEAR(leftEnd(), 0.1f - 0.4f, 1e-6f);
        EXPECT_FLOAT_EQ(fill.LocalScale().x, value / 10.0f);
        EXPECT_EQ(fill.LocalPosition().z, -0.01f);
    }
}

TEST_F(WidgetsTest, RadialTimerDrawsItsArcOnItsOwnMaterial)
{
    GameObject& timer = *rt.Scene().FindObject("Timer");
    auto& radial = *timer.GetComponent<RadialTimer>();
    radial.SetValue(180.0f);
    radial.SetColor({1, 0, 0, 1});
    auto& renderer = *timer.GetComponent<SpriteRenderer>();
    // The arc is a material value, so on a shared material it would change for every sprite drawn
    // with it.
    EXPECT_TRUE(renderer.HasOwnMaterial());
    EXPECT_EQ(renderer.GetMaterial().GetFloat("_Arc2"), 180.0f);
    EXPECT_EQ(renderer.GetMaterial().GetFloat("_Angle"), 0.0f);
    EXPECT_EQ(renderer.Color, Rgba(1, 0, 0, 1));
}

// From the top-down camera, a bar lying in its owner's frame is drawn edge-on once the owner
// turns (a mob walking sideways, a turning tower, a wagon on its route): every health bar of
// a mob, a tower or an essential faces the camera, however its owner is turned.
TEST(WorldHealthBarsTest, EveryHealthBarFacesTheCameraWhateverItsOwnerFaces)
{
    testing_support::GameTestRuntime rt;
    GameObject& camera = rt.Scene().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.GetTransform().SetPositionAndRotation({0.0f, 12.0f, -8.0f}, Quat::Euler(55.0f, 0.0f, 0.0f));
    const char* const TEMPLATES[] = {
        "mobs/Grunt",      "mobs/Archer",     "mobs/Bomber",  "mobs/Bat",    "mobs/Wasp",
        "towers/Axe",      "towers/Crossbow", "towers/Saw",   "towers/Spike", "towers/Swamp",
        "towers/Tesla",    "towers/Trap",     "towers/Dummy", "essentials/Lighthouse", "essentials/Wagon",
    };
    // Held as Refs, so that a bar destroyed during the frame reads as empty and fails the check
    // below instead of leaving a dangling pointer.
    std::vector<Ref<SpriteSlider>> bars;
    float z = 0.0f;
    for (const char* name : TEMPLATES) {
        const GameObject& piece = rt.Runtime().Assets().LoadTemplate(std::string("templates/") + name + ".json");
        // A bar lying straight in its owner's frame would follow this quarter turn and look along
        // x, at right angles to the camera's line of sight, for a dot product near 0.
        GameObject& owner = Instantiate(piece, {0.0f, 1.0f, z}, Quat::Euler(0.0f, 90.0f, 0.0f));
        z += 3.0f;
        SpriteSlider* bar = owner.GetComponentInChildren<SpriteSlider>(true);
        ASSERT_NE(bar, nullptr) << name;
        // Switched on by hand, so that the bar is active during the one frame that follows,
        // whatever state its template gives it.
        bar->GetGameObject().SetActive(true);
        bars.emplace_back(bar);
    }
    rt.Frames(1);
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(TEMPLATES[i]);
        ASSERT_TRUE(bars[i]);
        const Transform& bar = bars[i]->GetTransform();
        // The line is taken from the camera to each bar, as the owners stand up to 42 units apart
        // along z. Copying the camera's own 55 degree tilt would not pass for the far ones; 0.99
        // allows about 8 degrees of error.
        const Vec3 look = (bar.Position() - camera.GetTransform().Position()).Normalized();
        EXPECT_GT(Vec3::Dot(bar.Forward(), look), 0.99f);
    }
}
