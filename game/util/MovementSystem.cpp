/*
 * Animates transforms with one routine per task and also runs plain delayed callbacks. Starting a
 * move, turn or scale kills the object's earlier task of that kind, registers a new one and starts
 * its routine, which steps once a frame. On arrival the routine sets the exact goal, calls the
 * callback and unregisters the task. Each kind has its own list, so one object can move, turn and
 * scale at the same time.
 */
#include "game/util/MovementSystem.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(MovementSystem)

using engine::Vec3;

namespace {
const MovementSystem::TowardsMoving g_towards;
const MovementSystem::LerpMoving g_lerp;
} // namespace

const MovementSystem::TowardsMoving* MovementSystem::Towards = &g_towards;
const MovementSystem::LerpMoving* MovementSystem::Lerp = &g_lerp;

Vec3 MovementSystem::TowardsMoving::GetPosition(Vec3 p, Vec3 t, float speed) const
{
    const float d = engine::Time::DeltaTime() * speed;
    const Vec3 toTarget = t - p;
    // Returns the target when it is within this frame's step, which prevents overshooting; with a
    // step of 2, a gap of 5 shrinks to 3 and a gap of 1 closes. The equality test also keeps the
    // division below away from a zero length. A negative step skips the snap, as its square would
    // be positive, and moves away from the target.
    if (p == t || (d >= 0.0f && toTarget.SqrMagnitude() <= d * d)) return t;
    return p + toTarget / toTarget.Magnitude() * d;
}

Vec3 MovementSystem::TowardsMoving::GetPosition(Vec3 p, Vec3 t, float speed, Vec3) const { return GetPosition(p, t, speed); }

Vec3 MovementSystem::LerpMoving::GetPosition(Vec3 p, Vec3 t, float speed) const
{
    // Covers a fraction of the remaining gap, so the motion slows as it nears the target: a 0.02 s
    // frame at speed 5 gives 0.1, or 1 unit of a gap of 10. The clamp stops a long frame from
    // passing the target.
    return p + (t - p) * engine::Clamp01(engine::Time::DeltaTime() * speed);
}

Vec3 MovementSystem::LerpMoving::GetPosition(Vec3 p, Vec3 t, float speed, Vec3) const
{
    // The form with a shift steps like the constant-speed mover (no task uses it).
    return g_towards.GetPosition(p, t, speed);
}

void MovementSystem::Awake()
{
    engine::ClaimInstance(instance, *this);
    changePositionTasks.clear();
    changeRotationTasks.clear();
    changeScaleTasks.clear();
}

// ---- Task bookkeeping ------------------------------------------------------------------

TransformTask* MovementSystem::Find(const TaskList& list, const engine::Transform& object)
{
    for (const auto& task : list) {
        if (task->MovingTransform == &object) return task.get();
    }
    return nullptr;
}

TransformTask* MovementSystem::GetPositionTaskByTransform(const engine::Transform& object) const
{
    return Find(changePositionTasks, object);
}
TransformTask* MovementSystem::GetRotationTaskByTransform(const engine::Transform& object) const
{
    return Find(changeRotationTasks, object);
}
TransformTask* MovementSystem::GetScaleTaskByTransform(const engine::Transform& object) const
{
    return Find(changeScaleTasks, object);
}

void MovementSystem::Unregister(TaskList& list, const TransformTask* task)
{
    // Matches the task itself, not its transform, so an ending routine cannot remove a newer task
    // for the same object. A task that is no longer listed is ignored.
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& t) { return t.get() == task; });
    if (it != list.end()) list.erase(it);
}

void MovementSystem::Kill(TaskList& list, TransformTask* task)
{
    if (!task) return;
    // The handle is read before the entry is erased, because erasing may release the last shared
    // owner of the task. A killed task's callback is not called from here.
    StopRoutine(task->Routine);
    Unregister(list, task);
}

void MovementSystem::KillPositionTask(TransformTask* task) { Kill(changePositionTasks, task); }
void MovementSystem::KillRotationTask(TransformTask* task) { Kill(changeRotationTasks, task); }
void MovementSystem::KillScaleTask(TransformTask* task) { Kill(changeScaleTasks, task); }
void MovementSystem::KillPositionTask(const engine::Transform& object) { KillPositionTask(GetPositionTaskByTransform(object)); }
void MovementSystem::KillRotationTask(const engine::Transform& object) { KillRotationTask(GetRotationTaskByTransform(object)); }
void MovementSystem::KillScaleTask(const engine::Transform& object) { KillScaleTask(GetScaleTaskByTransform(object)); }

void MovementSystem::StartTask(TaskList& list, const std::shared_ptr<TransformTask>& task, engine::Routine routine)
{
    // Registered before the first step, so a task that ends at once unregisters itself.
    list.push_back(task);
    // The caller still holds the shared pointer, so storing the handle afterwards is valid even if
    // the first step has already ended the task.
    const engine::RoutineHandle handle = StartRoutine(std::move(routine));
    task->Routine = handle;
    // Not started at all (this object is inactive): nothing will ever end the task.
    if (!handle) Unregister(list, task.get());
}

// ---- Starting tasks ------------------------------------------------------------------------

void MovementSystem::MoveToWorld(engine::Transform& object, engine::Transform& target, const IMoving* mover, float speed,
                                 Callback callback, float treshold)
{
    // Must come before the new task is registered, because the lookup goes by transform and would
    // otherwise find that one too. This keeps one position task per object, shared between world
    // and local moves.
    KillPositionTask(object);
    auto task = TransformTask::Create(object);
    StartTask(changePositionTasks, task,
              MovingWorld(task, engine::Ref<engine::Transform>(&target), true, {}, mover, speed, std::move(callback),
                          treshold, false));
}

void MovementSystem::MoveToWorld(engine::Transform& object, Vec3 position, const IMoving* mover, float speed,
                                 Callback callback, float treshold)
{
    KillPositionTask(object);
    auto task = TransformTask::Create(object);
    StartTask(changePositionTasks, task,
              MovingWorld(task, {}, false, position, mover, speed, std::move(callback), treshold, false));
}

// Uses the same routine as the world moves, with its last argument making it read and write the
// local position.
void MovementSystem::MoveToLocal(engine::Transform& object, Vec3 position, const IMoving* mover, float speed,
                                 Callback callback, float treshold)
{
    KillPositionTask(object);
    auto task = TransformTask::Create(object);
    StartTask(changePositionTasks, task,
              MovingWorld(task, {}, false, position, mover, speed, std::move(callback), treshold, true));
}

void MovementSystem::RotateToLocal(engine::Transform& object, Vec3 rotation, float speed, Callback callback)
{
    KillRotationTask(object);
    auto task = TransformTask::Create(object);
    StartTask(changeRotationTasks, task, RotatingLocal(task, rotation, speed, std::move(callback)));
}

void MovementSystem::ScaleTo(engine::Transform& object, Vec3 scale, float speed, Callback callback)
{
    KillScaleTask(object);
    auto task = TransformTask::Create(object);
    StartTask(changeScaleTasks, task, ScalingTo(task, scale, speed, std::move(callback)));
}

// Belongs to no task list, so the Kill methods cannot cancel it.
void MovementSystem::Delay(float time, Callback callback) { StartRoutine(Delaying(time, std::move(callback))); }

// ---- Routines ------------------------------------------------------------------------------

engine::Routine MovementSystem::MovingWorld(std::shared_ptr<TransformTask> task, engine::Ref<engine::Transform> target,
                                            bool followTarget, Vec3 point, const IMoving* mover, float speed,
                                            Callback callback, float treshold, bool local)
{
    while (true) {
        // Looked up again on each pass, since the object may be destroyed while the routine waits
        // for the next frame.
        engine::Transform* moving = task->MovingTransform.Get();
        if (!moving) {
            // The moved object is gone: the task ends without its callback.
            Unregister(changePositionTasks, task.get());
            co_return;
        }
        // Losing a followed target ends the task too: the object stays where it is, but the
        // callback still runs.
        const bool targetGone = followTarget && !target;
        const Vec3 goal = followTarget ? (target ? target->Position() : Vec3{}) : point;
        const Vec3 current = local ? moving->LocalPosition() : moving->Position();
        // Arrival means being within one step plus the threshold. With a 0.02 s frame, speed 5 and
        // threshold 0.5, the object is put on the goal from 0.6 units away.
        if (!targetGone && Vec3::Distance(current, goal) > engine::Time::DeltaTime() * speed + treshold) {
            const Vec3 next = mover->GetPosition(current, goal, speed);
            if (local) moving->SetLocalPosition(next);
            else moving->SetPosition(next);
            // The goal is read afresh after the wait, which is how a moving target is followed.
            co_await engine::NextFrame{};
            continue;
        }
        if (!targetGone) {
            if (local) moving->SetLocalPosition(goal);
            else moving->SetPosition(goal);
        }
        // The task is still registered during the callback. A callback that starts another move of
        // this object therefore kills this task first.
        if (callback) callback();
        Unregister(changePositionTasks, task.get());
        co_return;
    }
}

engine::Routine MovementSystem::RotatingLocal(std::shared_ptr<TransformTask> task, Vec3 rotation, float speed,
                                              Callback callback)
{
    engine::Transform* first = task->MovingTransform.Get();
    // Progress starts 360 degrees below the current angles on every axis, so even a turn to
    // where the object already faces takes several frames.
    Vec3 progress = first ? first->LocalEulerAngles() - Vec3{360.0f, 360.0f, 360.0f} : Vec3{};
    const engine::Quat goal = engine::Quat::Euler(rotation);
    while (true) {
        engine::Transform* moving = task->MovingTransform.Get();
        if (!moving) {
            Unregister(changeRotationTasks, task.get());
            co_return;
        }
        const float step = engine::Time::DeltaTime() * speed;
        // `progress` only decides when the turn ends; the visible rotation is blended separately
        // through quaternions. The same `step` serves as the end distance in degrees and, clamped,
        // as the fraction covered per frame.
        if (Vec3::Distance(progress, rotation) > step) {
            const float t = engine::Clamp01(step);
            // Example: from (0, 0, 0) to (0, 90, 0) progress starts at (-360, -360, -360), and
            // with t at 0.1 the first frame brings it to (-324, -315, -324).
            progress = progress + (rotation - progress) * t;
            moving->SetLocalRotation(engine::Quat::Lerp(moving->LocalRotation(), goal, t));
            co_await engine::NextFrame{};
            continue;
        }
        // The blend only approaches the goal, so the exact rotation is set at the end.
        moving->SetLocalRotation(goal);
        if (callback) callback();
        Unregister(changeRotationTasks, task.get());
        co_return;
    }
}

engine::Routine MovementSystem::ScalingTo(std::shared_ptr<TransformTask> task, Vec3 scale, float speed, Callback callback)
{
    engine::Transform* first = task->MovingTransform.Get();
    // The zero fallback is never applied to an object: if the transform is already gone, the
    // loop's first check ends the task.
    Vec3 progress = first ? first->LocalScale() : Vec3{};
    while (true) {
        engine::Transform* moving = task->MovingTransform.Get();
        if (!moving) {
            Unregister(changeScaleTasks, task.get());
            co_return;
        }
        const float step = engine::Time::DeltaTime() * speed;
        // Each frame covers a fraction of the gap, so without this cut-off the scale would keep
        // creeping closer. Going from 1 to 2 on one axis with a steady step of 0.1, the gap is
        // about 0.098 after 22 frames and the next check sets the exact scale.
        if (Vec3::Distance(progress, scale) <= step) {
            moving->SetLocalScale(scale);
            if (callback) callback();
            Unregister(changeScaleTasks, task.get());
            co_return;
        }
        progress = progress + (scale - progress) * engine::Clamp01(step);
        moving->SetLocalScale(progress);
        co_await engine::NextFrame{};
    }
}

engine::Routine MovementSystem::Delaying(float time, Callback callback)
{
    co_await engine::Seconds{time};
    // An empty callback is allowed; the delay then just ends.
    if (callback) callback();
}

} // namespace game
