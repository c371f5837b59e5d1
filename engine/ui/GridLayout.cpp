/*
 * Places the active child rectangles in a centred or edge-aligned grid and shrinks them in step
 * when the rows are too tall. Arrange picks the scale, derives columns and rows from it, then
 * writes each child's anchors, scale and position. It also records the size and child count it
 * worked from, and LateUpdate compares these with the current ones to decide whether to arrange
 * again.
 */
#include "engine/ui/GridLayout.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

TW_REGISTER_COMPONENT(GridLayout)

namespace {
constexpr float SCALE_STEP = 0.02f;
}

void GridLayout::Reflect(Fields& f)
{
    f("cellSize", CellSize);
    f("spacing", Spacing);
    f("centerRows", CenterRows);
    f("centerBlock", CenterBlock);
    f("alignRight", AlignRight);
    f("minScale", MinScale);
}

void GridLayout::Start() { Arrange(); }

void GridLayout::LateUpdate()
{
    const auto* rect = GetComponent<UiRect>();
    if (!rect) return;
    if (rect->Size() != _arrangedSize || ActiveChildren() != _arrangedCount) Arrange();
}

// Counts with the same filter Arrange uses to collect cells; if the two differed, LateUpdate would
// arrange again every frame.
size_t GridLayout::ActiveChildren() const
{
    size_t count = 0;
    for (const Transform* child : GetTransform().Children()) {
        if (child->GetGameObject().ActiveSelf() && child->GetGameObject().GetComponent<UiRect>()) ++count;
    }
    return count;
}

int GridLayout::ColumnsAt(float scale, float width) const
{
    const float cell = CellSize.x * scale, gap = Spacing.x * scale;
    // From n cells and n - 1 gaps fitting the width: 620 wide with cells of 140 and gaps of 12
    // gives 632 / 152 = 4.16, so 4. The small addition keeps an exact fit from rounding down to
    // one column fewer.
    return std::max(1, static_cast<int>(std::floor((width + gap) / (cell + gap) + 1e-4f)));
}

void GridLayout::Arrange()
{
    const auto* rect = GetComponent<UiRect>();
    if (!rect) return;
    const Vec2 size = rect->Size();
    std::vector<UiRect*> cells;
    for (Transform* child : GetTransform().Children()) {
        GameObject& o = child->GetGameObject();
        if (auto* cell = o.GetComponent<UiRect>(); cell && o.ActiveSelf()) cells.push_back(cell);
    }
    // Recorded before the empty return, so an empty grid is not arranged again each frame.
    _arrangedSize = size;
    _arrangedCount = cells.size();
    if (cells.empty()) return;

    // The largest scale, in small steps down from 1, at which every row fits the height.
    const int count = static_cast<int>(cells.size());
    float scale = 1.0f;
    // A smaller scale can also add columns, so rows are recounted at each step. Ten default cells
    // in 620 x 400 make 3 rows until 0.82, where 5 columns fit and 2 rows take about 305.
    for (; scale > MinScale; scale -= SCALE_STEP) {
        const int rows = (count + ColumnsAt(scale, size.x) - 1) / ColumnsAt(scale, size.x);
        const float height = static_cast<float>(rows) * CellSize.y * scale + static_cast<float>(rows - 1) * Spacing.y * scale;
        if (height <= size.y + 1e-3f) break;
    }
    // The last step may pass below MinScale; at that limit the rows may still overflow.
    scale = std::max(scale, MinScale);
    _scale = scale;
    _columns = ColumnsAt(scale, size.x);
    const int rows = (count + _columns - 1) / _columns;
    const Vec2 cell{CellSize.x * scale, CellSize.y * scale};
    const Vec2 gap{Spacing.x * scale, Spacing.y * scale};
    const float blockHeight = static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * gap.y;
    const float top = CenterBlock ? -(size.y - blockHeight) * 0.5f : 0.0f;

    for (int i = 0; i < count; ++i) {
        const int row = i / _columns, column = i % _columns;
        // The last row may be short: 10 cells in 4 columns leave 2, which are aligned by their own
        // width.
        const int inRow = std::min(_columns, count - row * _columns);
        const float rowWidth = static_cast<float>(inRow) * cell.x + static_cast<float>(inRow - 1) * gap.x;
        const float free = size.x - rowWidth;
        const float left = CenterRows ? free * 0.5f : (AlignRight ? free : 0.0f);
        UiRect& c = *cells[static_cast<size_t>(i)];
        // Cells hang from the top-left corner, their pivot in their middle.
        c.AnchorMin = c.AnchorMax = {0.0f, 1.0f};
        c.Pivot = {0.5f, 0.5f};
        // The size stays unscaled because the local scale shrinks the cell, contents included.
        c.SizeDelta = CellSize;
        c.GetTransform().SetLocalScale({scale, scale, 1.0f});
        // Comes after the anchors and pivot, which SetAnchoredPosition uses to find the offset.
        c.SetAnchoredPosition({left + static_cast<float>(column) * (cell.x + gap.x) + cell.x * 0.5f,
                               top - static_cast<float>(row) * (cell.y + gap.y) - cell.y * 0.5f});
    }
}

} // namespace engine
