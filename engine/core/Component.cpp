// Component lifecycle plumbing; the order of calls is decided in World.cpp.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Turns changes of a component's enabled flag and its object's active state into Awake, OnEnable
// and OnDisable, and passes routines and delayed calls to the World with this component as owner.
// enabled() and Activate() share one rule: running_ flips before the callback, so a callback that
// toggles the component again sees the new state and no callback runs twice in a row. The first
// Start is only queued here.
Component::~Component() = default;

void Component::enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The new flag is already stored, so on an inactive or not yet awoken component it waits until
    // Activate() reads it.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (value && !running_) {
        running_ = true;
        gameObject_->world()->ListRunning(this);
        OnEnable();
        if (!started_) gameObject_->world()->QueueStart(this);
    } else if (!value && running_) {
        running_ = false;
        OnDisable();
    }
}

void Component::Activate() {
    if (pendingDestroy_ && gameObject_->isDestroying()) return;
    if (!awoken_) {
        awoken_ = true;
        Awake();
        // Awake may have deactivated the object, and then OnEnable must not follow.
        if (!gameObject_->activeInHierarchy()) return;
    }
    // Awake may also have switched enabled off and on, which already ran OnEnable through
    // enabled(); running_ prevents a second run.
    if (enabled_ && !running_) {
        running_ = true;
        gameObject_->world()->ListRunning(this);
        OnEnable();
        if (!started_) gameObject_->world()->QueueStart(this);
    }
}

void Component::Deactivate() {
    // Routines stop with the object even if the component was disabled, whereas enabled(false)
    // leaves them alone.
    gameObject_->world()->StopRoutinesOf(this);
    if (running_) {
        running_ = false;
        OnDisable();
    }
}

void Component::MarkDeadFor() { MarkDead(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + gameObject_->name() +
                     "' is inactive");
        return {};
    }
    return gameObject_->world()->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle h) {
    if (gameObject_) gameObject_->world()->StopRoutine(h);
}

void Component::StopAllCoroutines() {
    if (gameObject_) gameObject_->world()->StopRoutinesOf(this);
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    gameObject_->world()->AddInvoke(this, std::move(name), delay, -1, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delay, float repeat, std::function<void()> fn) {
    // A negative interval becomes 0, so it can't be mistaken for the -1 that Invoke passes for a
    // single call.
    gameObject_->world()->AddInvoke(this, std::move(name), delay, repeat < 0 ? 0 : repeat, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { gameObject_->world()->CancelInvokes(this, name, false); }

void Component::CancelInvoke() { gameObject_->world()->CancelInvokes(this, {}, true); }

bool Component::IsInvoking(std::string_view name) const { return gameObject_->world()->HasInvoke(this, name); }

}  // namespace engine
