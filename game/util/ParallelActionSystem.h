#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "game/util/ActionTask.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

// Delayed actions on behalf of other components. Each owner has at most one pending delay:
// a new one cancels the old without its end callback. The delay reports the time left once
// per frame (its first step inside Delay) and runs the end callback one frame after the
// report that reached 0 or below. Delays run on this system's object, so they go on while
// their owner is disabled; a delay whose owner has been destroyed ends without its callbacks.
class ParallelActionSystem final : public engine::Component {
    TW_COMPONENT(ParallelActionSystem)

public:
    static inline engine::Ref<ParallelActionSystem> instance;

    void Delay(engine::Component& owner, float time, std::function<void(float)> processingCallback,
               std::function<void()> endCallback);
    void KillTaskFor(const engine::Component& owner);
    size_t PendingCount() const { return _delayingTasks.size(); }

    void Awake() override;

private:
    engine::Routine Delaying(std::shared_ptr<ActionTask> task, float time, std::function<void(float)> processing,
                             std::function<void()> end);
    void Remove(const ActionTask* task);

    std::vector<std::shared_ptr<ActionTask>> _delayingTasks;
};

} // namespace game
