#include "engine/content/AssetDatabase.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/InventoryData.h"
#include "game/ui/Skinfill.h"
#include "game/mobs/MobCreator.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

// One row of the win panel's next-tower picture: the won stage (absolute index) and what
// the picture shows, as whole percentages, or that it is not shown at all.
struct FillRow {
    int32_t Won = 0;
    bool Shown = false;
    int32_t Start = 0, End = 0;
    bool Unlocked = false;

    bool operator==(const FillRow&) const = default;
};

std::string Describe(const FillRow& r)
{
    const std::string stage = std::to_string(r.Won / 5 + 1) + "-" + std::to_string(r.Won % 5 + 1);
    if (!r.Shown) return stage + ": no picture";
    return stage + ": " + std::to_string(r.Start) + "% -> " + std::to_string(r.End) + "%" + (r.Unlocked ? " Unlocked!" : "");
}

// What a player should see, worked out from the catalogue's unlock indices alone: the
// picture of a tower that unlocks within five stages fills one step of the way from the
// last unlock to that one, and is whole exactly when the next stage holds it.
FillRow Expected(const std::vector<int32_t>& unlocks, int32_t won)
{
    FillRow row{won};
    int32_t last = 0;
    int32_t next = -1;
    for (const int32_t u : unlocks) {
        if (u <= won) last = std::max(last, u);
        if (u > won && (next < 0 || u < next)) next = u;
    }
    if (next < 0 || next > won + 5) return row;
    row.Shown = true;
    row.Start = 100 * (won - last) / (next - last);
    row.End = 100 * (won + 1 - last) / (next - last);
    row.Unlocked = won + 1 == next;
    return row;
}

// The shipped catalogue on a campaign of quiet stages, long enough for every unlock.
class NextTowerFillTest : public ::testing::Test {
protected:
    NextTowerFillTest() : stage(std::vector<std::vector<std::string>>(LEVELS, {StageFixture::QuietStage()})) {}

    // Wins stage `won` (absolute index), enters the portal and lets the picture fill.
    FillRow Play(int32_t won)
    {
        stage.SetProgress(won / 5, won % 5);
        stage.Load("LevelScene");
        stage.Press("Start");
        std::vector<MobCreator*> spawners;
        stage.Active().FindObjectsOfType(spawners);
        for (MobCreator* spawner : spawners) {
            for (int i = 0; i < spawner->GetMobsCount(); ++i) stage.Stage().MobDestroyed(nullptr, spawner);
        }
        stage.Stage().CompleteStage();
        stage.Frames(240);
        FillRow row{won};
        const GameObject* picture = stage.Active().FindObject("Skinfill");
        row.Shown = picture && picture->ActiveInHierarchy();
        if (!row.Shown) return row;
        const auto* fill = picture->GetComponent<Skinfill>();
        row.Start = static_cast<int32_t>(fill->StartValue() * 100.0f + 0.001f);
        row.End = static_cast<int32_t>(fill->EndValue() * 100.0f + 0.001f);
        row.Unlocked = picture->GetTransform().Find("Win")->GetGameObject().ActiveSelf();
        return row;
    }

    static constexpr int32_t LEVELS = 6;
    StageFixture stage;
};

} // namespace

TEST_F(NextTowerFillTest, ThePictureIsWholeAndUnlockedExactlyWhenTheNextStageHoldsTheTower)
{
    const auto catalogue = stage.Runtime().Assets().Load<InventoryData>("data/InventoryData.json");
    std::vector<int32_t> unlocks;
    for (const InventoryItemData& group : catalogue->Groups()) unlocks.push_back(group.GetLevelNumber());
    const int32_t lastUnlock = *std::max_element(unlocks.begin(), unlocks.end());
    ASSERT_LT(lastUnlock, LEVELS * 5) << "the campaign of this test is too short for the catalogue";

    int unlockedRows = 0;
    for (int32_t won = 0; won <= lastUnlock; ++won) {
        const FillRow want = Expected(unlocks, won);
        const FillRow got = Play(won);
        EXPECT_EQ(got, want) << "seen " << Describe(got) << ", wanted " << Describe(want);
        unlockedRows += want.Unlocked;
    }
    EXPECT_EQ(unlockedRows, static_cast<int>(unlocks.size()) - (unlocks.front() == 0))
        << "one unlocked picture for every tower earned by winning a stage";
}
