/*
 * Checks the events file down to its bytes, first by calling the static GameEvents functions
 * directly and then by letting a spawner, a mob and the currency system report for themselves. A
 * line goes out only between Open and Close and carries the frame number of the moment it was
 * emitted, so the tests advance the runtime by known numbers of frames and then read the file
 * back. Those that use game objects finish their set-up before Open, which keeps events of the
 * set-up out of the file.
 */
#include "game/services/GameEvents.h"

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/CurrencySystem.h"
#include "game/mobs/MobCreator.h"
#include "game/mobs/MobData.h"
#include "game/mobs/PhantomMob.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/MobFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

using game::GameEvents;
using testing_support::TempDir;
namespace fs = std::filesystem;
using testing_support::ReadFile;

namespace {

// Adds nothing to MobBase. It gives the template a concrete mob component that takes damage and
// dies through the base class alone.
class EventSitter final : public game::MobBase {
    TW_COMPONENT(EventSitter)
};
TW_REGISTER_COMPONENT(EventSitter)

// Every test ends with the events file closed, so no other test writes into it.
class GameEventsTest : public ::testing::Test {
protected:
    void TearDown() override { GameEvents::Close(); }

    TempDir dir;
    // Built from dir, so it must be declared after it. This is only a path; the file appears when
    // a test opens or writes it.
    fs::path file = dir.Path() / "events.jsonl";
};

} // namespace

TEST_F(GameEventsTest, EachEventIsOneLineWithTheFrameTheNameAndItsFieldsInOrder)
{
    testing_support::GameTestRuntime rt;
    GameEvents::Open(file);
    // Three frames now and two more further down give the lines their frame numbers, 3 and then 5.
    rt.Frames(3);
    GameEvents::StageStart(1, 4);
    GameEvents::GroupStart(2);
    GameEvents::MobSpawned("Grunt", 0);
    GameEvents::MobDestroyed("Bat");
    GameEvents::TowerPlaced("Axe", {3, 7});
    GameEvents::TowerDestroyed("Tesla", {0, -1});
    rt.Frames(2);
    GameEvents::PlayerHit(2.5f);
    GameEvents::PlayerDead();
    GameEvents::EssentialDestroyed();
    // The smallest int32, written as a subtraction because 2147483648 does not fit an int and so
    // cannot simply be negated.
    GameEvents::WavesEnd(-2147483647 - 1);
    GameEvents::StageComplete();
    GameEvents::StageFailed();
    GameEvents::StageEnd(true, 0.25f, 1.0f);
    GameEvents::MoneyChanged(0.1f);
    GameEvents::EndlessSpawn(1.1f, 4.5f);
    GameEvents::EndlessEnd(61.25f, 37);
    // Texts are JSON strings; JSON has no NaN or infinity.
    GameEvents::Emit("odd", {{"text", std::string_view("say \"hi\"\\\n\x01")},
                             {"nan", std::numeric_limits<float>::quiet_NaN()},
                             {"inf", -std::numeric_limits<float>::infinity()},
                             {"tiny", 1e-7f},
                             {"big", int64_t{1} << 40}});
    ASSERT_TRUE(GameEvents::Close());
    EXPECT_EQ(ReadFile(file), "{\"frame\":3,\"event\":\"stage_start\",\"level\":1,\"stage\":4}\n"
                              "{\"frame\":3,\"event\":\"group_start\",\"index\":2}\n"
                              "{\"frame\":3,\"event\":\"mob_spawned\",\"mob\":\"Grunt\",\"group\":0}\n"
                              "{\"frame\":3,\"event\":\"mob_destroyed\",\"mob\":\"Bat\"}\n"
                              "{\"frame\":3,\"event\":\"tower_placed\",\"item\":\"Axe\",\"cell\":[3,7]}\n"
                              "{\"frame\":3,\"event\":\"tower_destroyed\",\"item\":\"Tesla\",\"cell\":[0,-1]}\n"
                              "{\"frame\":5,\"event\":\"player_hit\",\"damage\":2.5}\n"
                              "{\"frame\":5,\"event\":\"player_dead\"}\n"
                              "{\"frame\":5,\"event\":\"essential_destroyed\"}\n"
                              "{\"frame\":5,\"event\":\"waves_end\",\"reward\":-2147483648}\n"
                              "{\"frame\":5,\"event\":\"stage_complete\"}\n"
                              "{\"frame\":5,\"event\":\"stage_failed\"}\n"
                              "{\"frame\":5,\"event\":\"stage_end\",\"won\":1,\"health\":0.25,\"essential\":1}\n"
                              "{\"frame\":5,\"event\":\"money\",\"balance\":0.1}\n"
                              "{\"frame\":5,\"event\":\"endless_spawn\",\"strength\":1.1,\"countdown\":4.5}\n"
                              "{\"frame\":5,\"event\":\"endless_end\",\"time\":61.25,\"mobs\":37}\n"
                              "{\"frame\":5,\"event\":\"odd\",\"text\":\"say \\\"hi\\\"\\\\\\n\\u0001\",\"nan\":null,"
                              "\"inf\":null,\"tiny\":1e-07,\"big\":1099511627776}\n");
}

TEST_F(GameEventsTest, NothingIsWrittenWithoutAFileAndOpeningEmptiesIt)
{
    testing_support::GameTestRuntime rt; // the clock starts at frame 0
    EXPECT_FALSE(GameEvents::Enabled());
    GameEvents::StageStart(0, 0); // no file: nothing happens
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // has to clear it.
    std::ofstream(file) << "an earlier run\n";
    GameEvents::Open(file);
    EXPECT_TRUE(GameEvents::Enabled());
    EXPECT_EQ(ReadFile(file), "");
    GameEvents::StageComplete();
    // Lines are in the file as soon as they are emitted, before the file is closed.
    EXPECT_EQ(ReadFile(file), "{\"frame\":0,\"event\":\"stage_complete\"}\n");
    EXPECT_TRUE(GameEvents::Close());
    EXPECT_FALSE(GameEvents::Enabled());
    // After Close an event is dropped again, so the file below still holds its single line.
    GameEvents::StageFailed();
    EXPECT_EQ(ReadFile(file), "{\"frame\":0,\"event\":\"stage_complete\"}\n");
}

TEST_F(GameEventsTest, AFileThatCannotBeWrittenIsRefusedByName)
{
    // Two ways to fail: a parent directory that does not exist, and a path that is itself a
    // directory.
    for (const fs::path& bad : {dir.Path() / "missing" / "events.jsonl", dir.Path()}) {
        SCOPED_TRACE(bad.string());
        try {
            GameEvents::Open(bad);
            FAIL() << "opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
        }
        // A failed Open must leave reporting off, so that later events are not sent to a file that
        // never opened.
        EXPECT_FALSE(GameEvents::Enabled());
    }
}

TEST_F(GameEventsTest, SpawnersAndMobsReportReleasesAndDeaths)
{
    testing_support::MobFixture f({"......", "......"});
    f.Start();
    // Created in the template store and not in the scene, so the template itself is not among the
    // scene's roots counted below.
    engine::GameObject& mobTemplate = f.rt.Runtime().Assets().TemplateStore().CreateObject("Grunt");
    // With 10 health, one hit of 25 kills.
    testing_support::SetField(*mobTemplate.AddComponent<EventSitter>(), "_health", 10.0f);
    mobTemplate.AddComponent<game::MobData>();
    mobTemplate.AddComponent<engine::MeshRenderer>();
    engine::GameObject& s = f.rt.Scene().CreateObject("Spawner");
    s.GetTransform().SetPosition(f.Stand(2, 1));
    auto& spawner = *s.AddComponent<game::MobCreator>();
    // The spawner's index is what the mob_spawned lines must carry as their group.
    spawner.SetIndex(3);
    game::WaveData wave;
    wave.WaveDuration = 1.0f;
    wave.CountMobs = 2;
    wave.MobPrefab = &mobTemplate;
    spawner.SetWaves({wave});
    f.rt.Frames(1);

    GameEvents::Open(file);
    spawner.StartGeneration(false);
    // The wave of two mobs lasts one second; the frames run past its end so that both are out.
    f.rt.Frames(90);
    std::vector<EventSitter*> mobs;
    for (engine::GameObject* root : f.rt.Scene().Roots()) {
        // Roots that carry a PhantomMob are left out, so only the real releases have to number
        // two.
        if (auto* mob = root->GetComponent<EventSitter>(); mob && root->Name() == "Grunt" && !root->GetComponent<game::PhantomMob>())
            mobs.push_back(mob);
    }
    ASSERT_EQ(mobs.size(), 2u);
    mobs[0]->DecreaseHealth(25.0f);
    mobs[0]->DecreaseHealth(25.0f); // a dead mob does not die again
    ASSERT_TRUE(GameEvents::Close());

    const std::vector<std::string> lines = testing_support::Lines(ReadFile(file));
    // Two releases and one death. A second death line for the mob hit twice would make it four.
    ASSERT_EQ(lines.size(), 3u) << ReadFile(file);
    EXPECT_NE(lines[0].find("\"event\":\"mob_spawned\",\"mob\":\"Grunt\",\"group\":3}"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"event\":\"mob_spawned\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"event\":\"mob_destroyed\",\"mob\":\"Grunt\"}"), std::string::npos) << lines[2];
    // No frame has run since the hits, so the clock still shows the frame of the death. Searching
    // backwards from position 0 tests that the line begins with this text.
    EXPECT_EQ(lines[2].rfind("{\"frame\":" + std::to_string(engine::Time::FrameCount()) + ",", 0), 0u) << lines[2];
}

TEST_F(GameEventsTest, EveryChangeOfTheBalanceIsReported)
{
    testing_support::GameTestRuntime rt;
    engine::GameObject& o = rt.Scene().CreateObject("Currency");
    // Inactive while the component is added and its field set, so the balance is already 100 when
    // the object becomes active.
    o.SetActive(false);
    auto* currency = o.AddComponent<game::CurrencySystem>();
    testing_support::SetField(*currency, "money", 100.0f);
    o.SetActive(true);
    rt.Frames(1);

    GameEvents::Open(file);
    currency->AddMoney(0.5f);
    EXPECT_FALSE(currency->DecreaseMoney(200.0f)); // refused: no change, no event
    EXPECT_TRUE(currency->DecreaseMoney(60.0f));
    rt.Frames(30); // the saving routine stores the balance again, but it does not change
    ASSERT_TRUE(GameEvents::Close());
    // 100 + 0.5 = 100.5, then 100.5 - 60 = 40.5. The line gives the new balance, not the amount of
    // the change.
    EXPECT_EQ(ReadFile(file), "{\"frame\":1,\"event\":\"money\",\"balance\":100.5}\n"
                              "{\"frame\":1,\"event\":\"money\",\"balance\":40.5}\n");
}
