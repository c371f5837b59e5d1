#pragma once

#include "engine/reflect/TypeInfo.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {

class Collider;
class Collision;
class Fields;
class GameObject;
class Transform;

// A behaviour or data block on a scene object. The scene calls the lifecycle methods:
// Awake when the object is first active, OnEnable/OnDisable as it is switched on and off,
// Start once before its first update, the updates every frame or fixed step, the contact
// methods after physics steps and OnDestroy when it goes. Within one phase components run
// in scene-tree order (depth first, in creation order).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual const TypeInfo& ComponentType() const = 0;
    // Lists the authored fields. Subclasses call their base class's Reflect first.
    virtual void Reflect(Fields&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabledDispatched; }
    bool IsDestroyRequested() const { return _destroyRequested; }
    bool HasStarted() const { return _started; }

    template <class T>
    T* GetComponent() const;

    // Routines owned by this component. They stop when its object is deactivated or the
    // component is destroyed; disabling the component alone does not stop them. A routine
    // cannot start on an inactive object: the call then returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;

    RoutineScheduler* Scheduler() const;

    GameObject* _gameObject = nullptr;
    std::vector<RoutineScheduler::Entry*> _routines;
    bool _enabled = true;
    bool _awake = false;
    bool _startQueued = false;
    bool _started = false;
    bool _enabledDispatched = false;
    bool _destroyRequested = false;
};

} // namespace engine
