/*
 * Tests two things in the world that answer to what stands on them. PortalTest walks a player into
 * a portal and counts the entries its EnterTrigger reports, with the portal closed and open.
 * TutorialTest loads a first-level stage, presses Start and puts towers straight onto the tutorial
 * mark, to see which kind lets the first spawner and the wagon go. Both run on frames, so a check
 * that something does not happen must wait long enough for it to have happened.
 */
#include "engine/content/AssetDatabase.h"
#include "game/flow/StageManager.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobCreator.h"
#include "game/world/EnterTrigger.h"
#include "game/world/EssentialObject.h"
#include "game/world/PortalObject.h"
#include "game/world/TowerBase.h"
#include "game/world/TutorialObject.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

// The player on a lane with a portal on its far end.
class PortalTest : public ::testing::Test, protected testing_support::PlayerFixture {
protected:
    PortalTest() : PlayerFixture(OpenField(9, 3))
    {
        GameObject& gate = Instantiate(rt.Runtime().Assets().LoadTemplate("templates/world/Portal.json"));
        // The portal stands three cells to the right of the player's start in the same row, so a
        // push along x alone leads into it.
        gate.GetTransform().SetPosition(Cell(6, 1));
        portal = gate.GetComponent<PortalObject>();
        gate.GetComponent<EnterTrigger>()->OnActivated.AddListener([this] { ++entered; });
        StandOn(3, 1);
        Frames(1);
    }
    // Walks right into the portal's cell, then back left out of it.
    void WalkInAndOut()
    {
        // Each walk starts from the same cell, so the frame counts below fit every call.
        StandOn(3, 1);
        Push(1.0f, 0.0f);
        Frames(40);
        Push(-1.0f, 0.0f);
        // The way back gets 20 frames more than the way in, so the player is clear of the portal
        // before the next walk; without leaving, a second entry could not be told from a long
        // stay.
        Frames(60);
        Release();
        Frames(30);
    }

    PortalObject* portal = nullptr;
    int entered = 0;
};

} // namespace

TEST_F(PortalTest, AClosedPortalBlocksAndAnOpenOneReportsEachEntryOnce)
{
    portal->SetActivePortal(false);
    Push(1.0f, 0.0f);
    // More than twice the 40 frames in which WalkInAndOut enters an open portal, so falling short
    // here is due to the portal and not to lack of time.
    Frames(90);
    EXPECT_LT(Position().x, Cell(6, 1).x - 0.5f) << "a closed portal stands like a wall";
    EXPECT_EQ(entered, 0);
    EXPECT_FALSE(portal->GetGameObject().GetTransform().Find("Glow")->GetGameObject().ActiveSelf());

    // Back to the start before the portal opens, so that the player pressed against it is not
    // counted as an entry.
    StandOn(3, 1);
    portal->SetActivePortal(true);
    EXPECT_TRUE(portal->GetGameObject().GetTransform().Find("Glow")->GetGameObject().ActiveSelf());
    WalkInAndOut();
    EXPECT_EQ(entered, 1);
    WalkInAndOut();
    EXPECT_EQ(entered, 2) << "once per entry";
}

TEST_F(PortalTest, SettingTheCaptionShowsIt)
{
    EXPECT_EQ(portal->Caption(), "") << "hidden until a text is set";
    portal->SetText("Level 4");
    EXPECT_EQ(portal->Caption(), "Level 4");
    EXPECT_TRUE(portal->GetGameObject().GetTransform().Find("Caption")->GetGameObject().ActiveSelf());
}

namespace {

const std::vector<std::string> FIELD = StageFixture::Field();

// A first-level stage: a Crossbow mark, a spawner of each index and a wagon on a route.
class TutorialTest : public ::testing::Test {
protected:
    TutorialTest()
        : stage({{StageFixture::Map(FIELD, StageFixture::Tutorial(5, 5, 2, "templates/towers/Crossbow.json") + ", " +
                                              StageFixture::Spawner(6, 9, 0, 0, "1 x templates/mobs/Grunt.json over 1") +
                                              ", " + StageFixture::Spawner(7, 9, 4, 1, "1 x templates/mobs/Grunt.json over 1") +
                                              ", " + StageFixture::Route(8, {{2, 0}, {6, 0}}))}})
    {
        stage.SetProgress(0, 0);
        stage.Load("LevelScene");
        // Start is pressed here, yet the spawners and the wagon still wait for the mark. That held
        // state is where the test begins.
        stage.Press("Start");
        mark = stage.Active().FindObjectOfType<TutorialObject>();
        wagon = stage.Active().FindObjectOfType<EssentialObject>();
        // Borrowed pointers: the stage owns the creators, so these are good only while its scene
        // is loaded. The test relies on their order, with index 0 first.
        for (const auto& c : stage.Stage().Creators()) spawners.push_back(c.Get());
    }
    // A tower of a template standing on the mark.
    GameObject& PlaceOnMark(GameObject& towerTemplate)
    {
        GameObject& tower = Instantiate(towerTemplate);
        // The tower is set down directly, without the player's placing, so the mark has to find it
        // by itself in the frames that follow.
        tower.GetTransform().SetPosition(mark->GetTransform().Position());
        return tower;
    }
    GameObject& Template(const char* path) { return stage.Runtime().Assets().LoadTemplate(path); }
    Vec3 WagonAt() const { return wagon->GetTransform().Position(); }
    bool MobOut() { return stage.Active().FindObjectOfType<MobBase>() != nullptr; }

    StageFixture stage;
    TutorialObject* mark = nullptr;
    EssentialObject* wagon = nullptr; // carried by its route's controller
    std::vector<MobCreator*> spawners;
};

} // namespace

TEST_F(TutorialTest, OnlyTheExactKindOfTowerOnTheMarkStartsTheFirstGroupAndTheEssentials)
{
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(wagon, nullptr);
    ASSERT_EQ(spawners.size(), 2u);
    const Vec3 wagonStart = WagonAt();

    GameObject& axe = PlaceOnMark(Template("templates/towers/Axe.json"));
    stage.Frames(60);
    EXPECT_TRUE(mark->GetGameObject().ActiveSelf()) << "another kind changes nothing";
    EXPECT_FALSE(spawners[0]->Generating());
    // Removed before the next try, so that one tower at a time stands on the mark.
    Destroy(axe);

    // A tower of a kind derived from the one asked for does not count either.
    GameObject& plain = stage.Runtime().Assets().TemplateStore().CreateObject("PlainTower");
    // The example is now a plain TowerBase. The Crossbow's component can also be fetched as a
    // TowerBase, so a check that accepts derived types would take it; the mark must compare the
    // exact type.
    mark->SetTowerExample(plain.AddComponent<TowerBase>());
    GameObject& derived = PlaceOnMark(Template("templates/towers/Crossbow.json"));
    stage.Frames(60);
    EXPECT_TRUE(mark->GetGameObject().ActiveSelf());
    Destroy(derived);
    // The Crossbow becomes the example again, now that the derived tower is gone, so the last
    // placement is an exact match.
    mark->SetTowerExample(Template("templates/towers/Crossbow.json").GetComponent<TowerBase>());
    stage.Frames(10);
    // 60 + 60 + 10 = 130 frames have passed since the first tower, more than the one-second start
    // delay of a route without timing of its own, so the wagon is truly held and not just pausing.
    EXPECT_EQ(WagonAt(), wagonStart) << "the wagon waits as well";

    PlaceOnMark(Template("templates/towers/Crossbow.json"));
    stage.Frames(5);
    EXPECT_FALSE(mark->GetGameObject().ActiveSelf()) << "the mark is gone";
    EXPECT_TRUE(spawners[0]->Generating()) << "index 0";
    EXPECT_FALSE(spawners[1]->Generating()) << "index 1 waits for its turn";
    // With the 5 frames above this makes 75, or 1.25 s, just past the one second the spawner is
    // given for its single mob. A pause before the group would make the mob late.
    stage.Frames(70);
    EXPECT_TRUE(MobOut()) << "no start pause: the first mob comes after its spawn time";
    // 255 frames, or 4.25 s, after the right tower was placed, which leaves ample time after the
    // route's start delay for the wagon to have moved.
    stage.Frames(180);
    EXPECT_NE(WagonAt(), wagonStart) << "the wagon set off";
}
