#pragma once

#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineOwner.h"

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
//
// Every callback may change the scene in any way: create, copy, reparent, switch on and
// off, destroy (itself too), start and stop routines, switch scenes. Nothing is deleted
// while a callback runs; a destroyed component or object goes at the end of the frame step.
// Components live on the main thread; none of this may be called from another.
class Component : public RoutineOwner {
public:
    Component() = default;
    ~Component() override;

    // The registered type of the most derived registered class; TW_COMPONENT declares it.
    virtual const TypeInfo& ComponentType() const = 0;
    // Lists the authored fields. Subclasses call their base class's Reflect first.
    virtual void Reflect(Fields&) {}

    // Once, when the object is first active in a live scene (load, Instantiate, AddComponent
    // or activation), also when the component itself is disabled.
    virtual void Awake() {}
    // Each time the component becomes enabled on an active object, and when it stops being so.
    virtual void OnEnable() {}
    // OnEnable's opposite: when the component or its object is switched off, or before it is destroyed.
    virtual void OnDisable() {}
    // Once, before the first update after the first OnEnable, at the start of a frame or
    // just before the frame's updates.
    virtual void Start() {}
    // Every fixed step (Time::FixedDeltaTime() seconds of game time), before the physics step.
    virtual void FixedUpdate() {}
    // Every frame, then routines run, then every LateUpdate.
    virtual void Update() {}
    // Every frame, after Update and the routines: for what follows things that moved (cameras).
    virtual void LateUpdate() {}
    // Once, at the end of the frame step in which the component or its object was destroyed
    // (or the scene left), after OnDisable; only for components that woke.
    virtual void OnDestroy() {}
    // After each physics step, for each overlap of a trigger with `other`: its first step,
    // every step after, the step it ends (or at once when a collider leaves the world). The
    // events of a step are found first and told after, so a handler may change either side.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // After the physics step in which a solid contact with a moving body began; the
    // collision's contacts are this component's own copy, good for this call.
    virtual void OnCollisionEnter(const Collision&) {}

    // The object it sits on; valid for the component's whole life, also while it is being destroyed.
    GameObject& GetGameObject() const { return *_gameObject; }
    // Its object's Transform.
    Transform& GetTransform() const;

    // The component's own switch; it runs only while this and its object are on.
    bool Enabled() const { return _enabled; }
    // OnEnable or OnDisable run inside the call when the running state changes.
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and told so (OnEnable has run).
    bool IsActiveAndEnabled() const { return _enabledDispatched; }
    // Destroy was called on this component; it goes at the end of the frame step.
    bool IsDestroyRequested() const { return _destroyRequested; }
    // Start has run (it runs once, before the first update after the first OnEnable).
    bool HasStarted() const { return _started; }

    // The first component of type T on this component's object, or none.
    template <class T>
    T* GetComponent() const;

    // Routines owned by this component. They stop when its object is deactivated or the
    // component is destroyed; disabling the component alone does not stop them. A routine
    // cannot start on an inactive object or one being destroyed: the call then returns an
    // empty handle. The first step runs inside StartRoutine (an error it throws comes out of
    // the call). Safe from any callback, routines included.
    RoutineHandle StartRoutine(Routine routine);
    // Ends one of its routines; empty, ended or unknown handles are ignored. One that stops
    // itself ends at its next wait.
    void StopRoutine(RoutineHandle handle);
    // Ends every routine it owns, as StopRoutine does for each.
    void StopAllRoutines();
    // True until the routine ends or is stopped; false for an empty handle.
    bool IsRoutineRunning(RoutineHandle handle) const;
    // Its routines end once its object is switched off, and wait while it or its object is
    // to be destroyed.
    bool RoutinesMayRun() const override;
    bool RoutinesHeld() const override;

private:
    friend class GameObject;
    friend class Scene;

    RoutineScheduler* Scheduler() const;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _startQueued = false;
    bool _started = false;
    bool _enabledDispatched = false;
    bool _destroyRequested = false;
    UpdatePhases _phases = 0; // the update phases it runs in, set when it joins its object
    bool _hearsContacts = false; // whether contact callbacks reach it, set when it joins its object
};

} // namespace engine
