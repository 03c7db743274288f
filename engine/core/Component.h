// Component: a behaviour attached to one GameObject, called by the World's frame loop.
//
// Lifecycle (World.h has the whole frame order): Awake once, when the object is first active in
// the hierarchy (even if the component is disabled); OnEnable/OnDisable on every change of
// "enabled and active"; Start once, before the first FixedUpdate/Update; OnDestroy when destroyed,
// if Awake ran. Routines and delayed calls are owned by the component and die with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void enabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Waiting routines. Starting runs the routine up to its first wait, inside the call; starting on
    // an inactive object does nothing (and logs), like stopping one that has ended.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Delayed named calls on scaled game time; the name is the handle used to cancel. They stop when
    // the component is destroyed, not when it is disabled (as game code expects of such calls).
    void Invoke(std::string name, float delaySeconds, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that the type does not override them, so the frame loop stops
    // calling them (most components have no per-frame work). Overrides must not call them.
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Contact callbacks from the physics layer, after each physics step. The base versions note
    // that the type does not override them, as the update ones do, so contacts skip it after one.
    virtual void OnTriggerEnter(Collider& /*other*/) { noContact_ |= 1u << 0; }
    virtual void OnTriggerStay(Collider& /*other*/) { noContact_ |= 1u << 1; }
    virtual void OnTriggerExit(Collider& /*other*/) { noContact_ |= 1u << 2; }
    virtual void OnCollisionEnter(const Collision& /*c*/) { noContact_ |= 1u << 3; }
    virtual void OnCollisionStay(const Collision& /*c*/) { noContact_ |= 1u << 4; }
    virtual void OnCollisionExit(const Collision& /*c*/) { noContact_ |= 1u << 5; }
    // Bit (trigger ? 0 : 3) + phase: set once the base version of that callback has run.
    bool skipsContact(unsigned bit) const { return (noContact_ >> bit) & 1u; }

private:
    friend class GameObject;
    friend class World;

    // Awake if not yet, then OnEnable if enabled; used when the object becomes active.
    void Activate();
    void Deactivate();
    void MarkDeadFor();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;  // OnEnable ran and OnDisable has not since
    bool started_ = false;
    bool startQueued_ = false;
    bool pendingDestroy_ = false;
    bool destroyedCalled_ = false;
    bool gone_ = false;  // destroyed; memory is released at the end of the frame
    bool noFixedUpdate_ = false, noUpdate_ = false, noLateUpdate_ = false;
    uint8_t inPhaseLists_ = 0;    // World's phase-list bits this component is listed in
    uint8_t noContact_ = 0;       // contact callbacks the type leaves to the base, see above
    uint64_t creationIndex_ = 0;  // order of registration with the world
    size_t registryIndex_ = 0;    // slot in the world's component list
};

}  // namespace engine

// GameObject.h defines Component::GetComponent, after GameObject is complete.
#include "engine/core/GameObject.h"
