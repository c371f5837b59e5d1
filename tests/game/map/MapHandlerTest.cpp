/*
 * Builds small layouts in code or from text maps, hands them to a ground grid through SetLevel and
 * checks the cells that result: their number, their place, the kinds of mob they admit and how
 * they are looked up. The fixture sets the level parent and the ground mask first, and a test must
 * finish its layout before SetLevel, because the first layout placed stays for good. Whole grids
 * are compared as text through Picture, single cells through Kinds. With cells of side 1 and the
 * lower border point at the origin, layout position (x, z) is cell (x + 1, z + 1).
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/GameSetup.h"
#include "game/services/LevelIcon.h"
#include "game/map/BorderPoint.h"
#include "game/loader/LayoutBuilder.h"
#include "game/map/MapGroundObject.h"
#include "game/map/MapHandler.h"
#include "tests/game/map/MapText.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec2i;
using engine::Vec3;
using game::GroundObject;
using game::LayoutBuilder;
using game::MapHandler;
using game::MobType;

namespace {

// A level scene with an empty level parent and a ground grid that sees the level's blocks
// and obstacles, and layouts built in code in the template store.
class MapHandlerTest : public ::testing::Test {
protected:
    // The level and the grid sit on separate objects of the running scene, so a test can destroy
    // the grid and still look at what is left under the level.
    MapHandlerTest()
    {
        game::RegisterGameFormats(rt.Runtime().Assets());
        level = &rt.Scene().CreateObject("Level");
        grid = rt.Scene().CreateObject("Map").AddComponent<MapHandler>();
        grid->SetLevelParent(&level->GetTransform());
        grid->SetGroundMask(engine::Layers::GetMask({"MapBlock", "Obstacle"}));
    }

    engine::Scene& Store() { return rt.Runtime().Assets().TemplateStore(); }

    // The layout has no parent and lives in the template store, apart from the running scene, so
    // tests that count the objects of rt.Scene() see placed copies and not the layouts themselves.
    GameObject& NewLayout() { return Store().CreateUnsynced("Layout", nullptr); }

    // Copies the template at the path into the layout. The returned reference lets a test change
    // the scale or layer of the copy, which must happen before the layout goes to SetLevel.
    GameObject& Piece(GameObject& layout, const char* path, const Vec3& position)
    {
        GameObject& original = rt.Runtime().Assets().LoadTemplate(path);
        GameObject& piece = Store().InstantiateUnsynced(original, &layout.GetTransform());
        piece.GetTransform().SetLocalPosition(position);
        return piece;
    }

    void Block(GameObject& layout, int x, int z) { Piece(layout, LayoutBuilder::GROUND_PIECE, Vec3(x, 0, z)); }

    // The calls fix the order of the border points in the layout, and that order matters when two
    // points have the same x.
    void Border(GameObject& layout, const Vec3& position)
    {
        GameObject& point = Store().CreateUnsynced("BorderPoint", &layout.GetTransform());
        point.GetTransform().SetLocalPosition(position);
        point.AddComponent<game::BorderPoint>();
    }

    // Ground on x, z = 0 to 9 except the holes given, border points in the order given.
    GameObject& Square(const std::vector<Vec3>& borders, const std::vector<Vec2i>& holes = {})
    {
        GameObject& layout = NewLayout();
        for (int x = 0; x < 10; ++x) {
            for (int z = 0; z < 10; ++z) {
                bool hole = false;
                // A hole is a Vec2i whose y holds the layout's z, just as GridPosition.y holds a
                // cell's row.
                for (const Vec2i& h : holes) hole = hole || (h.x == x && h.y == z);
                if (!hole) Block(layout, x, z);
            }
        }
        for (const Vec3& b : borders) Border(layout, b);
        return layout;
    }

    // Rows are given from the top of the map, so the last row gets the lowest z. The file name is
    // the same for each call, but the map is loaded at once, so a test may call this after an
    // earlier layout.
    GameObject& FromMap(const std::vector<std::string>& rows)
    {
        return LayoutBuilder::LoadFile(rt.Runtime().Assets(),
                                       dir.Write("grid.tmj", testing_support::MapText(rows).Json()), "grid.tmj");
    }

    // Asks for the two kinds separately, so that a cell open to walkers but closed to flyers shows
    // up as "walk" and is not taken for an open one.
    static std::string Kinds(const GroundObject& cell)
    {
        if (cell.ContainsType(MobType::WALKING)) return cell.ContainsType(MobType::FLYING) ? "walk+fly" : "walk";
        return cell.ContainsType(MobType::FLYING) ? "fly" : "none";
    }

    // The grid as text, row CountZ - 1 first: '.' walking and flying, '~' flying, '#' none.
    std::string Picture() const
    {
        std::string text;
        // The row index has to be signed, as the loop ends when z falls to -1.
        for (int32_t z = grid->CountZ() - 1; z >= 0; --z) {
            for (int32_t x = 0; x < grid->CountX(); ++x) {
                const std::string k = Kinds(grid->Cell(x, z));
                // A "walk" cell becomes '?', a character that no expected picture contains, so
                // such a cell fails the comparison.
                text += k == "walk+fly" ? '.' : k == "fly" ? '~' : k == "none" ? '#' : '?';
            }
            text += '\n';
        }
        return text;
    }

    // Keeps the order of the cells, so that comparing the result also checks the order in which
    // neighbours are offered.
    static std::vector<Vec2i> Positions(const std::vector<GroundObject*>& cells)
    {
        std::vector<Vec2i> out;
        for (const GroundObject* c : cells) out.push_back(c->GridPosition);
        return out;
    }

    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
    GameObject* level = nullptr;
    MapHandler* grid = nullptr;
};

// Ten by ten open cells inside a rim one cell wide, so 12 rows of 12. Valid for Square without
// holes and with border points at (0, 0) and (9, 9).
const std::string SQUARE_PICTURE = "############\n"
                                   "#..........#\n#..........#\n#..........#\n#..........#\n#..........#\n"
                                   "#..........#\n#..........#\n#..........#\n#..........#\n#..........#\n"
                                   "############\n";

} // namespace

TEST_F(MapHandlerTest, BorderPointsAtTheCornersGiveAGridWithABlockedRimAroundThem)
{
    grid->SetLevel(&Square({Vec3(0, 0, 0), Vec3(9, 0, 9)}));
    ASSERT_TRUE(grid->HasGrid());
    EXPECT_EQ(grid->CountX(), 12);
    EXPECT_EQ(grid->CountZ(), 12);
    // Each corner lies one unit outside its border point: 0 - 1 = -1 and 9 + 1 = 10. They are 11
    // apart, which with cells of side 1 makes 11 + 1 = 12 cells a side.
    EXPECT_EQ(grid->LeftDownPoint(), Vec3(-1, 0, -1));
    EXPECT_EQ(grid->RightUpPoint(), Vec3(10, 0, 10));
    EXPECT_EQ(Picture(), SQUARE_PICTURE);

    // The level is moved so that cell (x, z) stands at world x, z.
    EXPECT_EQ(level->GetTransform().Position(), Vec3(1, 0, 1));
    // The left lower corner at -1 plus the level's shift of 1 gives 0. The trigger's centre is
    // half a unit above the level's origin.
    EXPECT_EQ(grid->Cell(0, 0).Trigger->GetTransform().Position(), Vec3(0, 0.5f, 0));
    EXPECT_EQ(grid->Cell(11, 11).Trigger->GetTransform().Position(), Vec3(11, 0.5f, 11));
    EXPECT_EQ(grid->Cell(4, 7).GridPosition, Vec2i(4, 7));
    // Open cells are triggers on "GroundBlock"; blocked ones solid on "Blocked".
    EXPECT_TRUE(grid->Cell(4, 7).Trigger->IsTrigger());
    EXPECT_EQ(grid->Cell(4, 7).Trigger->GetGameObject().Layer(), engine::Layers::NameToLayer("GroundBlock"));
    EXPECT_FALSE(grid->Cell(0, 7).Trigger->IsTrigger());
    EXPECT_EQ(grid->Cell(0, 7).Trigger->GetGameObject().Layer(), engine::Layers::NameToLayer("Blocked"));
}

TEST_F(MapHandlerTest, TheOrderOfTheBorderPointsDoesNotMatter)
{
    // The point with the smaller x gives the left lower corner although it comes second here, so
    // the grid equals that of the test before.
    grid->SetLevel(&Square({Vec3(9, 0, 9), Vec3(0, 0, 0)}));
    EXPECT_EQ(grid->LeftDownPoint(), Vec3(-1, 0, -1));
    EXPECT_EQ(grid->RightUpPoint(), Vec3(10, 0, 10));
    EXPECT_EQ(Picture(), SQUARE_PICTURE);
}

TEST_F(MapHandlerTest, BorderPointsOfEqualXTakeBothCornersFromTheSecond)
{
    // Both corners are taken around the second point, (3, 0, 5): 3 - 1 and 5 - 1 below, 3 + 1 and
    // 5 + 1 above. The z of 2 in the first point has no effect. The corners are 2 apart, so there
    // are 3 cells a side and one open cell in the middle.
    grid->SetLevel(&Square({Vec3(3, 0, 2), Vec3(3, 0, 5)}));
    EXPECT_EQ(grid->LeftDownPoint(), Vec3(2, 0, 4));
    EXPECT_EQ(grid->RightUpPoint(), Vec3(4, 0, 6));
    EXPECT_EQ(Picture(), "###\n#.#\n###\n");
    EXPECT_EQ(level->GetTransform().Position(), Vec3(-2, 0, -4));
    EXPECT_EQ(grid->Cell(1, 1).Trigger->GetTransform().Position(), Vec3(1, 0.5f, 1));
}

TEST_F(MapHandlerTest, ObstaclesBlockBothKindsAndHolesAdmitOnlyFlying)
{
    // Map column c, row r becomes cell (c + 1, 3 - r): the hole at column 2, row 0 is cell (3, 3)
    // and the obstacle at column 1, row 1 is cell (2, 2). The start and end tiles come out as
    // plain open ground.
    grid->SetLevel(&FromMap({
        "..~.",
        ".#..",
        "S..E",
    }));
    EXPECT_EQ(Picture(), "######\n"
                         "#..~.#\n"
                         "#.#..#\n"
                         "#....#\n"
                         "######\n");
}

TEST_F(MapHandlerTest, OnlyWhatReachesThePointAboveTheCellBlocksIt)
{
    GameObject& layout = Square({Vec3(0, 0, 0), Vec3(9, 0, 9)});
    // A slab from 0.5 to 0.7 stays below the upper probe (1.1 +- 0.3); a box from 0.5 to 0.85 reaches it.
    Piece(layout, LayoutBuilder::OBSTACLE_PIECE, Vec3(2, 0.6f, 2)).GetTransform().SetLocalScale({1, 0.2f, 1});
    // The lower end of the upper probe is at 1.1 - 0.3 = 0.8. The slab ends 0.1 below that, while
    // this box, 0.675 + 0.175 = 0.85 at its top, goes 0.05 into it.
    Piece(layout, LayoutBuilder::OBSTACLE_PIECE, Vec3(5, 0.675f, 5)).GetTransform().SetLocalScale({1, 0.35f, 1});
    grid->SetLevel(&layout);
    // Layout (2, 2) is cell (3, 3) and layout (5, 5) is cell (6, 6), because the grid starts at
    // -1.
    EXPECT_EQ(Kinds(grid->Cell(3, 3)), "walk+fly");
    EXPECT_EQ(Kinds(grid->Cell(6, 6)), "none");
}

TEST_F(MapHandlerTest, NeighboursComeInTheirOrderWithDiagonalsOnlyBetweenOpenSides)
{
    // Holes at the four sides of cell (5, 5) (layout x, z = cell - 1).
    grid->SetLevel(&Square({Vec3(0, 0, 0), Vec3(9, 0, 9)}, {{3, 4}, {4, 5}, {5, 4}, {4, 3}}));
    const GroundObject& centre = grid->Cell(5, 5);
    // The order is left, up, up-left, right, up-right, down, down-right, down-left. The comparison
    // is exact, so a change of this order fails here even if the same cells are returned.
    const std::vector<Vec2i> all = {{4, 5}, {5, 6}, {4, 6}, {6, 5}, {6, 6}, {5, 4}, {6, 4}, {4, 4}};
    EXPECT_EQ(Positions(grid->GetNeighbour(centre, MobType::FLYING)), all);
    // For walkers the four holes themselves stay in the list, and so do (6, 6) and (4, 4); just
    // (4, 6) and (6, 4) drop out. Being listed therefore does not mean that a cell admits the kind
    // asked for.
    const std::vector<Vec2i> refused = {{4, 5}, {5, 6}, {6, 5}, {6, 6}, {5, 4}, {4, 4}};
    EXPECT_EQ(Positions(grid->GetNeighbour(centre, MobType::WALKING)), refused);

    MapHandler::Neighbours buffer;
    grid->GetNeighbour(centre, MobType::WALKING, buffer);
    // Only the first Count entries of the buffer belong to the result, and they must match the
    // returned list in content and order.
    EXPECT_EQ(Positions({buffer.Cells.begin(), buffer.Cells.begin() + buffer.Count}), refused);

    // Row 0 and column 0 are never offered; past the last column nothing is read.
    const std::vector<Vec2i> corner = {{1, 2}, {2, 1}, {2, 2}};
    EXPECT_EQ(Positions(grid->GetNeighbour(grid->Cell(1, 1), MobType::FLYING)), corner);
    // The far corner of the rim has no column or row after it. The loop checks the bounds of
    // whatever is offered and accepts an empty list.
    for (const GroundObject* n : grid->GetNeighbour(grid->Cell(11, 11), MobType::NONE)) {
        EXPECT_LT(n->GridPosition.x, 12);
        EXPECT_LT(n->GridPosition.y, 12);
    }
}

TEST_F(MapHandlerTest, ASecondLevelChangesNothingOnceTheGridExists)
{
    grid->SetLevel(&Square({Vec3(0, 0, 0), Vec3(9, 0, 9)}));
    GameObject* layout = grid->Layout();
    const size_t children = level->GetTransform().ChildCount();
    // These counts are taken after the first placement and before the second layout is built, so a
    // further copy or further triggers would show as a difference.
    const size_t objects = rt.Scene().ObjectCount();

    grid->Initialize();
    grid->SetLevel(&FromMap({"S..", "..E"}));
    EXPECT_EQ(grid->Layout(), layout);
    EXPECT_EQ(grid->CountX(), 12);
    EXPECT_EQ(Picture(), SQUARE_PICTURE);
    EXPECT_EQ(level->GetTransform().Position(), Vec3(1, 0, 1));
    EXPECT_EQ(level->GetTransform().ChildCount(), children);
    EXPECT_EQ(rt.Scene().ObjectCount(), objects);
}

TEST_F(MapHandlerTest, WorldPositionsRoundHalfToEvenToTheirCell)
{
    EXPECT_EQ(grid->GetGroundFromPosition(Vec3(2, 0, 2)), nullptr); // no grid yet
    grid->SetLevel(&Square({Vec3(0, 0, 0), Vec3(9, 0, 9)}));
    // Cell has a meaning only where Inside is true; the cases outside the grid leave it empty.
    struct Case {
        Vec3 Position;
        bool Inside;
        Vec2i Cell;
    };
    // 2.5 goes down to 2 and 3.5 up to 4, which tells half-to-even from plain rounding up. The
    // height of 7 is ignored. At the edges -0.49 still rounds to 0, while -0.6 gives -1 and 11.6
    // gives 12, both outside columns 0 to 11.
    const Case cases[] = {
        {{2.5f, 0, 5}, true, {2, 5}},        {{3.5f, 0, 5}, true, {4, 5}},   {{3.49f, 7, 0.5f}, true, {3, 0}},
        {{11.4f, 0, 11.4f}, true, {11, 11}}, {{0, 0, -0.49f}, true, {0, 0}}, {{-0.6f, 0, 3}, false, {}},
        {{11.6f, 0, 3}, false, {}},          {{3, 0, 12}, false, {}},        {{3, 0, -1000}, false, {}},
        {{1e6f, 0, 3}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Position.x) + ", " + std::to_string(c.Position.z));
        const GroundObject* cell = grid->GetGroundFromPosition(c.Position);
        // Stops the test on a mismatch, so past this line a null cell means an outside case and
        // there is no position to compare.
        ASSERT_EQ(cell != nullptr, c.Inside);
        if (cell) {
            EXPECT_EQ(cell->GridPosition, c.Cell);
        }
    }
}

TEST_F(MapHandlerTest, TriggersOfNoCellGiveNoCell)
{
    grid->SetLevel(&Square({Vec3(0, 0, 0), Vec3(9, 0, 9)}));
    GroundObject& cell = grid->Cell(3, 4);
    // Compares addresses: the lookup has to return the grid's own cell, not an equal copy.
    EXPECT_EQ(grid->GetGroundObjectByTrigger(cell.Trigger.Get()), &cell);
    auto* stranger = rt.Scene().CreateObject("Stranger").AddComponent<engine::BoxCollider>();
    EXPECT_EQ(grid->GetGroundObjectByTrigger(stranger), nullptr);
    EXPECT_EQ(grid->GetGroundObjectByTrigger(nullptr), nullptr);
}

TEST_F(MapHandlerTest, WithFewerThanTwoBorderPointsObjectsGetTheirLayersButNoGridIsBuilt)
{
    // One border point is not enough for two corners, so the level stays where it was and no
    // "Triggers" object appears under it. The obstacle still gets its layer and a material without
    // friction, which shows that this work does not depend on the grid.
    GameObject& layout = Square({Vec3(0, 0, 0)});
    // Authored on the default layer: the obstacle's mask decides where it goes.
    Piece(layout, LayoutBuilder::OBSTACLE_PIECE, Vec3(4, 1, 4)).SetLayer(0);
    grid->SetLevel(&layout);

    EXPECT_FALSE(grid->HasGrid());
    EXPECT_EQ(level->GetTransform().Position(), Vec3(0, 0, 0));
    ASSERT_NE(grid->Layout(), nullptr);
    const engine::Transform* obstacle = grid->Layout()->GetTransform().Find("Obstacle");
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->GetGameObject().Layer(), engine::Layers::NameToLayer("Obstacle"));
    const auto* collider = obstacle->GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider->Material(), nullptr);
    EXPECT_EQ(collider->Material()->DynamicFriction, 0.0f);
    EXPECT_EQ(collider->Material()->StaticFriction, 0.0f);
    EXPECT_EQ(level->GetTransform().Find("Triggers"), nullptr);
    EXPECT_EQ(grid->GetGroundFromPosition(Vec3(3, 0, 3)), nullptr);
}

TEST_F(MapHandlerTest, TheLevelIconOffsetShiftsTheLevelAfterTheGridIsBuilt)
{
    GameObject& layout = Square({Vec3(0, 0, 0), Vec3(9, 0, 9)});
    // The offset is added to the shift that the grid itself needs: (1, 0, 1) + (0.5, -1, 2) =
    // (1.5, -1, 3).
    layout.AddComponent<game::LevelIcon>()->Offset = Vec3(0.5f, -1, 2);
    grid->SetLevel(&layout);
    EXPECT_EQ(Picture(), SQUARE_PICTURE);
    EXPECT_EQ(level->GetTransform().Position(), Vec3(1.5f, -1, 3));
}

TEST_F(MapHandlerTest, TheTallestMapBlockSetsTheCellSize)
{
    GameObject& layout = Square({Vec3(0, 0, 0), Vec3(9, 0, 9)});
    // Below the cells' probes, so it changes the cell size and nothing else.
    GameObject& tall = Store().CreateUnsynced("Tall", &layout.GetTransform());
    tall.SetLayer(engine::Layers::NameToLayer("MapBlock"));
    tall.GetTransform().SetLocalPosition({4, -3, 4});
    // Just the height is 2, yet the cells below get a side of 2 on all three axes. The block
    // reaches from -4 to -2.
    tall.GetTransform().SetLocalScale({1, 2, 1});
    grid->SetLevel(&layout);
    // The corners (-1, -1) and (10, 10) are 11 apart: trunc(11 / 2) + 1 cells of 2 a side.
    EXPECT_EQ(grid->CountX(), 6);
    EXPECT_EQ(grid->CountZ(), 6);
    // Local values are compared, so the shift of the level does not enter: -1 + 2 * 2 = 3 and -1 +
    // 3 * 2 = 5. The height stays 0.5 with the larger cells too.
    const engine::Transform& cell = grid->Cell(2, 3).Trigger->GetTransform();
    EXPECT_EQ(cell.LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(cell.LocalPosition(), Vec3(3, 0.5f, 5)) << "a.x + 2 * 2, a.z + 3 * 2";
}

TEST_F(MapHandlerTest, ALayoutPlacedWithoutAGridStaysTheOnlyOne)
{
    // Once a layout has been placed, later calls do nothing, also when it gave no grid.
    const struct {
        const char* What;
        bool Blocks;
        // The first case has both border points but no block, the second a block but one point too
        // few, so each fails to give a grid for a different reason.
        int Borders;
    } cases[] = {{"no blocks", false, 2}, {"one border point", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case needs its own parent and handler, since a handler keeps the first layout it
        // places. The fixture's own level and grid stay unused here.
        GameObject& parent = rt.Scene().CreateObject(std::string("Level ") + c.What);
        auto& handler = *rt.Scene().CreateObject("Map").AddComponent<MapHandler>();
        handler.SetLevelParent(&parent.GetTransform());
        handler.SetGroundMask(engine::Layers::GetMask({"MapBlock", "Obstacle"}));
        GameObject& layout = NewLayout();
        if (c.Blocks) Block(layout, 1, 1);
        if (c.Borders >= 1) Border(layout, Vec3(0, 0, 0));
        if (c.Borders >= 2) Border(layout, Vec3(3, 0, 3));
        handler.SetLevel(&layout);
        GameObject* placed = handler.Layout();
        ASSERT_NE(placed, nullptr);
        const size_t children = parent.GetTransform().ChildCount();
        const size_t objects = rt.Scene().ObjectCount();
        handler.Initialize();
        // This layout would give a full grid on a new handler, so it shows that the earlier
        // placement alone is what stops it.
        handler.SetLevel(&Square({Vec3(0, 0, 0), Vec3(9, 0, 9)}));
        EXPECT_EQ(handler.Layout(), placed);
        EXPECT_EQ(parent.GetTransform().ChildCount(), children);
        EXPECT_EQ(rt.Scene().ObjectCount(), objects) << "the layout was not copied again";
    }
}

TEST_F(MapHandlerTest, ACellThatOutlivesItsGridKeepsItsBusyFlag)
{
    grid->SetLevel(&Square({Vec3(0, 0, 0), Vec3(9, 0, 9)}));
    engine::Ref<game::MapGroundObject> cell = grid->Cell(3, 4).MapObject;
    cell->SetBusy(true);
    // Which goes first at a scene's end depends on the order of its objects; here the grid.
    engine::Destroy(*grid);
    // The checks come a frame after the destroy call, so a removal put off until the frame's end
    // has taken place as well.
    rt.Frames(1);
    // Stops here if the cell's object went away with its grid, before the lines below use it.
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->Busy());
    cell->SetBusy(false); // what a mob's ground checker does in its own teardown
    EXPECT_FALSE(cell->Busy());
}
