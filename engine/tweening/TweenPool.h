// TweenPool: the storage and stepping behind TweenService and its handles. A transition lives in
// one slot of two stable arrays (SlotArray, so starting a transition from a callback never moves
// the one being stepped): Hot, what every update of a running transition reads, a float
// transition's start, end and setter included, so it steps without a virtual call; and Cold,
// everything read only when a transition starts, finishes or changes. Handles name a slot by index
// and generation, and a slot's generation changes when it is reused.
//
// Safety during Update: Stop only marks a record finished, and finished records are released only
// at the end of the outermost Update, so no callback ever runs out of freed storage. A transition
// started during an Update first moves at the next Update, whether it is started from a setter, a
// completion or a lifetime check.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tweening/Ease.h"
#include "engine/tweening/SlotArray.h"
#include "engine/tweening/TweenClock.h"
#include "engine/tweening/TweenTrack.h"

namespace engine {

class TweenPool {
public:
    static constexpr uint32_t kNone = 0xffffffffu;

    enum class State : uint8_t { Free, Waiting, Running, Done };
    // Float: a float value in the pool's own store; Track: any other value, behind a TweenTrack.
    enum class Kind : uint8_t { Float, Track, Sequence };
    // Life: alive while an object's life block says so, read without a call; Function: any check.
    enum class Link : uint8_t { None, Life, Function };

    // One entry of a sequence: a member transition, or an interval when index == kNone.
    struct Step {
        uint32_t index = kNone;
        uint32_t generation = 0;
        float interval = 0.0f;
    };

    static constexpr uint8_t kNoRun = 0xff;

    // What every update of a running transition reads, one cache line per transition.
    struct alignas(64) Hot {
        float elapsed = 0.0f;
        float duration = 0.0f;
        float start = 0.0f;  // Kind::Float: the value store
        float end = 0.0f;
        std::function<void(const float&)> setter;
        const LifeBlock* life = nullptr;  // Link::Life; Cold::life keeps it
        State state = State::Free;
        Kind kind = Kind::Float;
        TweenClock clock = TweenClock::Game;
        Link link = Link::None;
        bool hasCustomEase = false;
        bool owned = false;  // a member of a sequence, which drives it
        // Cold::ease, while this is a running top-level float transition with a built-in ease and
        // no link but an object's life; kNoRun otherwise. Kept by Refresh.
        uint8_t run = kNoRun;
    };
    static_assert(sizeof(Hot) == 64);

    // The rest: read when a transition starts, finishes or changes.
    struct Cold {
        uint32_t generation = 0;
        uint32_t owner = kNone;  // the sequence that drives this record, if any
        bool started = false;    // has had an update of its own (its delay began counting)
        Ease ease = kDefaultEase;
        float delayLeft = 0.0f;
        uint64_t bornTick = 0;
        std::function<float()> getter;      // Kind::Float, read once when it begins to move
        std::unique_ptr<TweenTrack> track;  // Kind::Track
        std::function<float(float)> customEase;
        std::function<void()> onComplete;
        std::function<bool()> link;
        std::shared_ptr<const LifeBlock> life;
        std::vector<Step> steps;
        size_t current = 0;
    };

    // Each returns the new slot's index; its generation is generationOf(index).
    uint32_t AddFloat(std::function<float()> getter, std::function<void(const float&)> setter, float end,
                      float duration);
    uint32_t AddTrack(std::unique_ptr<TweenTrack> track, float duration);
    uint32_t AddSequence();

    uint32_t generationOf(uint32_t index) const { return cold_[index].generation; }
    // The handle names this slot's record, finished or not (until it is released).
    bool Names(uint32_t index, uint32_t generation) const {
        return index < hot_.size() && cold_[index].generation == generation &&
               hot_[index].state != State::Free;
    }
    // Waiting or running.
    bool IsLive(uint32_t index, uint32_t generation) const {
        return Names(index, generation) && Live(hot_[index].state);
    }
    bool IsRunning(uint32_t index) const { return hot_[index].state == State::Running; }

    // Settings of a live record (the caller checks IsLive).
    void SetEase(uint32_t index, Ease ease);
    void SetEase(uint32_t index, std::function<float(float)> ease);
    void SetDelay(uint32_t index, float seconds);
    void SetClock(uint32_t index, TweenClock clock);
    void OnComplete(uint32_t index, std::function<void()> callback);
    void SetLink(uint32_t index, std::function<bool()> alive);
    void SetLink(uint32_t index, std::shared_ptr<const LifeBlock> life);

    void Update(float scaledDt, float realDt);
    // Marks the record (and a sequence's members) finished without completing.
    void Stop(uint32_t index);
    void StopAll();
    // Returns false (and changes nothing) when the member cannot join this sequence.
    bool Append(uint32_t sequence, uint32_t member);
    void AppendInterval(uint32_t sequence, float seconds);

    int count() const { return count_; }
    Ease defaultEase = kDefaultEase;

private:
    static bool Live(State s) { return s == State::Waiting || s == State::Running; }

    uint32_t Add(Kind kind, float duration);
    // Recomputes h.run after any of its inputs changed.
    void Refresh(uint32_t index) {
        Hot& h = hot_[index];
        const Ease ease = cold_[index].ease;
        const bool plain = h.state == State::Running && h.kind == Kind::Float && !h.owned &&
                           !h.hasCustomEase && h.link != Link::Function && static_cast<int>(ease) >= 0 &&
                           static_cast<int>(ease) < kEaseCount;
        h.run = plain ? static_cast<uint8_t>(ease) : kNoRun;
    }
    // Steps the run of records with h.run == E that starts at active_[i], as Advance would, each
    // in turn; returns the position of the first record that is not one of them, or is linked to
    // an object now gone, or finishes in this update.
    template <Ease E>
    size_t StepFloatRun(size_t i, size_t n, float scaledDt, float realDt);
    using FloatRuns = std::array<size_t (TweenPool::*)(size_t, size_t, float, float), kEaseCount>;
    static const FloatRuns kFloatRuns;
    // Steps one record by dt. Returns true once it is over (completed, stopped or dead), with the
    // part of dt it did not need in `leftover`.
    bool Advance(uint32_t index, float dt, float& leftover);
    bool AdvanceValue(uint32_t index, float dt, float& leftover);
    bool AdvanceSequence(uint32_t index, float dt, float& leftover);
    bool LinkAlive(uint32_t index);
    float EaseAt(uint32_t index, float t) {
        const Cold& c = cold_[index];
        return hot_[index].hasCustomEase ? c.customEase(t) : EaseEvaluate(c.ease, t);
    }
    // Reads the start value (a record that begins to move).
    void Begin(uint32_t index);
    // Writes start + (end - start) * k; k == 1 writes the end exactly.
    void Apply(uint32_t index, float k);
    void Finish(uint32_t index);
    void Complete(uint32_t index);
    void Release(uint32_t index);
    void Compact();
    bool IsAncestorOrSelf(uint32_t candidate, uint32_t sequence) const;

    SlotArray<Hot> hot_;
    SlotArray<Cold> cold_;
    std::vector<uint32_t> free_;
    // Top-level records in creation order; members of sequences leave it at the next compaction.
    std::vector<uint32_t> active_;
    uint64_t tick_ = 0;
    int count_ = 0;
    bool updating_ = false;
    // Something finished or joined a sequence since the last compaction; walking the whole list
    // every frame only to find nothing was a fifth of an Update.
    bool dirty_ = false;
};

}  // namespace engine
