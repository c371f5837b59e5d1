/*
 * Trigger contacts on one layer are pushed to the front of a capped list, and GetLastObject takes
 * a given collider out of it and answers with the newest one left.
 */
#include "game/player/GroundChecker.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(GroundChecker)

namespace {
// The layer of the walkable grid-cell triggers.
constexpr int GROUND_BLOCK_LAYER = 9;
} // namespace

// One spare slot, since Overlapping inserts before it trims.
void GroundChecker::Awake() { _lastGroundObjects.reserve(HISTORY + 1); }

void GroundChecker::Overlapping(engine::Collider& other)
{
    if (other.GetGameObject().Layer() != GROUND_BLOCK_LAYER) return;
    // Only the front is compared, so overlapping two cells can store A, B, A, B; GetLastObject
    // therefore erases every match.
    if (!_lastGroundObjects.empty() && _lastGroundObjects.front().Get() == &other) return;
    _lastGroundObjects.insert(_lastGroundObjects.begin(), engine::Ref<engine::Collider>(&other));
    if (_lastGroundObjects.size() > HISTORY) _lastGroundObjects.pop_back();
}

engine::Transform* GroundChecker::GetLastObject(const engine::Collider* collider)
{
    std::erase_if(_lastGroundObjects, [&](const engine::Ref<engine::Collider>& entry) { return entry.Get() == collider; });
    for (const auto& entry : _lastGroundObjects) {
        if (entry) return &entry->GetTransform();
    }
    return nullptr;
}

} // namespace game
