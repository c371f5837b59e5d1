#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/OrientedRect.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Layouts that follow the screen: a grid of cells that wraps and shrinks to its rectangle,
// and a rectangle placed one way on a landscape screen and another on a portrait one.
class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1000, 600); }
    void TearDown() override { Screen::SetSize(1280, 720); }

    GameObject& AddCanvas()
    {
        GameObject& o = _runtime.Scene().CreateObject("Canvas");
        auto* canvas = o.AddComponent<Canvas>();
        canvas->ReferenceResolution = {1000, 600};
        canvas->Fit();
        return o;
    }

    // A rectangle of `w` x `h` with its bottom-left corner at (x, y) of its parent.
    GameObject& AddRect(GameObject& parent, float x, float y, float w, float h)
    {
        GameObject& o = _runtime.Scene().CreateObject("Rect", &parent.GetTransform());
        auto* rect = o.AddComponent<UiRect>();
        rect->AnchorMin = rect->AnchorMax = {0, 0};
        rect->Pivot = {0, 0};
        rect->SizeDelta = {w, h};
        rect->SetAnchoredPosition({x, y});
        return o;
    }

    // A 350 x 400 grid of 100 x 150 cells, 20 apart in a row and 10 between rows, its
    // bottom-left corner at (100, 100) of the canvas.
    GameObject& AddGrid()
    {
        GameObject& grid = AddRect(AddCanvas(), 100, 100, 350, 400);
        auto* layout = grid.AddComponent<GridLayout>();
        layout->CellSize = {100, 150};
        layout->Spacing = {20, 10};
        return grid;
    }

    // Screen corners of each child of `grid`.
    static std::vector<std::pair<Vec2, Vec2>> Cells(GameObject& grid)
    {
        std::vector<std::pair<Vec2, Vec2>> cells;
        for (Transform* child : grid.GetTransform().Children()) {
            if (!child->GetGameObject().ActiveSelf()) continue;
            Vec2 min, max;
            child->GetGameObject().GetComponent<UiRect>()->ScreenRect(min, max);
            cells.emplace_back(min, max);
        }
        return cells;
    }

    testing_support::TestRuntime _runtime;
};

TEST_F(UiLayoutTest, AGridFillsRowsFromTheTopCentredAndShrinksToFitItsHeight)
{
    GameObject& grid = AddGrid();
    auto* layout = grid.GetComponent<GridLayout>();
    for (int i = 0; i < 4; ++i) AddRect(grid, 0, 0, 10, 10);
    layout->Arrange();

    // Three to a row (3 x 100 + 2 x 20 = 340 of 350), the rows centred; the fourth below.
    auto cells = Cells(grid);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(layout->Columns(), 3);
    EXPECT_FLOAT_EQ(cells[0].first.x, 105);
    EXPECT_FLOAT_EQ(cells[0].second.y, 500);
    EXPECT_FLOAT_EQ(cells[2].second.x, 445);
    EXPECT_FLOAT_EQ(cells[3].first.x, 225);
    EXPECT_FLOAT_EQ(cells[3].second.y, 500 - 160);
    EXPECT_FLOAT_EQ(cells[3].second.x - cells[3].first.x, 100);

    // Seven cells need three rows of 150: 470 > 400, so the cells shrink until all fit
    // inside, and a switched-off cell leaves no gap.
    for (int i = 0; i < 4; ++i) AddRect(grid, 0, 0, 10, 10);
    grid.GetTransform().Children()[1]->GetGameObject().SetActive(false);
    _runtime.Frames(1);
    cells = Cells(grid);
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_LT(layout->CellScale(), 1.0f);
    EXPECT_GT(layout->CellScale(), 0.8f);
    for (const auto& [min, max] : cells) {
        EXPECT_GE(min.x, 100 - 1e-3f);
        EXPECT_LE(max.x, 450 + 1e-3f);
        EXPECT_GE(min.y, 100 - 1e-3f);
        EXPECT_LE(max.y, 500 + 1e-3f);
    }
    EXPECT_FLOAT_EQ(cells[1].first.x - cells[0].second.x, 20 * layout->CellScale()) << "no gap where the cell is off";
}

TEST_F(UiLayoutTest, RowsThatAreNotCentredStartAtTheLeftEdgeOrEndAtTheRightOne)
{
    GameObject& grid = AddGrid();
    auto* layout = grid.GetComponent<GridLayout>();
    layout->CenterRows = false;
    for (int i = 0; i < 2; ++i) AddRect(grid, 0, 0, 10, 10);
    const struct {
        bool Right;
        float FirstLeft, LastRight;
    } cases[] = {{false, 100, 320}, {true, 230, 450}};
    for (const auto& c : cases) {
        layout->AlignRight = c.Right;
        layout->Arrange();
        const auto cells = Cells(grid);
        EXPECT_FLOAT_EQ(cells[0].first.x, c.FirstLeft) << c.Right;
        EXPECT_FLOAT_EQ(cells[1].second.x, c.LastRight) << c.Right;
    }
}

TEST_F(UiLayoutTest, AnOrientedRectTakesThePlacementOfTheScreensShape)
{
    GameObject& canvas = AddCanvas();
    GameObject& side = _runtime.Scene().CreateObject("Side", &canvas.GetTransform());
    side.SetActive(false);
    side.AddComponent<UiRect>();
    auto* oriented = side.AddComponent<OrientedRect>();
    // Landscape: the right third, full height. Portrait: the bottom 200 units, full width.
    oriented->Landscape = {{2.0f / 3, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    oriented->Portrait = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 200}, {0, 0}};
    GameObject& child = AddRect(side, 10, 10, 50, 50);
    side.SetActive(true);

    Vec2 min, max;
    side.GetComponent<UiRect>()->ScreenRect(min, max);
    EXPECT_FALSE(oriented->IsPortrait());
    EXPECT_NEAR(min.x, 1000.0f * 2 / 3, 0.01f);
    EXPECT_FLOAT_EQ(max.y, 600);

    Screen::SetSize(600, 1000);
    _runtime.Frames(1);
    EXPECT_TRUE(oriented->IsPortrait());
    side.GetComponent<UiRect>()->ScreenRect(min, max);
    const float scale = canvas.GetComponent<Canvas>()->ScaleFactor();
    EXPECT_FLOAT_EQ(min.x, 0);
    EXPECT_FLOAT_EQ(max.x, 600);
    EXPECT_FLOAT_EQ(max.y - min.y, 200 * scale);
    // What lies below keeps its place in the new rectangle.
    Vec2 childMin, childMax;
    child.GetComponent<UiRect>()->ScreenRect(childMin, childMax);
    EXPECT_NEAR(childMin.x, min.x + 10 * scale, 0.01f);
    EXPECT_NEAR(childMin.y, min.y + 10 * scale, 0.01f);
}

} // namespace
