/*
 * Loses a running stage in two ways and reads the reason from the loss panel. The fixture starts a
 * quiet stage, a test deals overwhelming damage to the player or to the essential object, and
 * ShownReason waits for the panel and returns its label.
 */
#include "engine/ui/Text.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/world/EssentialHealthHandler.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

// A stage with a lighthouse, lost one way or the other; the loss panel is read once it shows.
class LossReasonTest : public ::testing::Test {
protected:
    LossReasonTest() : stage({{StageFixture::QuietStage()}, {StageFixture::QuietStage()}})
    {
        stage.SetProgress(1, 0);
        stage.Load("LevelScene");
        stage.Press("Start");
        stage.Frames(5);
    }
    std::string ShownReason()
    {
        // Ten seconds at 60 frames a second, to give the panel time to appear after the defeat.
        stage.Frames(600);
        const Transform* panel = stage.Active().FindObject("Hud")->GetTransform().Find("CompletePanel/Card/LosePanel");
        // A missing or hidden panel and a missing label return different markers, so a failed
        // comparison tells which of them it was.
        if (!panel || !panel->GetGameObject().ActiveInHierarchy()) return "<no loss panel>";
        const Transform* reason = panel->Find("Reason");
        return reason ? reason->GetGameObject().GetComponent<Text>()->Value : "<no reason label>";
    }

    StageFixture stage;
};

} // namespace

TEST_F(LossReasonTest, ThePlayersDefeatIsTheReason)
{
    stage.Active().FindObjectOfType<PlayerHealthHandler>()->DoDamage(1e6f, false);
    EXPECT_EQ(ShownReason(), "You were defeated");
}

TEST_F(LossReasonTest, TheDestroyedEssentialIsNamed)
{
    // The damage goes to the essential while the player stays unhurt, so the reason has to come
    // from what was destroyed.
    stage.Active().FindObjectOfType<EssentialHealthHandler>()->DoDamage(1e6f, false);
    EXPECT_EQ(ShownReason(), "The lighthouse was destroyed");
}
