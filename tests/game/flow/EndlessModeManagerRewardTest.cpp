/*
 * Checks what an endless run pays when the player dies: the rate per second times the time
 * survived, with the fraction cut off. Each case loads the arena, overrides the rate, presses the
 * start button, ticks a set number of frames and kills the player. The payment is then read from
 * the currency balance and from the text on the complete panel, which must agree. Time advances by
 * fixed ticks of 1/60 s, so the machine's speed does not matter.
 */
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/EndlessModeManager.h"
#include "game/services/GameConfig.h"
#include "game/services/GameEvents.h"
#include "game/flow/GameSetup.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystem.h"
#include "game/player/PlayerHealthHandler.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

struct RewardCase {
    float MoneyForSecond;
    int Frames; // of 1/60 s survived
    int32_t Paid;
};
// GoogleTest prints a parameter through this operator, so a failing case shows its rate and frames
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const RewardCase& c)
{
    return out << c.MoneyForSecond << " a second for " << c.Frames << " frames";
}

// The shipped arena on a fresh store: a run of a given length ended by the player's death.
class EndlessRewardTest : public ::testing::TestWithParam<RewardCase> {
protected:
    EndlessRewardTest()
        : runtime(Runtime::Options{TIDEWELL_ASSETS_DIR, 1})
    {
        runtime.OpenStore(dir.Path() / "progress.db");
        runtime.OpenAnalytics(dir.Path() / "analytics.jsonl");
        RegisterGameFormats(runtime.Assets());
        // The pause state is set through a static call and could be left over from an earlier
        // test, so it is cleared before a run.
        GameConfig::SetPause(false);
    }
    void TearDown() override { GameEvents::Close(); }

    Scene& Active() { return runtime.Scenes().Active(); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) runtime.Tick(1.0f / 60.0f);
    }
    void PressStart()
    {
        std::vector<Button*> buttons;
        Active().FindObjectsOfType(buttons);
        for (Button* b : buttons) {
            // Returns at the first match, so the FAIL below is reached only when no button has the
            // name. FAIL leaves just this helper; the test body goes on, and its timer check then
            // stops it.
            if (b->GetGameObject().Name() == "Start") return b->Click();
        }
        FAIL() << "no start control";
    }
    std::string MoneyText()
    {
        const Transform* t = Active().FindObject("Hud")->GetTransform().Find("CompletePanel/Card/Stats/Money");
        return t ? t->GetGameObject().GetComponent<Text>()->Value : "<none>";
    }

    // Members are destroyed in reverse order, so the runtime goes before the directory that holds
    // its open store and analytics files.
    testing_support::TempDir dir;
    Runtime runtime;
};

} // namespace

TEST_P(EndlessRewardTest, TheRunPaysItsMoneyPerSecondTimesTheTimeTruncated)
{
    const RewardCase c = GetParam();
    // The balance starts at zero and is set before the scene loads, so the money read at the end
    // is the payment alone.
    runtime.Store().SetFloat(Progress::MONEY, 0.0f);
    runtime.Scenes().LoadSceneNow("EndlessLevelScene");
    Frames(1);
    auto& manager = *Active().FindObjectOfType<EndlessModeManager>();
    // The override follows the scene load, which brings the authored rate, and comes before the
    // start, so the whole run uses the case's rate.
    testing_support::SetField(manager, "_moneyForSecond", c.MoneyForSecond);
    auto& player = *Active().FindObjectOfType<PlayerHealthHandler>();
    player.IncreaseHealthBy(1000.0f); // no mob ends the run before the test does
    PressStart();
    Frames(c.Frames);
    // The frame run before the start must not count: 2562 frames after it give 42.7 s. A wrong
    // time would make the payment below meaningless, so the test stops here.
    ASSERT_NEAR(manager.Timer(), static_cast<float>(c.Frames) / 60.0f, 1e-3f);
    player.DoDamage(1e9f, false);

    // At 2.5 a second, 42.7 s make 106.75 and pay 106, where rounding would pay 107. The case of
    // 0.133 over 30 s makes 3.99 and still pays 3.
    EXPECT_FLOAT_EQ(Active().FindObjectOfType<CurrencySystem>()->Money(), static_cast<float>(c.Paid));
    EXPECT_EQ(MoneyText(), "Money Earned: <color=yellow>" + std::to_string(c.Paid) + "</color>");
}

// The products: 106.75, 25.75, 38.43, 0.5 and 3.99 are all paid without their fraction.
INSTANTIATE_TEST_SUITE_P(Runs, EndlessRewardTest,
                         ::testing::Values(RewardCase{2.5f, 2562, 106}, RewardCase{2.5f, 618, 25}, RewardCase{0.9f, 2562, 38},
                                           RewardCase{0.25f, 120, 0}, RewardCase{0.133f, 1800, 3}));
