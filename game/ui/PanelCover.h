#pragma once

#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"

#include <algorithm>
#include <vector>

namespace game {

// Whether any of these panels is on screen: small controls and notes over the stage give way
// to the big panels (the towers panel, the end-of-stage panel, the start's hint).
inline bool AnyPanelShown(const std::vector<engine::Ref<engine::GameObject>>& panels)
{
    return std::any_of(panels.begin(), panels.end(),
                       [](const engine::Ref<engine::GameObject>& panel) { return panel && panel->ActiveInHierarchy(); });
}

} // namespace game
