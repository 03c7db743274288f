// World: owns the scene objects and runs the frame loop. The order of one frame is fixed here
// and nowhere else:
//
//   1. systems' PollInput
//   2. fixed steps: the accumulator gains the scaled frame time (real delta capped at
//      maximumDeltaTime); while it holds a step (at most kMaxFixedStepsPerFrame): systems'
//      BeginFixedStep (input by step), pending Starts, FixedUpdate, systems' FixedStep
//      (physics step, then contact callbacks), routines waiting for the fixed step
//   3. pending Starts, then Update
//   4. routines (next-frame, scaled and real waits, WaitUntil), then delayed calls and timed destroys
//   5. systems' AdvanceTransitions (the transition service)
//   6. LateUpdate, systems' AfterLateUpdate (camera selection, listener, UI layout), systems' Render
//   7. deferred destruction, then a pending scene load
//
// Within a phase components run in creation order. Systems run in the order of their slots below
// (SystemSlot) in every phase, however late they were added, so that what a frame changes is heard
// and drawn in that same frame:
//
//   Input        PollInput: the window's events, then the frame's input edges
//   InputDriver  PollInput: simulated input over the polled state (the autoplay bot);
//                BeginFixedStep: a replay sets the pointer the step reads
//   Recording    BeginFixedStep: the pointer the step reads, recorded (after every driver)
//   Physics      FixedStep: the physics step, then contact callbacks
//   Transitions  AdvanceTransitions: every running transition
//   Cameras      AfterLateUpdate: virtual cameras place the main camera (after LateUpdate moved
//                what they follow)
//   Audio        AfterLateUpdate: the listener on the camera just placed, voices on their objects,
//                the device step
//   UI           PollInput: layout, then pointer events (after the input above);
//                AfterLateUpdate: when the UI is drawn, the layout this frame is drawn with (after
//                Update, routines, transitions and LateUpdate moved things, and after the camera);
//                Render: the canvases, when a renderer is attached to it (the app draws them as an
//                overlay of Render instead)
//   Render       Render: the cameras' passes, then the overlays (the UI among them)
//   Registry     no phase work: per-world lists and caches
//
// Each system type names its slot (`static constexpr SystemSlot kSlot`); systems sharing a slot run
// in the order they were added. One World is "current" at a time (the most recently constructed one
// still alive): the game's shortcuts (Time, Destroy, LayerMask, Resources::Load, ...) act on it.
// Engine code uses the world it belongs to (a component's world(), a system's world()) instead.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

namespace engine {

struct TimeState {
    // Bounds of the fixed step: a frame reads fixedDeltaTime clamped to at least kMinFixedStep and
    // runs at most kMaxFixedStepsPerFrame steps; time beyond that is dropped (the simulation falls
    // behind rather than a frame never ending).
    static constexpr float kMinFixedStep = 0.0001f;
    static constexpr int kMaxFixedStepsPerFrame = 100;

    float deltaTime = 0;          // scaled frame time (fixed step length while in a fixed step)
    float unscaledDeltaTime = 0;  // real frame time, capped
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real seconds since start
    double fixedTime = 0;
    double accumulator = 0;
    int frameCount = 0;
    bool inFixedTimeStep = false;
    float frameDeltaTime = 0;  // scaled frame delta, kept while deltaTime reads the fixed step
};

// A system's place in the frame's schedule (see the top of this file); lower runs first.
enum class SystemSlot : uint8_t {
    Input,
    InputDriver,
    Recording,
    Physics,
    Transitions,
    Cameras,
    Audio,
    UI,
    Render,
    Registry,
};

// Wall-clock seconds the last frame spent in each phase, when phase timing is on (development
// mode): two clock reads per phase, none at all when it is off.
struct FramePhaseTimes {
    double input = 0;
    double fixedUpdate = 0;  // pending Starts and FixedUpdate, over every step of the frame
    double physics = 0;      // systems' FixedStep (the physics step and its contact callbacks)
    double update = 0;       // pending Starts and Update
    double routines = 0;     // routines and delayed calls
    double transitions = 0;
    double lateUpdate = 0;   // LateUpdate and systems' AfterLateUpdate
    double render = 0;       // systems' Render
    double destroy = 0;
    double total = 0;
    int fixedSteps = 0;
};

// Engine services hook into the frame loop through this interface.
class WorldSystem {
public:
    SystemSlot slot() const { return slot_; }
    // The world that runs this system; none until it is added to one.
    World* world() const { return world_; }
    virtual ~WorldSystem() = default;
    virtual void PollInput() {}
    // Start of a physics step, before anything of the step runs (input recorded or replayed by step).
    virtual void BeginFixedStep() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AdvanceTransitions(float /*scaledDt*/, float /*realDt*/) {}
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    // The running scene's objects are about to be destroyed for a scene load.
    virtual void OnSceneUnload() {}

private:
    friend class World;
    SystemSlot slot_ = SystemSlot::Registry;
    World* world_ = nullptr;
};

// Builds a scene into the world (inside a batch); returns false with a message on bad data.
using SceneLoader = std::function<bool(World&, int buildIndex, std::string& error)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // In line: the clocks (Time::deltaTime and the rest) ask for it on every read.
    static World& Current() {
        assert(current_ && "no World exists");
        return *current_;
    }
    static World* CurrentOrNull() { return current_; }

    // --- objects ---
    // A new active root object (woken at once unless a batch is open).
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // An inert template object: never woken, never updated; lives until the world ends.
    GameObject* CreateTemplateObject(std::string name);
    // Destruction happens at the end of the frame (or after delay seconds of game time).
    void Destroy(Object* obj, float delaySeconds = 0);
    void Destroy(GameObject* obj, float delaySeconds = 0) { Destroy(static_cast<Object*>(obj), delaySeconds); }
    // Tears the object down now, with OnDisable/OnDestroy; for tools and teardown, not game code.
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(GameObject* obj);
    // First object with that name, depth first over the roots (active objects only).
    GameObject* Find(std::string_view name) const;
    // Root objects of the scene, in creation order.
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objects_.size() - objectHoles_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && !c->gone_ && (includeInactive || c->gameObject()->activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        // The type first: it rules out most components without a look at their objects.
        for (Component* c : components_)
            if (c && !c->gone_)
                if (auto* t = GameObject::As<T>(c); t && (includeInactive || c->gameObject()->activeInHierarchy()))
                    out.push_back(t);
        return out;
    }

    // Objects created between BeginBatch and EndBatch are woken together at EndBatch: every Awake and
    // OnEnable first, in creation order. Scene loading and copying templates use it.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return batchDepth_ > 0; }
    // Runs Start on every component waiting for it (scene load does this before the first frame).
    void RunPendingStarts();

    // --- the loop ---
    // One frame with the given real frame time in seconds.
    void Frame(float realDeltaSeconds);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    // Phase timing of Frame (off by default).
    void timePhases(bool on) { timePhases_ = on; }
    bool timePhases() const { return timePhases_; }
    const FramePhaseTimes& lastPhaseTimes() const { return phaseTimes_; }

    // --- systems ---
    // Takes the system into the schedule at its type's slot (T::kSlot). One added during a phase
    // runs in that phase when its slot comes later than the running system's, else from the next.
    template <class T>
    T* AddSystem(std::unique_ptr<T> s) {
        static_assert(requires { T::kSlot; }, "a WorldSystem names its place: static constexpr SystemSlot kSlot");
        T* raw = s.get();
        raw->slot_ = T::kSlot;
        static_cast<WorldSystem*>(raw)->world_ = this;
        const size_t id = SystemTypeId<T>();
        if (systemByType_.size() <= id) systemByType_.resize(id + 1, nullptr);
        systemByType_[id] = raw;
        systems_.push_back(std::move(s));
        Schedule(raw);
        return raw;
    }
    // The systems in the order they run.
    const std::vector<WorldSystem*>& Systems() const { return schedule_; }
    template <class T>
    T* GetSystem() const {
        const size_t id = SystemTypeId<T>();
        return id < systemByType_.size() ? static_cast<T*>(systemByType_[id]) : nullptr;
    }

    // --- scenes ---
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    // Loads at the end of the current frame: every object not kept across loads is destroyed first.
    void LoadScene(int buildIndex);
    // Loads now (outside the frame loop): used for the first scene. False + error on bad data.
    bool LoadSceneNow(int buildIndex, std::string& error);
    const std::string& activeSceneName() const { return activeSceneName_; }
    void activeSceneName(std::string n) { activeSceneName_ = std::move(n); }
    int activeSceneIndex() const { return activeSceneIndex_; }
    // Scene settings the physics layer reads.
    Vector3 gravity() const { return gravity_; }
    void gravity(const Vector3& g) { gravity_ = g; }
    // This world's layer names: the built-in ones, then those its scenes name (a later scene's
    // names replace an earlier one's, layer by layer, as its other settings do).
    LayerNames& layers() { return layers_; }
    const LayerNames& layers() const { return layers_; }
    // Set when a deferred scene load failed, or by FailLoad; the app stops with it.
    const std::string& loadError() const { return loadError_; }
    // A load error met while the scene runs (a resource the game cannot do without did not load):
    // the first one is kept as loadError().
    void FailLoad(std::string error) {
        if (loadError_.empty()) loadError_ = std::move(error);
    }

    // --- routines and delayed calls (used through Component) ---
    RoutineHandle StartRoutine(Component* owner, Routine r);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(const Component* owner);
    void AddInvoke(Component* owner, std::string name, float delay, float repeat, std::function<void()> fn);
    void CancelInvokes(const Component* owner, std::string_view name, bool all);
    bool HasInvoke(const Component* owner, std::string_view name) const;
    size_t RoutineCount() const;

private:
    friend class GameObject;
    friend class Component;

    struct RoutineEntry {
        uint64_t id;
        Component* owner;
        std::shared_ptr<LifeBlock> ownerLife;
        Routine::Handle handle;
        int suspendedFrame;
        double resumeAt = 0;
        bool stopped = false;
        bool running = false;
    };
    struct InvokeEntry {
        Component* owner;
        std::shared_ptr<LifeBlock> ownerLife;
        std::string name;
        double due;
        float repeat;  // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct TimedDestroy {
        Object* obj;
        std::shared_ptr<LifeBlock> life;
        double due;
    };

    // A phase's components in creation order: only running ones join (most of a level's components
    // sit on inactive pooled objects), and they leave again at the pass after they stop running.
    struct PhaseList {
        std::vector<Component*> items;
        uint8_t bit = 0;                  // this list's bit in Component::inPhaseLists_
        bool Component::*skip = nullptr;  // set once the type turns out not to override the phase
        bool walking = false;
        size_t cursor = 0;     // the entry being called while walking
        uint64_t passEnd = 0;  // components created from this index on wait for the next pass
    };

    void RegisterComponent(Component* c);
    // The component has just started running (enabled on an active object): it joins the phase
    // lists of the phases its type may override.
    void ListRunning(Component* c);
    void ListIn(PhaseList& list, Component* c);
    void QueueStart(Component* c);
    void ResumeRoutine(RoutineEntry& e);
    void RunRoutines(WaitKind phase);
    void RunInvokes();
    void RunUpdatePhase(PhaseList& list, void (Component::*fn)());
    void FlushDestroyed();
    void DestroyTree(GameObject* go);
    void DestroyComponentNow(Component* c);
    void UnloadScene();
    void Compact();
    void Schedule(WorldSystem* s);
    template <class F>
    void EachSystem(F&& fn);

    TimeState time_;
    bool timePhases_ = false;
    FramePhaseTimes phaseTimes_;
    // Objects and components in creation order. A level holds thousands (pools), so a destroy frees
    // its slot at the end of the frame (null from then on) and the lists close up their holes only
    // once they are a quarter empty.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<std::unique_ptr<Component>> graveyard_;  // destroyed components, freed at compaction
    std::vector<Component*> components_;
    std::vector<GameObject*> goneObjects_;  // destroyed since the last compaction
    std::vector<Component*> goneComponents_;
    size_t objectHoles_ = 0, componentHoles_ = 0;
    std::vector<Component*> pendingStart_;
    // Per-phase lists; a component leaves one for good once its type turns out not to override
    // that phase.
    PhaseList fixedList_{{}, 1, &Component::noFixedUpdate_}, updateList_{{}, 2, &Component::noUpdate_},
        lateList_{{}, 4, &Component::noLateUpdate_};
    uint64_t nextCreationIndex_ = 0;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<GameObject*> batch_;
    int batchDepth_ = 0;
    bool needsCompaction_ = false;  // routines ended or delayed calls cancelled

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<InvokeEntry> invokes_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;  // ownership, in creation order
    std::vector<WorldSystem*> schedule_;                 // by slot, then by creation
    uint64_t scheduleVersion_ = 0;
    // By a small number per system type, given out on first use: looked up many times a frame.
    static size_t NextSystemTypeId();
    template <class T>
    static size_t SystemTypeId() {
        static const size_t id = NextSystemTypeId();
        return id;
    }
    std::vector<WorldSystem*> systemByType_;

    SceneLoader sceneLoader_;
    int pendingScene_ = -1;
    std::string activeSceneName_;
    int activeSceneIndex_ = -1;
    std::string loadError_;
    Vector3 gravity_{0, -9.81f, 0};
    LayerNames layers_;
    bool warnedStepBound_ = false;
    World* previous_ = nullptr;
    static inline World* current_ = nullptr;  // the newest world still alive
};

// Shortcuts on the current world, as game code expects them; engine code calls its own world's.
inline void Destroy(Object* obj, float delay = 0) { World::Current().Destroy(obj, delay); }
inline void DontDestroyOnLoad(GameObject* obj) { World::Current().DontDestroyOnLoad(obj); }

}  // namespace engine
