// The frame loop, object ownership, deferred destruction, routines and delayed calls.
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

// Rethrows inside a handler to get the exception's type back for the message. Nothing leaves this
// function, so the coroutine goes on to its final suspend and the error does not unwind through
// resume() into the frame loop.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

// The member initializer reads current_ before the body replaces it, so worlds form a chain and
// the destructor can hand the role back to the one before.
World::World() : previous_(current_) { current_ = this; }

// Coroutine frames go first, while the objects their locals may point at still exist. Systems go
// last, so OnDisable, OnDestroy and component destructors can still reach them.
World::~World() {
    // Tear down with callbacks so components can release what they hold elsewhere.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    invokes_.clear();
    // A copy of the roots, taken in creation order and walked backwards: the newest root is torn
    // down first.
    std::vector<GameObject*> roots = RootObjects();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyTree(*it);
    needsCompaction_ = true;
    Compact();
    objects_.clear();
    templates_.clear();
    // schedule_ holds raw pointers into systems_, so it is emptied before the owners are.
    schedule_.clear();
    systems_.clear();
    if (current_ == this) current_ = previous_;
}

// The counter is shared by the whole process, so a system type has the same number in every world.
// A world that lacks some type just has a null gap in systemByType_.
size_t World::NextSystemTypeId() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* go = objects_.back().get();
    // Lets Compact free this object's slot without a search. It stays right because Compact
    // renumbers whenever it closes up the list.
    go->registryIndex_ = objects_.size() - 1;
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
    }
    // Inside a batch the object is linked to its parent but stays asleep until the outermost
    // EndBatch. Otherwise it wakes here, before the caller has the pointer; a root counts as
    // having an active parent.
    if (batchDepth_ > 0) {
        batch_.push_back(go);
    } else {
        bool parentActive = !parent || parent->gameObject()->activeInHierarchy();
        go->PropagateActive(parentActive);
    }
    return go;
}

// Kept in templates_ instead of objects_, so RootObjects, and with it Find and UnloadScene, does
// not see it. PropagateActive is not called, which leaves it asleep.
GameObject* World::CreateTemplateObject(std::string name) {
    templates_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* go = templates_.back().get();
    go->isTemplate_ = true;
    return go;
}

void World::BeginBatch() { ++batchDepth_; }

// Batches nest, and just the outermost end wakes anything. An object is a batch root when its
// parent is absent or lies outside the batch: with A, its child B, and C under an older object X,
// the roots are A and C, and B is woken through A.
void World::EndBatch() {
    assert(batchDepth_ > 0);
    if (--batchDepth_ > 0) return;
    std::vector<GameObject*> batch;
    // Emptied before any callback runs: an Awake may create objects or open a batch of its own,
    // and those must not end up in the list walked here.
    batch.swap(batch_);
    // Wake batch roots depth first; their descendants in the batch follow in hierarchy order.
    for (GameObject* go : batch) go->inBatch_ = true;
    // Refs rather than raw pointers, since waking one root may destroy a later one; that one then
    // reads as null and is skipped.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : batch) {
        Transform* p = go->transform_.parent();
        if (!p || !p->gameObject()->inBatch_) roots.emplace_back(go);
    }
    for (GameObject* go : batch) go->inBatch_ = false;
    for (auto& r : roots) {
        GameObject* go = r.get();
        if (!go) continue;
        // The parent is read again because callbacks of roots woken earlier may have moved or
        // deactivated it.
        Transform* p = go->transform_.parent();
        go->PropagateActive(!p || p->gameObject()->activeInHierarchy());
    }
}

// Gives out two numbers. creationIndex_ is not reused and sorts the phase lists; registryIndex_ is
// the slot in components_ and changes when Compact closes the holes.
void World::RegisterComponent(Component* c) {
    c->creationIndex_ = nextCreationIndex_++;
    c->registryIndex_ = components_.size();
    components_.push_back(c);
}

// A component that stopped running keeps its list bit until the sweep at the end of that phase's
// pass. Testing the bit stops one that is disabled and enabled again in between from being listed,
// and called, twice.
void World::ListRunning(Component* c) {
    for (PhaseList* list : {&fixedList_, &updateList_, &lateList_})
        if (!(c->*list->skip) && !(c->inPhaseLists_ & list->bit)) ListIn(*list, c);
}

// Keeps items sorted by creationIndex_, which RunUpdatePhase relies on for its early break.
// Example: with 2, 5, 9 listed and 5 running (cursor 1), component 4 goes in at position 1 and the
// cursor moves to 2, still on 5. Without that step the loop would call 5 a second time.
void World::ListIn(PhaseList& list, Component* c) {
    auto& items = list.items;
    c->inPhaseLists_ |= list.bit;
    // Mostly new components, which go last.
    auto at = items.end();
    if (!items.empty() && items.back()->creationIndex_ > c->creationIndex_)
        at = std::upper_bound(items.begin(), items.end(), c->creationIndex_,
                              [](uint64_t index, const Component* o) { return index < o->creationIndex_; });
    // Taken before the insert, which may reallocate and invalidate the iterator.
    const size_t pos = size_t(at - items.begin());
    items.insert(at, c);
    // Joining behind the running entry of a pass: it waits for the next pass, as it would have had
    // it been listed all along.
    if (list.walking && pos <= list.cursor) ++list.cursor;
}

// Both flags are checked, so a component enabled several times is queued once and one that has
// started is not queued again.
void World::QueueStart(Component* c) {
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

void World::RunPendingStarts() {
    // Index loop: a Start may queue more Starts (they run in this same pass) or destroy others.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Cleared before the checks below, so a component skipped as inactive can be queued again
        // by QueueStart.
        c->startQueued_ = false;
        if (c->gone_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again on its next OnEnable
        // Set before the call, so a Start that disables and enables its own component does not
        // queue a second Start.
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

// Marks and queues; the teardown itself is left to FlushDestroyed. The destroying_ and
// pendingDestroy_ flags make repeated calls harmless, and an object that is neither a GameObject
// nor a Component is ignored.
void World::Destroy(Object* obj, float delaySeconds) {
    if (!obj || !obj->IsAlive()) return;
    if (delaySeconds > 0) {
        // The life block is held along with the pointer, so RunInvokes can tell that the object
        // died in the meantime without touching its memory. The due time is in scaled time, so a
        // time scale of 0 holds it back.
        timedDestroys_.push_back({obj, obj->lifeBlock(), time_.time + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->isTemplate_) {
            Log::Error("Destroying a template object is not permitted: '" + go->name() + "'");
            return;
        }
        if (go->destroying_) return;
        go->destroying_ = true;
        destroyQueue_.emplace_back(obj);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->pendingDestroy_) return;
        c->pendingDestroy_ = true;
        destroyQueue_.emplace_back(obj);
    }
}

void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    // Memory stays until the end of the frame, so loops that hold raw pointers stay safe.
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponentNow(c);
    }
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The flag goes on the root because UnloadScene tests roots alone; the whole tree the object
    // sits in at this moment is kept.
    obj->transform().root()->gameObject()->dontDestroyOnLoad_ = true;
}

GameObject* World::Find(std::string_view name) const {
    for (GameObject* root : RootObjects()) {
        if (!root->activeInHierarchy()) continue;
        if (root->name() == name) return root;
        // Children are pushed in reverse so the first child is popped first, giving parent, first
        // child, its descendants, then the second child. An inactive object is dropped together
        // with everything below it.
        std::vector<Transform*> stack(root->transform().children().rbegin(),
                                      root->transform().children().rend());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (!t->gameObject()->activeInHierarchy()) continue;
            if (t->gameObject()->name() == name) return t->gameObject();
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
        }
    }
    return nullptr;
}

// Returns a copy, so callers may destroy objects while walking it. Skips both the null holes of
// freed objects and gone objects that Compact has not freed yet.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->gone_ && !o->transform_.parent_) out.push_back(o.get());
    return out;
}

// Routines and delayed calls stop first, so none outlives its owner. OnDisable runs for a running
// component alone, and OnDestroy just for one that was awoken; each flag changes before its
// callback so a nested call does not repeat it.
void World::DestroyComponentNow(Component* c) {
    if (!c || c->gone_) return;
    StopRoutinesOf(c);
    CancelInvokes(c, {}, true);
    if (c->running_) {
        c->running_ = false;
        c->OnDisable();
    }
    if (c->awoken_ && !c->destroyedCalled_) {
        c->destroyedCalled_ = true;
        c->OnDestroy();
    }
    c->gone_ = true;
    c->MarkDeadFor();
    goneComponents_.push_back(c);
    auto& list = c->gameObject_->components_;
    for (auto li = list.begin(); li != list.end(); ++li)
        if (li->get() == c) {
            // The object gives up ownership now, but the memory lives in graveyard_ until Compact,
            // since components_ and the phase lists still hold the raw pointer.
            graveyard_.push_back(std::move(*li));
            list.erase(li);
            ++c->gameObject_->componentsVersion_;
            break;
        }
}

void World::DestroyTree(GameObject* go) {
    if (!go || go->gone_) return;
    go->destroying_ = true;
    // OnDisable for the whole subtree first (this also stops routines), then OnDestroy.
    go->PropagateActive(false);
    // Parents come before their children here, and OnDestroy follows that order. Setting
    // destroying_ on each object makes a Destroy call on it from a callback do nothing.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->gone_) continue;
        subtree.push_back(g);
        g->destroying_ = true;
        for (auto it = g->transform_.children_.rbegin(); it != g->transform_.children_.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            // Indexed, with the size read on each turn, because OnDestroy may change this object's
            // component list.
            Component* c = g->components_[i].get();
            if (c->awoken_ && !c->destroyedCalled_) {
                c->destroyedCalled_ = true;
                c->OnDestroy();
            }
        }
    go->transform_.DetachFromParent();
    // Marked in a separate pass after every OnDestroy, so callbacks still find the rest of the
    // subtree alive. These components stay owned by their objects and are freed with them, not
    // through graveyard_.
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            c->gone_ = true;
            c->MarkDeadFor();
            goneComponents_.push_back(c.get());
        }
        g->gone_ = true;
        g->MarkDead();
        goneObjects_.push_back(g);
    }
}

void World::FlushDestroyed() {
    // Destruction callbacks may destroy more: keep flushing until the queue stays empty.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> queue;
        // Swapped out so that destroys requested by callbacks go into a fresh queue, picked up by
        // the next turn of the outer loop.
        queue.swap(destroyQueue_);
        for (auto& r : queue) {
            Object* obj = r.get();
            // Null when something earlier in the queue already took it, such as a child queued
            // after its parent.
            if (!obj) continue;
            if (auto* go = dynamic_cast<GameObject*>(obj)) {
                DestroyTree(go);
            } else if (auto* c = dynamic_cast<Component*>(obj)) {
                DestroyComponentNow(c);
            }
        }
    }
    Compact();
}

void World::Compact() {
    if (!goneComponents_.empty() || !goneObjects_.empty()) {
        auto gone = [](Component* c) { return c->gone_; };
        // The slot becomes null instead of being erased, so the registryIndex_ of the other
        // components stays valid. All raw pointers are dropped before the objects are freed
        // further down.
        for (Component* c : goneComponents_) components_[c->registryIndex_] = nullptr;
        componentHoles_ += goneComponents_.size();
        goneComponents_.clear();
        for (PhaseList* list : {&fixedList_, &updateList_, &lateList_}) std::erase_if(list->items, gone);
        std::erase_if(pendingStart_, gone);
        // A gone parent's object owns no children any more. Freed in creation order, as
        // destructors may still reach out (a collider leaving the physics world).
        for (GameObject* g : goneObjects_) {
            g->transform_.children_.clear();
            g->transform_.parent_ = nullptr;
        }
        std::sort(goneObjects_.begin(), goneObjects_.end(), [](const GameObject* a, const GameObject* b) {
            return a->registryIndex_ < b->registryIndex_;
        });
        for (GameObject* g : goneObjects_) objects_[g->registryIndex_].reset();
        objectHoles_ += goneObjects_.size();
        goneObjects_.clear();
        graveyard_.clear();
        // Erasing shifts every later entry, so it is put off until the holes pass a quarter: with
        // 1000 slots, 250 holes stay and 251 trigger it. The indexes must then be rewritten.
        if (componentHoles_ > components_.size() / 4) {
            std::erase(components_, nullptr);
            for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
            componentHoles_ = 0;
        }
        if (objectHoles_ > objects_.size() / 4) {
            std::erase(objects_, nullptr);
            for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->registryIndex_ = i;
            objectHoles_ = 0;
        }
    }
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    // An entry still marked running is kept even without a handle, because a ResumeRoutine up the
    // stack may be using it.
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineEntry>& e) { return !e->handle && !e->running; });
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

void World::Schedule(WorldSystem* s) {
    // upper_bound places a system behind those with an equal slot, which gives the order of adding
    // within a slot.
    auto at = std::upper_bound(schedule_.begin(), schedule_.end(), s->slot(),
                               [](SystemSlot slot, const WorldSystem* o) { return slot < o->slot(); });
    schedule_.insert(at, s);
    ++scheduleVersion_;
}

// Index walk: a system may add another mid-phase; the walk then goes on after the running one.
template <class F>
void World::EachSystem(F&& fn) {
    for (size_t i = 0; i < schedule_.size(); ++i) {
        WorldSystem* s = schedule_[i];
        const uint64_t version = scheduleVersion_;
        fn(*s);
        // Finds the running system again after an insert. Example: UI runs at index 1 and adds a
        // Physics system, which takes index 1 and pushes UI to 2; i becomes 2, so UI is not run
        // twice and Physics waits for the next phase.
        if (scheduleVersion_ != version) i = size_t(std::find(schedule_.begin(), schedule_.end(), s) - schedule_.begin());
    }
}

void World::UnloadScene() {
    // Systems hear of the unload while the scene's objects still exist.
    EachSystem([](WorldSystem& s) { s.OnSceneUnload(); });
    std::vector<GameObject*> roots = RootObjects();
    for (GameObject* root : roots)
        if (!root->dontDestroyOnLoad_) DestroyTree(root);
    destroyQueue_.clear();
    Compact();
}

// With no loader it fails before touching the scene. Once past that check the old scene is gone
// even if loading fails, and activeSceneIndex_ then keeps its old value. The batch is closed on
// failure too, so whatever was built still wakes.
bool World::LoadSceneNow(int buildIndex, std::string& error) {
    if (!sceneLoader_) {
        error = "no scene loader is set";
        return false;
    }
    UnloadScene();
    BeginBatch();
    bool ok = sceneLoader_(*this, buildIndex, error);
    EndBatch();
    if (ok) activeSceneIndex_ = buildIndex;
    RunPendingStarts();
    return ok;
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = owner;
    entry->ownerLife = owner->lifeBlock();
    entry->handle = h;
    entry->suspendedFrame = time_.frameCount;
    // Entries are heap allocated, so this pointer survives routines_ growing when the routine
    // starts others during its first run. That run happens right here, up to its first wait.
    RoutineEntry* e = entry.get();
    routines_.push_back(std::move(entry));
    RoutineHandle result{e->id};
    ResumeRoutine(*e);
    return result;
}

// Runs the coroutine to its next wait. While running is set, StopRoutine and StopRoutinesOf set
// just the stopped flag, since a coroutine must not be destroyed while it executes; the destroy
// then happens here after it suspends.
void World::ResumeRoutine(RoutineEntry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.stopped || e.handle.done()) {
        e.handle.destroy();
        e.handle = {};
        needsCompaction_ = true;
        return;
    }
    auto& w = e.handle.promise().wait;
    e.suspendedFrame = time_.frameCount;
    // The wait becomes a point on the clock at suspension: 2.5 s asked for at time 10 is due at
    // 12.5.
    if (w.kind == WaitKind::ScaledSeconds) e.resumeAt = time_.time + w.seconds;
    if (w.kind == WaitKind::RealSeconds) e.resumeAt = time_.unscaledTime + w.seconds;
}

void World::StopRoutine(RoutineHandle h) {
    if (!h) return;
    for (auto& e : routines_)
        if (e->id == h.id && e->handle) {
            e->stopped = true;
            if (!e->running) {
                e->handle.destroy();
                e->handle = {};
            }
            needsCompaction_ = true;
            return;
        }
}

void World::StopRoutinesOf(const Component* owner) {
    for (auto& e : routines_)
        if (e->owner == owner && e->handle && !e->stopped) {
            e->stopped = true;
            if (!e->running) {
                e->handle.destroy();
                e->handle = {};
            }
            needsCompaction_ = true;
        }
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (auto& e : routines_)
        if (e->handle && !e->stopped) ++n;
    // A routine that was stopped from within its own run no longer counts, though its handle still
    // exists.
    return n;
}

void World::RunRoutines(WaitKind phase) {
    // Only routines that existed when the pass began; new ones wait for the next pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (!e.handle || e.stopped || e.running) continue;
        // Checked through the life block, as the owner's memory may already be freed.
        if (!e.ownerLife->alive) {
            e.handle.destroy();
            e.handle = {};
            needsCompaction_ = true;
            continue;
        }
        const WaitRequest& w = e.handle.promise().wait;
        bool ready = false;
        if (phase == WaitKind::FixedStep) {
            ready = w.kind == WaitKind::FixedStep;
        } else {
            switch (w.kind) {
                case WaitKind::NextFrame:
                    // The frame must have moved on: a routine that suspends during Update of frame
                    // 7 is passed over by that frame's pass and resumes in frame 8.
                    ready = time_.frameCount > e.suspendedFrame;
                    break;
                case WaitKind::ScaledSeconds:
                    ready = time_.frameCount > e.suspendedFrame && time_.time >= e.resumeAt - 1e-6;
                    break;
                case WaitKind::RealSeconds:
                    ready = time_.frameCount > e.suspendedFrame && time_.unscaledTime >= e.resumeAt - 1e-6;
                    break;
                case WaitKind::Until:
                    // No frame check here, so a condition that already holds can resume the
                    // routine in the frame it suspended. An empty condition counts as met.
                    ready = !w.until || w.until();
                    break;
                case WaitKind::FixedStep:
                    break;
            }
        }
        if (ready) ResumeRoutine(*routines_[i]);
    }
}

// ---------------------------------------------------------------- delayed calls

void World::AddInvoke(Component* owner, std::string name, float delay, float repeat,
                      std::function<void()> fn) {
    // A negative delay counts as 0. Due times use scaled time, so a time scale of 0 holds the call
    // back.
    invokes_.push_back({owner, owner->lifeBlock(), std::move(name), time_.time + std::max(0.0f, delay),
                        repeat, std::move(fn)});
}

// Entries are marked, not erased, because this may be called from a delayed call while RunInvokes
// is walking the list by index.
void World::CancelInvokes(const Component* owner, std::string_view name, bool all) {
    for (auto& e : invokes_)
        if (e.owner == owner && !e.cancelled && (all || e.name == name)) {
            e.cancelled = true;
            needsCompaction_ = true;
        }
}

bool World::HasInvoke(const Component* owner, std::string_view name) const {
    for (auto& e : invokes_)
        if (e.owner == owner && !e.cancelled && e.name == name) return true;
    return false;
}

void World::RunInvokes() {
    // Calls added during the pass lie beyond n and wait for the next frame, even with a delay of
    // 0.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        if (!invokes_[i].ownerLife->alive) {
            invokes_[i].cancelled = true;
            needsCompaction_ = true;
            continue;
        }
        if (time_.time < invokes_[i].due - 1e-6) continue;
        // The function is held in a local, because the call may append to invokes_ and move the
        // entry that contained it.
        std::function<void()> fn;
        if (invokes_[i].repeat < 0) {
            invokes_[i].cancelled = true;
            needsCompaction_ = true;
            fn = std::move(invokes_[i].fn);
        } else {
            // Counts on from the old due time, not from now, so the rate does not drift. Due at
            // 1.0 with repeat 0.1 and a frame at 1.25, it is called once and is due at 1.1,
            // catching up one call per frame. The floor keeps a repeat of 0 moving forward.
            invokes_[i].due += std::max(invokes_[i].repeat, 1e-4f);
            fn = invokes_[i].fn;
        }
        if (fn) fn();  // may append to invokes_: index access stays valid
    }
    // Timed destroys join the end-of-frame queue.
    for (auto& td : timedDestroys_)
        if (td.life && td.life->alive && time_.time >= td.due - 1e-6) {
            Object* o = td.obj;
            // Dropping the life block marks the entry as handled for the erase below. Destroy with
            // delay 0 adds nothing to timedDestroys_, so this loop stays valid.
            td.life.reset();
            Destroy(o, 0);
        }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.life || !t.life->alive; });
}

// ---------------------------------------------------------------- the loop

void World::RunUpdatePhase(PhaseList& list, void (Component::*fn)()) {
    // Components created during the pass wait for the next one; ones that start running during
    // it are called in this pass when their place comes after the running entry.
    auto& items = list.items;
    const bool Component::*skip = list.skip;
    list.walking = true;
    list.passEnd = nextCreationIndex_;
    for (list.cursor = 0; list.cursor < items.size(); ++list.cursor) {
        Component* c = items[list.cursor];
        // The list is sorted by creationIndex_, so everything after the first new component is new
        // as well.
        if (c->creationIndex_ >= list.passEnd) break;
        if (c->gone_ || c->*skip) continue;
        if (c->started_ && c->running_) (c->*fn)();
    }
    list.walking = false;
    const uint8_t bit = list.bit;
    // Entries leave after the walk, since erasing during it would shift the cursor. Clearing the
    // bit lets ListRunning add the component again once it is enabled; one that runs but has not
    // started stays listed.
    std::erase_if(items, [skip, bit](Component* c) {
        if (!c->gone_ && !(c->*skip) && c->running_) return false;
        c->inPhaseLists_ &= uint8_t(~bit);
        return true;
    });
}

void World::Frame(float realDt) {
    if (realDt < 0) realDt = 0;
    // A long stall is cut down: 1 s with a maximum of 1/3 advances the clocks by 1/3 s.
    // unscaledTime adds the capped value too, so it can fall behind the wall clock.
    float capped = std::min(realDt, time_.maximumDeltaTime);
    ++time_.frameCount;
    time_.unscaledDeltaTime = capped;
    time_.unscaledTime += capped;
    float scaled = capped * time_.timeScale;
    time_.deltaTime = scaled;
    time_.frameDeltaTime = scaled;
    time_.time += scaled;

    // Phase timing: Lap adds the time since the previous lap to a slot; a no-op when timing is off.
    using Clock = std::chrono::steady_clock;
    const bool timed = timePhases_;
    FramePhaseTimes times;
    Clock::time_point mark = timed ? Clock::now() : Clock::time_point{};
    const Clock::time_point frameStart = mark;
    auto Lap = [&](double& slot) {
        if (!timed) return;
        Clock::time_point now = Clock::now();
        slot += std::chrono::duration<double>(now - mark).count();
        mark = now;
    };

    // 1. input
    EachSystem([](WorldSystem& s) { s.PollInput(); });
    Lap(times.input);

    // 2. fixed steps
    time_.accumulator += scaled;
    // A step set below the floor (or to NaN) by code would never drain the accumulator.
    if (!(time_.fixedDeltaTime >= TimeState::kMinFixedStep)) time_.fixedDeltaTime = TimeState::kMinFixedStep;
    const double step = time_.fixedDeltaTime;
    // Example: 0.05 s in the accumulator with a step of 0.02 runs two steps and leaves about 0.01
    // for the next frame. The tolerance lets a step run when rounding leaves the sum a hair short,
    // which is why a negative rest is set to 0 below.
    for (int steps = 0; time_.accumulator >= step - 1e-7; ++steps) {
        if (steps == TimeState::kMaxFixedStepsPerFrame) {
            if (!warnedStepBound_)
                Log::Warning("frame needed more than " + std::to_string(TimeState::kMaxFixedStepsPerFrame) +
                             " fixed steps of " + std::to_string(step) + " s; the rest of its time is dropped");
            warnedStepBound_ = true;
            // Keeps the part below one step. With a step of 0.001 and 0.3333 s waiting, 100 steps
            // leave 0.2333, which becomes 0.0003.
            time_.accumulator = std::fmod(time_.accumulator, step);
            break;
        }
        time_.accumulator -= step;
        if (time_.accumulator < 0) time_.accumulator = 0;
        time_.inFixedTimeStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += step;
        ++times.fixedSteps;
        EachSystem([](WorldSystem& s) { s.BeginFixedStep(); });
        // Repeated in every step, so what an earlier step created gets its Start before its first
        // FixedUpdate.
        RunPendingStarts();
        RunUpdatePhase(fixedList_, &Component::FixedUpdate);
        Lap(times.fixedUpdate);
        EachSystem([this](WorldSystem& s) { s.FixedStep(time_.fixedDeltaTime); });
        Lap(times.physics);
        RunRoutines(WaitKind::FixedStep);
        Lap(times.fixedUpdate);
        time_.inFixedTimeStep = false;
        // Code after the steps reads the frame's scaled delta again, not the step length.
        time_.deltaTime = scaled;
    }

    // 3. update
    RunPendingStarts();
    RunUpdatePhase(updateList_, &Component::Update);
    Lap(times.update);

    // 4. routines and delayed calls
    RunRoutines(WaitKind::NextFrame);
    RunInvokes();
    Lap(times.routines);

    // 5. transitions
    EachSystem([&](WorldSystem& s) { s.AdvanceTransitions(scaled, capped); });
    Lap(times.transitions);

    // 6. late update, camera selection, render
    RunUpdatePhase(lateList_, &Component::LateUpdate);
    EachSystem([](WorldSystem& s) { s.AfterLateUpdate(); });
    Lap(times.lateUpdate);
    EachSystem([](WorldSystem& s) { s.Render(); });
    Lap(times.render);

    // 7. deferred destruction, then a pending scene load
    FlushDestroyed();
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Reset before loading, so a LoadScene called by the new scene's Awake or Start is kept
        // for the end of the next frame.
        pendingScene_ = -1;
        std::string error;
        if (!LoadSceneNow(index, error)) loadError_ = error;
    }
    Lap(times.destroy);
    if (timed) {
        // mark is the time of the last lap, so the total covers the same span as the phases
        // together. The result is stored at the end, so a read during a frame gives the previous
        // timed one.
        times.total = std::chrono::duration<double>(mark - frameStart).count();
        phaseTimes_ = times;
    }
}

}  // namespace engine
