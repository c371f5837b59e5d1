/*
 * Checks the path search of PathCreator on small maps drawn as text rows, where '.' is ground, '#'
 * an obstacle and a space a hole. A test builds the scene with Build, places essentials, calls
 * Wire to wake the path creator, and then moves the player or adds towers before it searches.
 * FindPath goes to one given point, while FindMinPath picks among the player, the essentials and
 * the towers. Both write into a path used as a stack: back() is the cell to enter next. The
 * remaining tests cover the step costs, a change of grid and GeneratePath.
 */
#include "game/map/PathCreator.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerInventory.h"
#include "game/world/DummyTower.h"
#include "game/world/EssentialObject.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"
#include "tests/support/GridFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::GridFixture;

namespace {

// A 12 x 8 open field with a wall and a pit for the tests that need them.
const std::vector<std::string> FIELD = {
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
};

// The components are owned by the scene, and the raw pointers here only refer to them. Build must
// run before any helper, because grid, paths and inventory are empty until then.
class PathCreatorTest : public ::testing::Test {
protected:
    // The radius goes into the game config and decides how near the player or an attack tower must
    // be to draw a mob. The Paths object stays inactive here, so its component doesn't wake before
    // Wire has set the mode.
    void Build(const std::vector<std::string>& rows, float radius = 2.0f)
    {
        testing_support::MakeGameConfig(rt.Scene(), rt.Dir(), radius);
        GameObject& playerObject = rt.Scene().CreateObject("Player");
        playerObject.AddComponent<PlayerController>();
        inventory = playerObject.AddComponent<PlayerInventory>();
        player = &playerObject.GetTransform();
        player->SetPosition({100, 0, 100}); // far away unless a test moves it
        grid = std::make_unique<GridFixture>(rt.Scene(), rows);
        GameObject& pathsObject = rt.Scene().CreateObject("Paths");
        pathsObject.SetActive(false);
        paths = pathsObject.AddComponent<PathCreator>();
        testing_support::SetField(*paths, "_mapHandler", grid->Map);
    }
    // Wakes the path creator once the level's essentials stand.
    void Wire(bool endless = false)
    {
        // The mode is set before activation, so that the component already finds it when it wakes;
        // the one frame afterwards lets its start-up run.
        testing_support::SetField(*paths, "_endlessMode", endless);
        paths->GetGameObject().SetActive(true);
        rt.Frames(1);
    }

    // Turns the stack round, so the list reads in walking order from the next cell to the last.
    // Counting down with i-- > 0 keeps the unsigned index valid and gives an empty list for an
    // empty path.
    std::vector<Vec2i> Cells(const PathCreator::Path& path) const
    {
        std::vector<Vec2i> out;
        for (size_t i = path.size(); i-- > 0;) out.push_back(path[i]->GridPosition);
        return out;
    }
    // Cells count from 1 at the bottom left, while the text rows run from the top: character c of
    // row r in a map of n rows is cell (c + 1, n - r). In the four-row map further down, the '#'
    // at character 4 of row 1 is therefore cell (5, 3). Index 0 is the rim around the field.
    Vec3 At(int x, int y) { return GridFixture::Centre(grid->Map->Cell(x, y)); }
    // The object hangs under the first child of the level, and the tests create it before Wire.
    // The order of creation matters where several essentials compete.
    Transform& Essential(int x, int y)
    {
        GameObject& e = rt.Scene().CreateObject("Essential", grid->Level->GetTransform().GetChild(0));
        e.GetTransform().SetPosition(At(x, y));
        e.AddComponent<EssentialObject>();
        return e.GetTransform();
    }
    // Stands in for the player placing a tower. The type is set before the event fires, since the
    // path creator sorts the tower into its lists by that type, and Wire must have run for the
    // tower to be noticed.
    template <class T>
    T& Tower(int x, int y, TowerType type)
    {
        GameObject& t = rt.Scene().CreateObject("Tower");
        t.GetTransform().SetPosition(At(x, y));
        T& tower = *t.AddComponent<T>();
        testing_support::SetField(tower, "_towerType", type);
        inventory->OnObjectPlaced.Invoke(&tower);
        return tower;
    }

    // Declared first and so destroyed last: the grid fixture is built in this runtime's scene and
    // has to go before it.
    testing_support::GameTestRuntime rt;
    std::unique_ptr<GridFixture> grid;
    PathCreator* paths = nullptr;
    PlayerInventory* inventory = nullptr;
    Transform* player = nullptr;
    // Shared output of the searches; a successful search replaces what the one before left in it.
    PathCreator::Path path;
};

} // namespace

// An ordinary search leaves the start cell out, so going from column 2 to column 5 gives three
// cells. An offset of 0.2 still rounds to the start cell, which counts as no path rather than as
// an empty success.
TEST_F(PathCreatorTest, StraightSearchOnOpenGround)
{
    Build(FIELD);
    Wire();
    ASSERT_TRUE(paths->FindPath(At(2, 2), At(5, 2), MobType::WALKING, path));
    EXPECT_EQ(Cells(path), (std::vector<Vec2i>{{3, 2}, {4, 2}, {5, 2}})) << "top first, goal at the bottom";
    EXPECT_FALSE(paths->FindPath(At(2, 2), At(2, 2) + Vec3{0.2f, 0, 0}, MobType::WALKING, path)) << "same cell";
    EXPECT_FALSE(paths->FindPath({-20, 0, 0}, At(2, 2), MobType::WALKING, path)) << "outside the grid";
}

// Within the short distance no search is needed and the result has another shape: the goal lies at
// back() and the start at front(), the reverse of an ordinary path, whose goal is at front().
TEST_F(PathCreatorTest, CloseTargetGivesATwoCellStackWithTheEndOnTop)
{
    Build(FIELD);
    Wire();
    ASSERT_TRUE(paths->FindPath(At(3, 3), At(3, 3) + Vec3{1.5f, 0, 0}, MobType::WALKING, path));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path.back()->GridPosition, Vec2i(4, 3)) << "x = 4.5 rounds to the even column";
    EXPECT_EQ(path.front()->GridPosition, Vec2i(3, 3));
}

TEST_F(PathCreatorTest, BusyCellsAreNeverEnteredAndABusyGoalHasNoPath)
{
    Build(FIELD);
    Wire();
    // Blocks the straight line, so the path has to leave row 2 to get past column 4.
    grid->Map->Cell(4, 2).MapObject->SetBusy(true);
    ASSERT_TRUE(paths->FindPath(At(2, 2), At(6, 2), MobType::WALKING, path));
    for (const Vec2i& c : Cells(path)) EXPECT_NE(c, Vec2i(4, 2));
    // Now the goal itself is busy. Four columns away that means failure, but from the neighbouring
    // cell (5, 2) the short-distance rule still answers.
    grid->Map->Cell(6, 2).MapObject->SetBusy(true);
    EXPECT_FALSE(paths->FindPath(At(2, 2), At(6, 2), MobType::WALKING, path));
    EXPECT_TRUE(paths->FindPath(At(5, 2), At(6, 2), MobType::WALKING, path)) << "the short-distance rule ignores busy";
}

// The short-distance rule skips the check for busy cells but not the one for the mob's kind, so
// rim, obstacle and hole still refuse a walker even from next door.
TEST_F(PathCreatorTest, ACloseGoalTheKindMayNotEnterHasNoPath)
{
    Build({
        "............",
        "....#.......",
        "............",
        ".....  .....",
    });
    Wire();
    // Lifts the start above the cell's centre, so the short distance is tried with a height
    // difference as well.
    const Vec3 up{0, 0.7f, 0};
    // Next to the rim, an obstacle and a hole, all within the short distance.
    EXPECT_FALSE(paths->FindPath(At(3, 1) + up, At(3, 0), MobType::WALKING, path)) << "the rim";
    EXPECT_FALSE(paths->FindPath(At(4, 3) + up, At(5, 3), MobType::WALKING, path)) << "an obstacle";
    EXPECT_FALSE(paths->FindPath(At(5, 2) + up, At(6, 1), MobType::WALKING, path)) << "a hole, for walkers";
    // The same diagonal step that a walker was refused succeeds for a flier, with the goal on top
    // and the start below it.
    ASSERT_TRUE(paths->FindPath(At(5, 2) + up, At(6, 1), MobType::FLYING, path)) << "a hole, for fliers";
    EXPECT_EQ(Cells(path), (std::vector<Vec2i>{{6, 1}, {5, 2}}));
    EXPECT_FALSE(paths->FindPath(At(6, 1) + up, At(6, 0), MobType::FLYING, path)) << "the rim, for fliers";
}

// The pit fills columns 6 and 7 in rows 2 to 7, leaving only the top and bottom rows as a way
// round. A flier crosses in three cells, so a walker's path must be longer than three.
TEST_F(PathCreatorTest, HolesAreCrossedByFlyingMobsOnly)
{
    Build({
        "............",
        ".....  .....",
        ".....  .....",
        ".....  .....",
        ".....  .....",
        ".....  .....",
        ".....  .....",
        "............",
    });
    Wire();
    // Across the pit from column 5 to column 8 in the middle row.
    ASSERT_TRUE(paths->FindPath(At(5, 4), At(8, 4), MobType::FLYING, path));
    EXPECT_EQ(Cells(path), (std::vector<Vec2i>{{6, 4}, {7, 4}, {8, 4}}));
    ASSERT_TRUE(paths->FindPath(At(5, 4), At(8, 4), MobType::WALKING, path));
    for (const Vec2i& c : Cells(path)) {
        EXPECT_TRUE(grid->Map->Cell(c.x, c.y).ContainsType(MobType::WALKING)) << "walkers go round: " << c.x << "," << c.y;
    }
    EXPECT_GT(path.size(), 3u);
    EXPECT_FALSE(grid->Map->Cell(6, 4).ContainsType(MobType::WALKING));
    EXPECT_TRUE(grid->Map->Cell(6, 4).ContainsType(MobType::FLYING));
}

// At (4, 2) the player is 2 away, inside the radius of 3, and wins. At (9, 2) the player is 7 away
// and still nearer than the essential at (10, 5), yet the essential is chosen, because the radius
// alone decides in story mode.
TEST_F(PathCreatorTest, PlayerWithinTheRadiusIsTheOnlyTarget)
{
    Build(FIELD, 3.0f);
    Essential(10, 5);
    Wire();
    player->SetPosition(At(4, 2));
    ASSERT_TRUE(paths->FindMinPath(At(2, 2), MobType::WALKING, path));
    EXPECT_EQ(path.front()->GridPosition, Vec2i(4, 2));
    player->SetPosition(At(9, 2)); // far: in story mode never a target
    ASSERT_TRUE(paths->FindMinPath(At(2, 2), MobType::WALKING, path));
    EXPECT_EQ(path.front()->GridPosition, Vec2i(10, 5));
}

// Pins down how the targets are compared: they are searched in turn, and a search without a path
// clears the best result so far. The nearest target can lose that way, so the order of the three
// essentials below is part of the test.
TEST_F(PathCreatorTest, SearchThatFindsNothingDiscardsTheBestSoFar)
{
    Build({
        "..........#.",
        "..........#.",
        "..........##",
        "............",
        "............",
        "............",
        "............",
        "............",
    });
    Essential(4, 2);   // A: near
    Essential(12, 8);  // B: walled in at the top right corner
    Essential(9, 7);   // C: farther than A
    Wire();
    ASSERT_TRUE(paths->FindMinPath(At(2, 2), MobType::WALKING, path));
    EXPECT_EQ(path.front()->GridPosition, Vec2i(9, 7)) << "A, then none (B) replaced it, then C";

    // The same goes for the last search: a target on the mob's own cell makes the result none.
    Tower<DummyTower>(2, 2, TowerType::ATTACK);
    EXPECT_FALSE(paths->FindMinPath(At(2, 2), MobType::WALKING, path));
}

// With a radius of 1 the player is outside it both times and competes by distance alone. From (2,
// 2) the player at (5, 2) costs 30 against 96 for the essential; at (12, 8) the cost is 124 and
// the essential wins.
TEST_F(PathCreatorTest, EndlessModeLetsTheFarPlayerCompete)
{
    Build(FIELD, 1.0f);
    Essential(10, 6);
    Wire(true);
    player->SetPosition(At(5, 2));
    ASSERT_TRUE(paths->FindMinPath(At(2, 2), MobType::WALKING, path));
    EXPECT_EQ(path.front()->GridPosition, Vec2i(5, 2)) << "the nearer player wins at any distance";
    player->SetPosition(At(12, 8));
    ASSERT_TRUE(paths->FindMinPath(At(2, 2), MobType::WALKING, path));
    EXPECT_EQ(path.front()->GridPosition, Vec2i(10, 6));
}

// A trap leaves the ordinary list empty, attack towers enter it, and a decoy goes to the priority
// list although its type is ATTACK too, so the class counts as well as the type.
TEST_F(PathCreatorTest, TowersJoinTheTargetsByTheirKind)
{
    Build(FIELD, 3.0f);
    Essential(10, 6);
    Wire();
    Tower<TowerBase>(3, 4, TowerType::TRAP);
    EXPECT_TRUE(paths->AnnoyanceObjects().empty());
    EXPECT_EQ(paths->PriorityAnnoyanceObjects().size(), 2u);

    Tower<DummyTower>(6, 3, TowerType::ATTACK);
    EXPECT_EQ(paths->PriorityAnnoyanceObjects().size(), 3u) << "a decoy always attracts";

    TowerBase& near = Tower<TowerBase>(4, 2, TowerType::ATTACK);
    TowerBase& also = Tower<TowerBase>(2, 4, TowerType::ATTACK);
    EXPECT_EQ(paths->AnnoyanceObjects().size(), 2u);
    // Both attack towers are within the radius with two-cell paths; the later wins the tie,
    // and the decoy's path (farther) loses to it.
    ASSERT_TRUE(paths->FindMinPath(At(2, 2), MobType::WALKING, path));
    EXPECT_EQ(path.front()->GridPosition, Vec2i(2, 4));

    // Destroying a tower must also take it out of the list, or later searches would still aim at
    // it.
    also.SilentDestroy();
    EXPECT_EQ(paths->AnnoyanceObjects().size(), 1u);
    near.SilentDestroy();
    // From (9, 8) the essential is two steps away and the decoy at (6, 3) five.
    ASSERT_TRUE(paths->FindMinPath(At(9, 8), MobType::WALKING, path));
    EXPECT_EQ(path.front()->GridPosition, Vec2i(10, 6)) << "the essential's path is the shortest";
    ASSERT_TRUE(paths->FindMinPath(At(5, 2), MobType::WALKING, path));
    EXPECT_EQ(path.back()->GridPosition, Vec2i(6, 3)) << "the decoy within the radius wins at once (next door)";
}

// The smaller of the two offsets is walked diagonally and the rest straight. From (2, 2) to (5, 3)
// that is one diagonal and two straight steps, 14 + 20 = 34; to (0, 7) it is two and three, 28 +
// 30 = 58. Both directions must cost the same.
TEST(PathCreatorDistanceTest, StraightStepsCostTenDiagonalFourteen)
{
    GroundObject a, b;
    a.GridPosition = {2, 2};
    const std::pair<Vec2i, int32_t> cases[] = {{{3, 2}, 10}, {{3, 3}, 14}, {{5, 3}, 34}, {{2, 2}, 0}, {{0, 7}, 58}};
    for (const auto& [p, cost] : cases) {
        b.GridPosition = p;
        EXPECT_EQ(PathCreator::GetDistanceNodes(a, b), cost);
        EXPECT_EQ(PathCreator::GetDistanceNodes(b, a), cost);
    }
}

// Search tables kept from one grid must not serve another. With equal sizes a comparison of the
// counts can't reveal the change, so the first search fills the tables and the second has to
// notice the new handler.
TEST_F(PathCreatorTest, ASwitchToAnotherGridOfTheSameSizeSearchesTheNewGrid)
{
    Build(FIELD);
    Wire();
    ASSERT_TRUE(paths->FindPath(At(2, 4), At(9, 4), MobType::WALKING, path)); // the open field's tables
    // Out of the way of the second grid's probes, which stand where the first grid stood.
    grid->Level->GetTransform().SetPosition({1000, 0, 0});
    GridFixture walled(rt.Scene(), {
                                       "............",
                                       "............",
                                       "......#.....",
                                       "......#.....",
                                       "......#.....",
                                       "......#.....",
                                       "......#.....",
                                       "......#.....",
                                   });
    ASSERT_EQ(walled.Map->CountX(), grid->Map->CountX());
    ASSERT_EQ(walled.Map->CountZ(), grid->Map->CountZ());
    paths->SetMapHandler(walled.Map);
    // At reads the first grid, which has been moved away, so the second grid needs its own lookup.
    const auto at = [&](int x, int y) { return GridFixture::Centre(walled.Map->Cell(x, y)); };
    ASSERT_TRUE(paths->FindPath(at(2, 4), at(9, 4), MobType::WALKING, path));
    // Comparing addresses tells the grids apart, since their cells share the same grid positions.
    for (const GroundObject* cell : path) {
        EXPECT_EQ(cell, &walled.Map->Cell(cell->GridPosition.x, cell->GridPosition.y)) << "a cell of the new grid";
        EXPECT_TRUE(cell->ContainsType(MobType::WALKING)) << cell->GridPosition.x << "," << cell->GridPosition.y;
    }
    // Straight across would be seven cells; the wall in column 7 leaves only rows 7 and 8 open.
    EXPECT_GT(path.size(), 7u) << "round the wall";
}

// GeneratePath doesn't search: it walks back from the goal along the parents the last search
// stored, so it is only meaningful right after a search from the same start.
TEST_F(PathCreatorTest, GeneratePathFollowsTheParentsOfTheLastSearch)
{
    Build({
        "............",
        "............",
        "....#.......",
        "....#.......",
        "....#.......",
        "............",
        "............",
        "............",
    });
    Wire();
    GroundObject& start = grid->Map->Cell(2, 5);
    GroundObject& goal = grid->Map->Cell(9, 4);
    GroundObject& far = grid->Map->Cell(12, 8);
    // Searched first so that the far corner holds parents from an older search, which the next
    // search must make invalid.
    ASSERT_TRUE(paths->FindPath(GridFixture::Centre(start), GridFixture::Centre(far), MobType::WALKING, path));
    ASSERT_TRUE(paths->FindPath(GridFixture::Centre(start), GridFixture::Centre(goal), MobType::WALKING, path));
    PathCreator::Path generated;
    paths->GeneratePath(&start, &goal, generated);
    EXPECT_EQ(Cells(generated), Cells(path));
    // A cell that only an earlier search reached has no parents of the last one to follow.
    paths->GeneratePath(&start, &far, generated);
    EXPECT_TRUE(generated.empty());
}
