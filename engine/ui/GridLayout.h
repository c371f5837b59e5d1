#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"

#include <cstddef>

namespace engine {

class UiRect;

// Lays the active children of its rectangle out in a grid of equal cells: as many to a row
// as the width holds, rows from the top, each row centred (or from the left or right edge). When the rows
// would not fit the height, the cells are scaled down together until they do, so a longer
// list stays on screen. It lays out again when its size or its number of active children
// changes (checked after the updates), and at once on Arrange().
class GridLayout final : public Component {
    TW_COMPONENT(GridLayout)

public:
    // Canvas units of one cell and between two cells.
    Vec2 CellSize{140.0f, 180.0f};
    // Canvas units between neighbouring cells, across and down.
    Vec2 Spacing{12.0f, 12.0f};
    // Rows centred across the width (else from the left edge); the block of rows centred in
    // the height (else from the top edge).
    bool CenterRows = true;
    // The block of rows centred in the height, else hung from the top edge.
    bool CenterBlock = false;
    // Rows that are not centred end at the right edge instead of starting at the left one.
    bool AlignRight = false;
    // How small the cells may get to fit, as a factor of CellSize.
    float MinScale = 0.5f;

    // Lays the active children that have a UiRect out now, from the rectangle's current size;
    // does nothing without a UiRect on this object. Each cell is anchored to the top-left
    // corner, given CellSize and scaled by CellScale().
    void Arrange();
    // The factor the cells are drawn at after the last arrangement.
    float CellScale() const { return _scale; }
    // Cells per row in the last arrangement, at least 1 (0 before the first).
    int Columns() const { return _columns; }

    void Reflect(Fields& f) override;
    void Start() override;
    void LateUpdate() override;

private:
    size_t ActiveChildren() const;
    int ColumnsAt(float scale, float width) const;

    float _scale = 1.0f;
    int _columns = 0;
    size_t _arrangedCount = 0;
    Vec2 _arrangedSize{-1.0f, -1.0f};
};

} // namespace engine
