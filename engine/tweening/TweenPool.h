// TweenPool: the storage and stepping behind TweenService and its handles. Records live in stable
// slots (a deque, so starting a transition from a callback never moves the one being stepped);
// handles name a slot by index and generation, and a slot's generation changes when it is reused.
//
// Safety during Update: Stop only marks a record finished, and finished records are released only
// at the end of the outermost Update, so no callback ever runs out of freed storage. A transition
// started during an Update first moves at the next Update, whether it is started from a setter, a
// completion or a lifetime check.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tweening/AnimationCurve.h"
#include "engine/tweening/Ease.h"
#include "engine/tweening/TweenClock.h"
#include "engine/tweening/TweenTrack.h"

namespace engine {

class TweenPool {
public:
    static constexpr uint32_t kNone = 0xffffffffu;

    enum class State : uint8_t { Free, Waiting, Running, Done };
    enum class Kind : uint8_t { Value, Sequence };

    // One entry of a sequence: a member transition, or an interval when index == kNone.
    struct Step {
        uint32_t index = kNone;
        uint32_t generation = 0;
        float interval = 0.0f;
    };

    struct Record {
        uint32_t generation = 0;
        State state = State::Free;
        Kind kind = Kind::Value;
        TweenClock clock = TweenClock::Game;
        Ease ease = kDefaultEase;
        uint32_t owner = kNone;  // the sequence that drives this record, if any
        uint64_t bornTick = 0;
        bool started = false;  // has had an update of its own (its delay began counting)
        // Mirror `customEase` and `link` being set, so a plain transition's update reads only the
        // first bytes of its record.
        bool hasCustomEase = false;
        bool hasLink = false;
        float delayLeft = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
        std::unique_ptr<TweenTrack> track;
        std::function<float(float)> customEase;
        std::function<void()> onComplete;
        std::function<bool()> link;
        std::vector<Step> steps;
        size_t current = 0;
    };

    // Returns the new slot's index; its generation is records[index].generation.
    uint32_t Add(Kind kind, std::unique_ptr<TweenTrack> track, float duration);

    uint32_t generationOf(uint32_t index) const { return records_[index].generation; }
    // Null when the handle is stale.
    Record* Find(uint32_t index, uint32_t generation);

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
    // Steps one record by dt. Returns true once it is over (completed, stopped or dead), with the
    // part of dt it did not need in `leftover`.
    bool Advance(uint32_t index, float dt, float& leftover);
    bool AdvanceValue(Record& r, float dt, float& leftover);
    bool AdvanceSequence(uint32_t index, float dt, float& leftover);
    float EaseAt(const Record& r, float t) const {
        return r.hasCustomEase ? r.customEase(t) : EaseEvaluate(r.ease, t);
    }
    void Finish(Record& r);
    void Complete(Record& r);
    void Release(uint32_t index);
    void Compact();
    bool IsAncestorOrSelf(uint32_t candidate, uint32_t sequence) const;

    std::deque<Record> records_;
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
