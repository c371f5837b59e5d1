/*
 * Exercises the services a Runtime owns: the store and analytics that need opening, and vibration,
 * scenes and physics. One Runtime may exist at a time, and the static accessors reach it while it
 * lives. Tests that need the end of a run therefore destroy the runtime, by reset() or by leaving
 * a block, before checking what remains or building the next.
 */
#include "engine/platform/Runtime.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

using namespace engine;
using testing_support::TempDir;

namespace {

std::unique_ptr<Runtime> MakeRuntime() { return std::make_unique<Runtime>(Runtime::Options{TIDEWELL_ASSETS_DIR, 1}); }

// A file that cannot be opened gives an empty string, so a search in the result simply finds
// nothing.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(RuntimeServicesTest, StoreAndAnalyticsAreThereOnlyOnceOpened)
{
    // Declared before the runtime so that the folder outlives the services holding files in it.
    const TempDir dir;
    auto runtime = MakeRuntime();
    EXPECT_FALSE(runtime->HasStore());
    EXPECT_THROW(runtime->Store(), std::logic_error);
    EXPECT_THROW(runtime->Analytics(), std::logic_error);

    runtime->OpenStore(dir.Path() / "progress.db");
    runtime->OpenAnalytics(dir.Path() / "analytics.jsonl");
    EXPECT_TRUE(runtime->HasStore());
    EXPECT_EQ(&Runtime::Instance().Store(), &runtime->Store());
    // A second open is refused even for a different path.
    EXPECT_THROW(runtime->OpenStore(dir.Path() / "other.db"), std::logic_error);
    EXPECT_THROW(runtime->OpenAnalytics(dir.Path() / "other.jsonl"), std::logic_error);
}

TEST(RuntimeServicesTest, ASecondRuntimeStartsWithFreshServices)
{
    const TempDir dir;
    auto first = MakeRuntime();
    first->OpenStore(dir.Path() / "first.db");
    first->Store().SetInt("coins", 5);
    first->Vibration().SetAvailable(false);
    // Fails the test if the second runtime's Vibrate(30) below still reaches this sink.
    first->Vibration().SetDeviceSink([](int64_t) { FAIL() << "the first run's device outlived it"; });
    // Has to come before the next MakeRuntime(), which throws while another runtime lives.
    first.reset();

    auto second = MakeRuntime();
    EXPECT_FALSE(second->HasStore()) << "the first run's store is not the second's";
    second->OpenStore(dir.Path() / "second.db");
    EXPECT_FALSE(second->Store().HasKey("coins"));
    EXPECT_TRUE(second->Vibration().Available());
    second->Vibration().Vibrate(30);
    EXPECT_EQ(second->Vibration().Pulses(), std::vector<int64_t>{30});
}

TEST(RuntimeServicesTest, EndingTheRunSavesTheStoreAndFlushesTheAnalytics)
{
    const TempDir dir;
    {
        auto runtime = MakeRuntime();
        runtime->OpenStore(dir.Path() / "progress.db");
        runtime->OpenAnalytics(dir.Path() / "analytics.jsonl");
        runtime->Store().SetInt("coins", 7);
        runtime->Analytics().Report("quit", {{"wave", 3}});
    }
    // The block's end destroyed the runtime, so this reads what that wrote out.
    EXPECT_EQ(SettingsStore(dir.Path() / "progress.db").GetInt("coins"), 7);
    EXPECT_NE(ReadFile(dir.Path() / "analytics.jsonl").find(R"("event":"quit")"), std::string::npos);
}

TEST(RuntimeServicesTest, TheRunsScenesAndPhysicsAreReachableWhileItLivesAndNoLonger)
{
    auto runtime = MakeRuntime();
    EXPECT_THROW(MakeRuntime(), std::logic_error) << "one runtime at a time";
    EXPECT_EQ(&Runtime::Instance(), runtime.get()) << "the refused second one leaves the first in place";
    EXPECT_EQ(&SceneManager::Instance(), &runtime->Scenes());
    EXPECT_EQ(PhysicsWorld::Current(), &runtime->Physics());
    runtime.reset();
    // With no runtime, Current() gives null whereas Instance() throws.
    EXPECT_EQ(SceneManager::Current(), nullptr);
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    EXPECT_THROW(Runtime::Instance(), std::logic_error);
}
