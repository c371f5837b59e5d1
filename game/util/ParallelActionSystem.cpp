/*
 * Runs one countdown routine per owner and keeps the unfinished ones in a list. Delay first drops
 * the owner's earlier task, then starts the routine and lists its task if it is still running. A
 * task leaves the list through KillTaskFor or through the routine's own Remove.
 */
#include "game/util/ParallelActionSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(ParallelActionSystem)

void ParallelActionSystem::Awake()
{
    engine::ClaimInstance(instance, *this);
    _delayingTasks.clear();
}

void ParallelActionSystem::Delay(engine::Component& owner, float time, std::function<void(float)> processingCallback,
                                 std::function<void()> endCallback)
{
    KillTaskFor(owner);
    auto task = ActionTask::Create(owner);
    task->Routine = StartRoutine(Delaying(task, time, std::move(processingCallback), std::move(endCallback)));
    // A delay that already ended in its first step is not kept.
    if (IsRoutineRunning(task->Routine)) _delayingTasks.push_back(task);
}

void ParallelActionSystem::KillTaskFor(const engine::Component& owner)
{
    const auto it = std::find_if(_delayingTasks.begin(), _delayingTasks.end(),
                                 [&](const auto& t) { return t->Parent == &owner; });
    if (it == _delayingTasks.end()) return;
    // The copy keeps the task alive after the erase, since its routine handle is still needed to
    // stop it.
    const std::shared_ptr<ActionTask> task = *it;
    _delayingTasks.erase(it);
    StopRoutine(task->Routine);
}

// Compares the task and not its owner, so a newer delay of the same owner stays. A task that was
// never listed is simply not found.
void ParallelActionSystem::Remove(const ActionTask* task)
{
    const auto it = std::find_if(_delayingTasks.begin(), _delayingTasks.end(), [&](const auto& t) { return t.get() == task; });
    if (it != _delayingTasks.end()) _delayingTasks.erase(it);
}

engine::Routine ParallelActionSystem::Delaying(std::shared_ptr<ActionTask> task, float time,
                                               std::function<void(float)> processing, std::function<void()> end)
{
    float left = time;
    // A time of 0.05 with frames of 0.02 reports 0.03, 0.01 and -0.01, then ends a frame later. A
    // time of 0 or less skips the loop and calls end inside Delay.
    while (left > 0.0f) {
        left -= engine::Time::DeltaTime();
        if (processing) processing(left);
        co_await engine::NextFrame{};
        // The callbacks belong to the owner: once it is gone the delay ends without them.
        if (!task->Parent) {
            Remove(task.get());
            co_return;
        }
    }
    if (end) end();
    Remove(task.get());
}

} // namespace game
