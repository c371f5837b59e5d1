#pragma once

#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "game/util/TransformTask.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

// Moves, turns and scales objects over several frames and calls back on arrival. An object
// has at most one running task of each kind; a new one replaces (kills) the old, whose
// callback then never runs. Each task's first step runs inside the call that starts it,
// later steps once per frame after the updates.
class MovementSystem final : public engine::Component {
    TW_COMPONENT(MovementSystem)

public:
    using Callback = std::function<void()>;

    class IMoving {
    public:
        virtual ~IMoving() = default;
        virtual engine::Vec3 GetPosition(engine::Vec3 position, engine::Vec3 target, float speed,
                                         engine::Vec3 shift) const = 0;
        virtual engine::Vec3 GetPosition(engine::Vec3 position, engine::Vec3 target, float speed) const = 0;
    };
    // Constant speed, in metres per second.
    class TowardsMoving final : public IMoving {
    public:
        engine::Vec3 GetPosition(engine::Vec3 p, engine::Vec3 t, float speed, engine::Vec3 shift) const override;
        engine::Vec3 GetPosition(engine::Vec3 p, engine::Vec3 t, float speed) const override;
    };
    // A fraction of the remaining way per second.
    class LerpMoving final : public IMoving {
    public:
        engine::Vec3 GetPosition(engine::Vec3 p, engine::Vec3 t, float speed, engine::Vec3 shift) const override;
        engine::Vec3 GetPosition(engine::Vec3 p, engine::Vec3 t, float speed) const override;
    };

    static inline engine::Ref<MovementSystem> instance;
    static const TowardsMoving* Towards;
    static const LerpMoving* Lerp;

    void MoveToWorld(engine::Transform& object, engine::Transform& target, const IMoving* mover, float speed,
                     Callback callback, float treshold);
    void MoveToWorld(engine::Transform& object, engine::Vec3 position, const IMoving* mover, float speed,
                     Callback callback, float treshold);
    void MoveToLocal(engine::Transform& object, engine::Vec3 position, const IMoving* mover, float speed,
                     Callback callback, float treshold);
    void RotateToLocal(engine::Transform& object, engine::Vec3 rotation, float speed, Callback callback);
    void ScaleTo(engine::Transform& object, engine::Vec3 scale, float speed, Callback callback);
    // Calls back after `time` seconds of game time, at the earliest on the next frame.
    void Delay(float time, Callback callback);

    TransformTask* GetPositionTaskByTransform(const engine::Transform& object) const;
    TransformTask* GetRotationTaskByTransform(const engine::Transform& object) const;
    TransformTask* GetScaleTaskByTransform(const engine::Transform& object) const;
    void KillPositionTask(TransformTask* task);
    void KillRotationTask(TransformTask* task);
    void KillScaleTask(TransformTask* task);
    void KillPositionTask(const engine::Transform& object);
    void KillRotationTask(const engine::Transform& object);
    void KillScaleTask(const engine::Transform& object);

    size_t PositionTaskCount() const { return changePositionTasks.size(); }
    size_t RotationTaskCount() const { return changeRotationTasks.size(); }
    size_t ScaleTaskCount() const { return changeScaleTasks.size(); }

    void Awake() override;

private:
    using TaskList = std::vector<std::shared_ptr<TransformTask>>;

    static TransformTask* Find(const TaskList& list, const engine::Transform& object);
    void Kill(TaskList& list, TransformTask* task);
    static void Unregister(TaskList& list, const TransformTask* task);
    void StartTask(TaskList& list, const std::shared_ptr<TransformTask>& task, engine::Routine routine);

    engine::Routine MovingWorld(std::shared_ptr<TransformTask> task, engine::Ref<engine::Transform> target,
                                bool followTarget, engine::Vec3 point, const IMoving* mover, float speed,
                                Callback callback, float treshold, bool local);
    engine::Routine RotatingLocal(std::shared_ptr<TransformTask> task, engine::Vec3 rotation, float speed,
                                  Callback callback);
    engine::Routine ScalingTo(std::shared_ptr<TransformTask> task, engine::Vec3 scale, float speed, Callback callback);
    engine::Routine Delaying(float time, Callback callback);

    TaskList changePositionTasks;
    TaskList changeRotationTasks;
    TaskList changeScaleTasks;
};

} // namespace game
