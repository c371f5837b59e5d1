#include "engine/reflect/AssetDatabase.h"
#include "engine/ui/Image.h"
#include "game/ui/Fader.h"
#include "game/ui/RadialTimer.h"
#include "game/ui/SpriteSlider.h"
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
        dir.Write("scenes/W.json", R"({"objects": [
            {"name": "Cover", "active": false, "id": 1, "components": [
                {"type": "Image", "id": 2, "fields": {"color": [0, 0, 0, 1]}},
                {"type": "Fader", "fields": {"images": [2, 3]}}],
             "children": [{"name": "Second", "components": [{"type": "Image", "id": 3, "fields": {"color": [1, 0, 0, 1]}}]}]},
            {"name": "Bar", "components": [{"type": "SpriteSlider", "fields": {"maxValue": 10, "Inside": 4}}],
             "children": [{"name": "Inside", "id": 4}]},
            {"name": "Timer", "components": [{"type": "SpriteRenderer", "id": 5}, {"type": "RadialTimer", "fields": {"_renderer": 5}}]}
        ]})");
        assets.LoadSceneFile(rt.Scene(), "scenes/W.json");
    }
    Fader& Cover() { return *rt.Scene().FindObject("Cover")->GetComponent<Fader>(); }
    testing_support::TestRuntime rt;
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
    rt.Frames(1);
    EXPECT_NEAR(cover.GetComponent<Image>()->Color.a, 8.0f / 60.0f, 1e-5f) << "one frame's step of the way";
    rt.Frames(60);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(cover.ActiveSelf());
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
    while (std::fabs(1.0f - alpha) > 0.05f) {
        alpha += (1.0f - alpha) * (8.0f / 60.0f);
        ++frames;
    }
    rt.Frames(frames);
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
    bar.SetValue(20.0f);
    EXPECT_EQ(bar.maxValue, 20.0f);
    EXPECT_EQ(inside.LocalScale().x, 1.0f);
    bar.SetValue(5.0f);
    EXPECT_FLOAT_EQ(inside.LocalScale().x, 0.25f) << "measured against the raised maximum";
}

TEST_F(WidgetsTest, RadialTimerDrawsItsArcOnItsOwnMaterial)
{
    GameObject& timer = *rt.Scene().FindObject("Timer");
    auto& radial = *timer.GetComponent<RadialTimer>();
    radial.SetValue(180.0f);
    radial.SetColor({1, 0, 0, 1});
    auto& renderer = *timer.GetComponent<SpriteRenderer>();
    EXPECT_TRUE(renderer.HasOwnMaterial());
    EXPECT_EQ(renderer.GetMaterial().GetFloat("_Arc2"), 180.0f);
    EXPECT_EQ(renderer.GetMaterial().GetFloat("_Angle"), 0.0f);
    EXPECT_EQ(renderer.Color, Rgba(1, 0, 0, 1));
}
