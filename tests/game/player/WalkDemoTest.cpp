/*
 * Plays the WalkDemo scene for twelve simulated seconds and collects what was seen on the way.
 * Sets and latched flags gather the gaits, waypoints, kicks, dust and stops frame by frame, and
 * the expectations are checked once at the end. The order and the length of the phases therefore
 * do not matter, as long as each turns up within the run.
 */
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/player/IKController.h"
#include "game/drivers/WalkDemoDriver.h"
#include "game/util/MovementSystem.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <set>

using game::WalkDemoDriver;

// The demo walks the player's body template round its loop: walking, running with the kick
// of the previous foot at full push, puffs of dust from the run's animation events, stops.
TEST(WalkDemoTest, TheBodyTemplateWalksRunsKicksAndPuffsDust)
{
    testing_support::GameTestRuntime rt;
    engine::Scene& scene = rt.Runtime().Scenes().LoadSceneNow("WalkDemo");
    auto* driver = scene.FindObjectOfType<WalkDemoDriver>();
    auto* body = scene.FindObjectOfType<game::IKController>();
    auto* dust = scene.FindObjectOfType<engine::ParticleEmitter>();
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(dust, nullptr);
    const engine::Vec3 start = body->Foot(0)->Position();

    std::set<WalkDemoDriver::Gait> gaits;
    std::set<size_t> waypoints;
    bool kicked = false, puffed = false, stoppedAfterMoving = false;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        rt.Frames(1);
        gaits.insert(driver->CurrentGait());
        waypoints.insert(driver->CurrentWaypoint());
        // A kick shows as a rotation task on the first child of a foot. It may be gone some frames
        // later, so the flag keeps any sighting.
        for (size_t i = 0; i < 2; ++i)
            kicked = kicked || game::MovementSystem::instance->GetRotationTaskByTransform(*body->Foot(i)->GetChild(0));
        puffed = puffed || !dust->Particles().empty();
        // Standing still counts once a second gait has been seen, which keeps the idle time at the
        // beginning from passing as a stop.
        stoppedAfterMoving = stoppedAfterMoving || (!body->IsMoving() && gaits.size() > 1);
    }
    EXPECT_EQ(gaits, (std::set<WalkDemoDriver::Gait>{WalkDemoDriver::Gait::IDLE, WalkDemoDriver::Gait::WALK,
                                                     WalkDemoDriver::Gait::RUN}));
    EXPECT_EQ(waypoints.size(), 5u) << "the whole loop";
    EXPECT_TRUE(kicked);
    EXPECT_TRUE(puffed);
    EXPECT_TRUE(stoppedAfterMoving);
    EXPECT_GT(engine::Vec3::Distance(body->Foot(0)->Position(), start), 0.0f);
}
