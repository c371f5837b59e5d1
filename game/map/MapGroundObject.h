#pragma once

#include "engine/scene/Component.h"

#include <cstddef>
#include <memory>

namespace game {

// The occupancy flag of a grid cell. A busy cell is skipped by the path search. The flags of
// a grid's cells sit side by side in the grid (the search reads them for every step), so a
// cell's flag lives there once its grid has taken it in. The cell shares the ownership of
// that array, so its flag stays valid whichever of the two a scene's teardown removes first.
class MapGroundObject final : public engine::Component {
    TW_COMPONENT(MapGroundObject)

public:
    bool Busy() const { return *_busy; }
    void SetBusy(bool busy) { *_busy = busy; }
    // The grid hands the cell its slot in the grid's flag array.
    void UseSlot(std::shared_ptr<bool[]> flags, size_t index)
    {
        flags[index] = *_busy;
        _busy = &flags[index];
        _flags = std::move(flags);
    }

private:
    bool _ownBusy = false;
    bool* _busy = &_ownBusy;
    std::shared_ptr<bool[]> _flags;
};

} // namespace game
