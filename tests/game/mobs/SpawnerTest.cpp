/*
 * Tests the spawner that releases waves of mobs: its timing, its preview of the next mob, its
 * pointer and timer displays, and its events. SetUp starts the scene and makes a mob template and
 * the pointer system; Spawner() then builds a spawner from a list of waves, and a test sets
 * multipliers or listeners before StartGeneration. A wave's duration divided by its count gives
 * the spawn time, and a start delay of 0.1 s or the tuned interval comes first. Releases are seen
 * by counting copies of the template among the scene's roots.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/mobs/MobCreator.h"
#include "game/mobs/MobData.h"
#include "game/widgets/PointerSystem.h"
#include "tests/support/MobFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

const std::vector<std::string> FIELD = {
    "............",
    "............",
    "............",
};

// Adds nothing to MobBase, so a released mob stays as it is until a test kills it.
class Sitter final : public MobBase {
    TW_COMPONENT(Sitter)
};
TW_REGISTER_COMPONENT(Sitter)

class SpawnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.Start();
        // The mob template: a sitter with health 10 and damage 4.
        mobTemplate = &f.rt.Runtime().Assets().TemplateStore().CreateObject("MobTemplate");
        Sitter& sitter = *mobTemplate->AddComponent<Sitter>();
        SetField(sitter, "_health", 10.0f);
        SetField(sitter, "_damage", 4.0f);
        mobTemplate->AddComponent<MobData>();
        mobTemplate->AddComponent<MeshRenderer>();
        // The pointer widgets and their registry.
        GameObject& widget = f.rt.Scene().CreateObject("Widget");
        // Serves as the prefab for pointers, so it stays inactive itself.
        widget.SetActive(false);
        auto* ui = widget.AddComponent<PointerUI>();
        SetField(*ui, "RadialFill", widget.AddComponent<Image>());
        SetField(*ui, "distanceText", widget.AddComponent<Text>());
        SetField(*ui, "Main", f.rt.Scene().CreateObject("Picture", &widget.GetTransform()).AddComponent<Image>());
        pointers = f.rt.Scene().CreateObject("Pointers").AddComponent<PointerSystem>();
        SetField(*pointers, "enemyPointerPrefab", &widget);
    }
    // The object is kept inactive while its parts, fields and waves are put in place, so the
    // spawner first wakes with everything set. The frame at the end lets it start before the test
    // goes on.
    MobCreator& Spawner(std::vector<WaveData> waves)
    {
        GameObject& s = f.rt.Scene().CreateObject("Spawner");
        s.GetTransform().SetPosition(f.Stand(2, 2));
        s.SetActive(false);
        GameObject& radial = f.rt.Scene().CreateObject("Radial", &s.GetTransform());
        radial.SetActive(false);
        auto* renderer = radial.AddComponent<SpriteRenderer>();
        SetField(*radial.AddComponent<RadialTimer>(), "_renderer", renderer);
        GameObject& count = f.rt.Scene().CreateObject("Count", &s.GetTransform());
        auto& spawner = *s.AddComponent<MobCreator>();
        SetField(spawner, "_countText", count.AddComponent<WorldText>());
        spawner.SetWaves(std::move(waves));
        s.SetActive(true);
        f.rt.Frames(1);
        return spawner;
    }
    WaveData Wave(float duration, int count)
    {
        WaveData w;
        w.WaveDuration = duration;
        w.CountMobs = count;
        w.MobPrefab = mobTemplate;
        return w;
    }
    // Counts the released mobs of every spawner in the scene, so tests with several spawners
    // compare with an earlier count. The preview is also a copy of the template and is told apart
    // by its PhantomMob.
    int Released()
    {
        int n = 0;
        for (GameObject* root : f.rt.Scene().Roots()) n += root->Name() == "MobTemplate" && root != mobTemplate && !root->GetComponent<PhantomMob>();
        return n;
    }
    // Reads the angle of the radial timer: it falls from 360 during a spawn time and jumps back up
    // at a release.
    float Arc(MobCreator& s)
    {
        return s.GetGameObject().GetComponentInChildren<SpriteRenderer>()->GetMaterial().GetFloat("_Arc2");
    }
    std::string Count(MobCreator& s) { return s.GetGameObject().GetComponentInChildren<WorldText>()->Value; }

    testing_support::MobFixture f{FIELD};
    GameObject* mobTemplate = nullptr;
    PointerSystem* pointers = nullptr;
};

} // namespace

TEST_F(SpawnerTest, WaveReleasesItsMobsEvenlyAndAllBeforeThePause)
{
    MobCreator& spawner = Spawner({Wave(8.0f, 4), Wave(4.0f, 1)});
    spawner.SetParamsMultiplier(1.0f);
    spawner.StartGeneration(false);
    std::vector<double> times;
    int seen = 0;
    // The wave needs 0.1 + 8 = 8.1 s, with releases at about 2.1, 4.1, 6.1 and 8.1 s. Nine seconds
    // cover it but end before the second wave can release its mob.
    for (int frame = 0; frame < 60 * 9; ++frame) {
        f.rt.Frames(1);
        // A frame adds one time however many mobs it releases, so four times also mean four
        // separate frames.
        if (Released() > seen) {
            seen = Released();
            times.push_back(Time::FrameTime());
        }
    }
    ASSERT_EQ(times.size(), 4u) << "exactly the wave's four before the next pause";
    EXPECT_NEAR(times[1] - times[0], 2.0, 0.05);
    EXPECT_NEAR(times[2] - times[1], 2.0, 0.05);
    EXPECT_LE(times[3] - times[0], 8.0);
}

TEST_F(SpawnerTest, LongFramesReleaseAtMostOneByTimerAndTheRestAtTheWaveEnd)
{
    MobCreator& spawner = Spawner({Wave(2.0f, 5)}); // a release every 0.4 s
    spawner.SetParamsMultiplier(1.0f);
    spawner.StartGeneration(false);
    std::vector<int> perFrame;
    int seen = Released();
    // Each frame lasts 0.5 s, longer than the spawn time of 0.4 s, so a timer that gives one mob a
    // frame falls behind and leaves a remainder for the wave's end.
    for (int i = 0; i < 6; ++i) {
        f.rt.Frames(1, 0.5f);
        perFrame.push_back(Released() - seen);
        seen = Released();
    }
    EXPECT_EQ(seen, 5);
    const int last = *std::max_element(perFrame.begin(), perFrame.end());
    EXPECT_GT(last, 1) << "the missing mobs all come in the frame the wave ends";
    // Goes forward until the next frame is the one with the burst: up to there no frame may
    // release more than one.
    for (size_t i = 0; i + 1 < perFrame.size() && perFrame[i + 1] <= 1; ++i) EXPECT_LE(perFrame[i], 1);
}

TEST_F(SpawnerTest, StartDelayIsTheTuningIntervalOrATenthOfASecond)
{
    MobCreator& quick = Spawner({Wave(1.0f, 1)});
    quick.StartGeneration(false);
    // Four frames are 0.067 s, still within the start pause.
    f.rt.Frames(4);
    EXPECT_EQ(Released(), 0);
    // 68 frames are 1.13 s, just past the 1.1 s needed.
    f.rt.Frames(64);
    EXPECT_EQ(Released(), 1) << "released about 1.1 s after the start (0.1 s pause, then the 1 s spawn time)";

    MobCreator& slow = Spawner({Wave(1.0f, 1)});
    slow.StartGeneration(true); // the tuning's wave start interval: 2 s in this fixture
    f.rt.Frames(60 * 2);
    // The one counted here is the first spawner's: after two seconds the second has only used up
    // its start delay.
    EXPECT_EQ(Released(), 1);
    // 190 frames are 3.17 s, past the 2 s delay and the 1 s spawn time.
    f.rt.Frames(60 + 10);
    EXPECT_EQ(Released(), 2);
}

TEST_F(SpawnerTest, PauseFillsThePointerDownAndReleasesTurnTheTimerRed)
{
    MobCreator& spawner = Spawner({Wave(4.0f, 2)});
    spawner.StartGeneration(true);
    PointerUI* widget = pointers->WidgetOf(spawner.GetPointer());
    ASSERT_NE(widget, nullptr);
    f.rt.Frames(1);
    // One frame into a two-second pause the fill is about 1 - 1/120 = 0.99; a second later it is
    // near a half.
    const float early = widget->RadialFill->FillAmount;
    f.rt.Frames(60);
    EXPECT_LT(widget->RadialFill->FillAmount, early);
    EXPECT_GT(early, 0.95f);
    SpriteRenderer& radial = *spawner.GetGameObject().GetComponentInChildren<SpriteRenderer>();
    EXPECT_EQ(radial.Color, MobCreator::YELLOW);
    // 151 frames are 2.5 s, so the pause is over and the first spawn time of two seconds is
    // running.
    f.rt.Frames(60 + 30);
    EXPECT_EQ(radial.Color, MobCreator::RED);
    float previous = Arc(spawner);
    bool restarted = false;
    // The first release comes at about 4 s, well within these 150 frames. The arc otherwise moves
    // about 360 / 120 = 3 degrees a frame, so a rise of more than 100 can only be a restart.
    for (int i = 0; i < 150; ++i) {
        f.rt.Frames(1);
        restarted = restarted || Arc(spawner) > previous + 100.0f;
        previous = Arc(spawner);
    }
    EXPECT_TRUE(restarted) << "the arc starts again from a full circle after a release";
}

TEST_F(SpawnerTest, ReleasedMobsCarryTheMultiplierAndTheCountFollowsThem)
{
    MobCreator& spawner = Spawner({Wave(1.0f, 2), Wave(1.0f, 1)});
    spawner.SetParamsMultiplier(0.5f);
    std::vector<MobBase*> reported;
    spawner.OnMobDestroyed.Add([&](MobBase* m, MobCreator* s) {
        EXPECT_EQ(s, &spawner);
        reported.push_back(m);
    });
    spawner.StartGeneration(false);
    // Both mobs of the first wave are out after 1.1 s, and the second wave has not released its
    // own yet.
    f.rt.Frames(60 * 2);
    std::vector<Sitter*> mobs;
    f.rt.Scene().FindObjectsOfType<Sitter>(mobs);
    // The preview is a copy of the same template, so whatever carries a PhantomMob is dropped from
    // the list.
    mobs.erase(std::remove_if(mobs.begin(), mobs.end(), [](Sitter* s) { return s->GetComponent<PhantomMob>(); }), mobs.end());
    ASSERT_EQ(mobs.size(), 2u);
    EXPECT_EQ(mobs[0]->Health(), 5.0f) << "10 times 0.5";
    EXPECT_EQ(mobs[0]->Damage(), 2.0f);
    EXPECT_EQ(Count(spawner), "2");
    mobs[0]->Die();
    // No frame has run since Die(), so the count and the event follow within the call itself.
    EXPECT_EQ(Count(spawner), "1");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], mobs[0]);
    f.rt.Frames(60 * 8);
    // One survivor of the first wave and one mob of the second.
    EXPECT_EQ(Count(spawner), "2") << "the next wave's mob counts on top";
}

TEST_F(SpawnerTest, AfterTheLastWaveThePhantomHidesThePointerGoesAndTheEndIsAnnounced)
{
    MobCreator& spawner = Spawner({Wave(1.0f, 1)});
    std::vector<int32_t> ended;
    spawner.SetIndex(3);
    spawner.OnGenerationEnd.Add([&](int32_t index) { ended.push_back(index); });
    spawner.StartGeneration(false);
    EXPECT_TRUE(spawner.Generating());
    spawner.StartGeneration(false); // ignored while generating
    f.rt.Frames(120);
    EXPECT_FALSE(spawner.Generating());
    // A single entry: the end is announced once, with the index set above, and the ignored second
    // start adds no other.
    EXPECT_EQ(ended, (std::vector<int32_t>{3}));
    EXPECT_FALSE(spawner.Phantom()->GetGameObject().ActiveSelf());
    EXPECT_EQ(pointers->WidgetOf(spawner.GetPointer()), nullptr);
    EXPECT_EQ(Arc(spawner), 360.0f);
    EXPECT_EQ(spawner.GetMobsCount(), 1);
}

TEST_F(SpawnerTest, PhantomIsASeeThroughInertCopy)
{
    // Set before the spawner is built, so the preview copies a template that already has this
    // colour.
    mobTemplate->GetComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
    mobTemplate->GetComponent<MeshRenderer>()->GetMaterial().Color = {0.2f, 0.4f, 0.6f, 1.0f};
    MobCreator& spawner = Spawner({Wave(2.0f, 1)});
    spawner.StartGeneration(false);
    f.rt.Frames(1);
    PhantomMob* phantom = spawner.Phantom();
    ASSERT_NE(phantom, nullptr);
    // Without its MobBase the copy cannot act or be counted as a mob.
    EXPECT_EQ(phantom->GetComponent<MobBase>(), nullptr);
    EXPECT_EQ(phantom->GetTransform().Position(), spawner.GetTransform().Position());
    // Kept as a reference to the shared material, so the last check shows that the fading is
    // written to the very material being drawn.
    const Material& shown = *phantom->GetComponent<MeshRenderer>()->SharedMaterial();
    EXPECT_FLOAT_EQ(shown.Color.g, 0.4f) << "the template's colour";
    // About half a second in, with the release due at 2.1 s, so the fade is still under way.
    f.rt.Frames(30);
    EXPECT_GT(phantom->Color().a, 0.0f) << "fading in as the release nears";
    EXPECT_EQ(shown.Color.a, phantom->Color().a);
}

TEST_F(SpawnerTest, AWaveThatCanReleaseNothingEndsAfterItsTime)
{
    // A wave of no mobs, of a negative count or without a template releases nothing, shows a
    // full timer instead of NaN and ends after its duration; the next wave follows.
    WaveData noTemplate = Wave(1.0f, 3);
    noTemplate.MobPrefab = nullptr;
    const std::pair<const char*, WaveData> cases[] = {
        {"no mobs", Wave(1.0f, 0)}, {"a negative count", Wave(1.0f, -3)}, {"no template", noTemplate}};
    for (const auto& [what, empty] : cases) {
        SCOPED_TRACE(what);
        // Spawners and mobs of the earlier cases stay in the scene, so the count is taken afresh
        // for each case.
        const int before = Released();
        MobCreator& spawner = Spawner({empty, Wave(1.0f, 1)});
        spawner.SetParamsMultiplier(1.0f);
        spawner.StartGeneration(false);
        int frames = 0;
        // Stops at the frame that moves on to the second wave. A first wave that never ended would
        // run to 90 and fail the check for 66, which is 6 frames of start delay and 60 of the
        // wave.
        for (; frames < 90 && spawner.CurrentWave() == 0; ++frames) {
            f.rt.Frames(1);
            // Dividing the duration by a count of 0 has no finite result, so the arc is checked in
            // each frame and not only at the end.
            ASSERT_TRUE(std::isfinite(Arc(spawner))) << "frame " << frames;
        }
        EXPECT_EQ(spawner.CurrentWave(), 1);
        EXPECT_NEAR(frames, 66, 2) << "the wave ended after its second (and the 0.1 s start)";
        EXPECT_EQ(Released(), before);
        f.rt.Frames(60 * 8);
        EXPECT_EQ(Released(), before + 1) << "the next wave's mob";
        EXPECT_FALSE(spawner.Generating());
    }
}

TEST_F(SpawnerTest, DeathListenersRunInTheOrderAdded)
{
    // The stage's listener and the spawner's count are added at the release, the mob's own
    // health handler at its start: they hear of a death in that order, before the mob counts
    // as dead.
    mobTemplate->SetLayer(Layers::NameToLayer("Mob"));
    // Added to the template, so every released copy brings its own handler.
    mobTemplate->AddComponent<MobHealthHandler>();
    MobCreator& spawner = Spawner({Wave(1.0f, 1)});
    spawner.SetParamsMultiplier(1.0f);
    // What a listener sees at the moment of the call. The values are copied because the later
    // listeners change them before DoDamage returns.
    struct Seen {
        int32_t Alive;
        int Layer;
        bool Destroyed;
    };
    std::vector<Seen> seen;
    spawner.OnMobDestroyed.Add(
        [&](MobBase* m, MobCreator* s) { seen.push_back({s->AliveMobs(), m->GetGameObject().Layer(), m->IsDestroyed()}); });
    spawner.StartGeneration(false);
    f.rt.Frames(90);
    std::vector<Sitter*> mobs;
    f.rt.Scene().FindObjectsOfType<Sitter>(mobs);
    mobs.erase(std::remove_if(mobs.begin(), mobs.end(), [](Sitter* s) { return s->GetComponent<PhantomMob>(); }), mobs.end());
    ASSERT_EQ(mobs.size(), 1u);
    // One blow far above the health of 10, so the whole chain of listeners runs inside this call.
    mobs[0]->GetComponent<MobHealthHandler>()->DoDamage(100.0f, false);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Alive, 1) << "the spawner's count comes after the stage's listener";
    EXPECT_EQ(seen[0].Layer, Layers::NameToLayer("Mob")) << "the health handler's comes after both";
    EXPECT_FALSE(seen[0].Destroyed);
    EXPECT_EQ(spawner.AliveMobs(), 0);
    // The handler has moved the dead mob to layer 0, which the first listener did not see yet.
    EXPECT_EQ(mobs[0]->GetGameObject().Layer(), 0);
}

TEST_F(SpawnerTest, BetweenWavesItPausesAndShowsTheNextMobInPreviewAndPointer)
{
    // A second mob kind with a picture of its own; the first template gets one too.
    const auto first = std::make_shared<Sprite>();
    // The sprites stay empty: only which of the two objects is shown gets compared.
    const auto second = std::make_shared<Sprite>();
    mobTemplate->GetComponent<MobData>()->Image = first;
    GameObject& other = f.rt.Runtime().Assets().TemplateStore().CreateObject("OtherTemplate");
    SetField(*other.AddComponent<Sitter>(), "_health", 10.0f);
    other.AddComponent<MobData>()->Image = second;
    WaveData next = Wave(1.0f, 1);
    next.MobPrefab = &other;

    MobCreator& spawner = Spawner({Wave(1.0f, 1), next});
    spawner.SetWavesInterval(3.0f);
    spawner.SetParamsMultiplier(1.0f);
    PointerUI* widget = pointers->WidgetOf(spawner.GetPointer());
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->Main, nullptr);
    EXPECT_EQ(widget->Main->Picture, first);
    spawner.StartGeneration(false);
    EXPECT_EQ(spawner.Phantom()->GetGameObject().Name(), "MobTemplate");

    std::vector<double> releases;
    int seen = 0;
    // The releases are due at 0.1 + 1 = 1.1 s and 1.1 + 3 + 1 = 5.1 s, so seven seconds hold both.
    for (int frame = 0; frame < 60 * 7; ++frame) {
        f.rt.Frames(1);
        int now = 0;
        for (GameObject* root : f.rt.Scene().Roots())
            now += (root->Name() == "MobTemplate" || root->Name() == "OtherTemplate") && !root->GetComponent<PhantomMob>();
        if (now > seen) releases.push_back(Time::FrameTime());
        seen = now;
        // Looks at the time between the two releases, once the spawner has moved on to the second
        // wave.
        if (releases.size() == 1 && spawner.CurrentWave() == 1) {
            EXPECT_EQ(spawner.Phantom()->GetGameObject().Name(), "OtherTemplate") << "the preview of the next wave";
            EXPECT_EQ(widget->Main->Picture, second) << "and its picture on the pointer";
        }
    }
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_NEAR(releases[1] - releases[0], 3.0 + 1.0, 0.05) << "the pause between the waves, then a spawn time";
}

TEST_F(SpawnerTest, SpawnerAnimationRunsAtTwoPerSpawnTimeAndRestartsAtEachRelease)
{
    // A clip long enough never to end by itself: it starts over only when the spawner says so.
    auto clip = std::make_shared<AnimationClip>();
    clip->Length = 100.0f;
    // The curve rises by 1 a second, so the portal's x scale tells how many seconds the clip has
    // played since it last started.
    clip->Bindings.push_back({"Portal", "localScale.x", Curve::Linear(0.0f, 0.0f, 100.0f, 100.0f)});
    clip->OnLoaded();
    MobCreator& spawner = Spawner({Wave(8.0f, 4)}); // a spawn time of 2 s
    GameObject& s = spawner.GetGameObject();
    Transform& portal = f.rt.Scene().CreateObject("Portal", &s.GetTransform()).GetTransform();
    auto& animation = *s.AddComponent<ClipAnimation>();
    animation.Clips.push_back({MobCreator::SPAWNER, clip, 1.0f});
    // Set before StartGeneration, which gives the clip its speed.
    SetField(spawner, "_animation", &animation);
    spawner.SetParamsMultiplier(1.0f);
    spawner.StartGeneration(false);
    EXPECT_FLOAT_EQ(animation.GetSpeed(MobCreator::SPAWNER), 1.0f) << "2 / the spawn time";
    int seen = Released();
    float before = 0.0f;
    int restarts = 0;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        // Read before the frame runs, because the frame that releases a mob also sets the clip
        // back.
        before = portal.LocalScale().x;
        f.rt.Frames(1);
        if (Released() == seen) continue;
        seen = Released();
        ++restarts;
        EXPECT_GT(before, 1.8f) << "two seconds at speed 1";
        EXPECT_LT(portal.LocalScale().x, 0.05f) << "started over at the release";
        EXPECT_TRUE(animation.IsPlaying(MobCreator::SPAWNER));
    }
    // Releases come at about 2.1 and 4.1 s; the third, at 6.1 s, lies beyond the five seconds.
    EXPECT_EQ(restarts, 2);
    EXPECT_FLOAT_EQ(animation.GetSpeed(MobCreator::SPAWNER), 1.0f);
}
