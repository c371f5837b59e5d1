/*
 * Runs the LateUpdate of active canvases, oriented rectangles and grids by hand, one type after
 * another.
 */
#include "engine/ui/FrozenLayout.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/OrientedRect.h"

#include <vector>

namespace engine {

namespace {
// Outer canvases first (tree order), then what they place.
template <class T>
void LateUpdateAll()
{
    static std::vector<T*> found;
    found.clear();
    ActiveScene().FindObjectsOfType<T>(found);
    for (T* component : found) {
        if (component->IsActiveAndEnabled()) component->LateUpdate();
    }
}
} // namespace

void FrozenLayout::Refresh()
{
    if (!SceneManager::Instance().HasActive()) return;
    // Canvas sizes must be fresh before OrientedRect compares width with height, and rectangles
    // placed before grids measure them.
    LateUpdateAll<Canvas>();
    LateUpdateAll<OrientedRect>();
    LateUpdateAll<GridLayout>();
}

} // namespace engine
