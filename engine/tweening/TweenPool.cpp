// TweenPool: stepping, stopping and releasing transitions and sequences.
#include "engine/tweening/TweenPool.h"

namespace engine {

namespace {
float NonNegative(float v) { return v > 0.0f ? v : 0.0f; }  // also turns NaN into 0
}  // namespace

uint32_t TweenPool::Add(Kind kind, std::unique_ptr<TweenTrack> track, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.state = State::Waiting;
    r.kind = kind;
    r.ease = defaultEase;
    r.duration = NonNegative(duration);
    r.track = std::move(track);
    // During an Update tick_ is that update's number, so a record born inside it waits for the next.
    r.bornTick = tick_;
    active_.push_back(index);
    ++count_;
    return index;
}

TweenPool::Record* TweenPool::Find(uint32_t index, uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    Record& r = records_[index];
    if (r.generation != generation || r.state == State::Free) return nullptr;
    return &r;
}

void TweenPool::Update(float scaledDt, float realDt) {
    // A nested Update (from a callback) would step some transitions twice in one frame.
    if (updating_) return;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{updating_};
    updating_ = true;
    ++tick_;
    scaledDt = NonNegative(scaledDt);
    realDt = NonNegative(realDt);

    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active_[i];
        Record& r = records_[index];
        if (r.owner != kNone) continue;
        const float dt = r.clock == TweenClock::Real ? realDt : scaledDt;
        // Most records are plain value transitions part way through: step those here, as
        // AdvanceValue would, without the general path's calls and checks.
        if (r.state == State::Running && r.kind == Kind::Value && !r.hasLink && r.bornTick != tick_) {
            const float elapsed = r.elapsed + dt;
            if (elapsed < r.duration) {
                r.elapsed = elapsed;
                if (r.track) r.track->Apply(EaseAt(r, elapsed / r.duration));
                continue;
            }
        }
        if (r.state != State::Waiting && r.state != State::Running) continue;
        float leftover = 0.0f;
        Advance(index, dt, leftover);
    }
    if (dirty_) Compact();
}

bool TweenPool::Advance(uint32_t index, float dt, float& leftover) {
    Record& r = records_[index];
    leftover = dt;
    if (r.state != State::Waiting && r.state != State::Running) return true;
    if (r.bornTick == tick_) return false;
    r.started = true;

    if (r.hasLink && !r.link()) {
        Stop(index);
        return true;
    }
    if (r.state == State::Done) return true;  // the link check itself stopped it

    if (r.state == State::Waiting) {
        r.delayLeft -= dt;
        if (r.delayLeft > 0.0f) return false;
        dt = -r.delayLeft;
        r.delayLeft = 0.0f;
        r.state = State::Running;
        if (r.track) {
            r.track->Begin();
            if (r.state == State::Done) return true;
        }
    }
    return r.kind == Kind::Value ? AdvanceValue(r, dt, leftover) : AdvanceSequence(index, dt, leftover);
}

bool TweenPool::AdvanceValue(Record& r, float dt, float& leftover) {
    r.elapsed += dt;
    if (r.elapsed >= r.duration) {
        leftover = r.elapsed - r.duration;
        r.elapsed = r.duration;
        if (r.track) r.track->Apply(EaseAt(r, 1.0f));
        if (r.state != State::Done) Complete(r);  // a setter that stopped its own transition wins
        return true;
    }
    if (r.track) r.track->Apply(EaseAt(r, r.elapsed / r.duration));
    leftover = 0.0f;
    return r.state == State::Done;
}

bool TweenPool::AdvanceSequence(uint32_t index, float dt, float& leftover) {
    // Records never move (deque), so this stays valid while members run their callbacks.
    Record& r = records_[index];
    leftover = 0.0f;
    while (r.current < r.steps.size()) {
        if (r.state == State::Done) return true;
        const Step step = r.steps[r.current];  // a copy: callbacks may append and grow the list
        if (step.index == kNone) {
            r.elapsed += dt;
            if (r.elapsed < step.interval) return false;
            dt = r.elapsed - step.interval;
        } else {
            float rest = dt;
            if (records_[step.index].generation == step.generation && !Advance(step.index, dt, rest))
                return false;
            dt = rest;
        }
        r.elapsed = 0.0f;
        ++r.current;
    }
    if (r.state == State::Done) return true;
    leftover = dt;
    Complete(r);
    return true;
}



void TweenPool::Finish(Record& r) {
    r.state = State::Done;
    --count_;
    dirty_ = true;
}

void TweenPool::Complete(Record& r) {
    Finish(r);
    // The function stays in the record until the end of the Update, so it may start or stop
    // anything, including transitions that reuse nothing of this one.
    if (r.onComplete) r.onComplete();
}

void TweenPool::Stop(uint32_t index) {
    Record& r = records_[index];
    if (r.state != State::Waiting && r.state != State::Running) return;
    Finish(r);
    for (const Step& step : r.steps)
        if (step.index != kNone && records_[step.index].generation == step.generation) Stop(step.index);
}

void TweenPool::StopAll() {
    for (Record& r : records_)
        if (r.state == State::Waiting || r.state == State::Running) Finish(r);
}

bool TweenPool::IsAncestorOrSelf(uint32_t candidate, uint32_t sequence) const {
    for (uint32_t at = sequence; at != kNone; at = records_[at].owner)
        if (at == candidate) return true;
    return false;
}

bool TweenPool::Append(uint32_t sequence, uint32_t member) {
    Record& s = records_[sequence];
    Record& m = records_[member];
    const bool live = s.state == State::Waiting || s.state == State::Running;
    if (s.kind != Kind::Sequence || !live || m.state != State::Waiting || m.started || m.owner != kNone ||
        IsAncestorOrSelf(member, sequence))
        return false;
    m.owner = sequence;
    dirty_ = true;
    s.steps.push_back({member, m.generation, 0.0f});
    return true;
}

void TweenPool::AppendInterval(uint32_t sequence, float seconds) {
    Record& s = records_[sequence];
    if (s.kind != Kind::Sequence || (s.state != State::Waiting && s.state != State::Running)) return;
    s.steps.push_back({kNone, 0, NonNegative(seconds)});
}

void TweenPool::Release(uint32_t index) {
    Record& r = records_[index];
    for (const Step& step : r.steps) {
        if (step.index == kNone) continue;
        Record& m = records_[step.index];
        if (m.generation != step.generation || m.owner != index) continue;
        if (m.state == State::Waiting || m.state == State::Running) Finish(m);
        Release(step.index);
    }
    const uint32_t generation = r.generation + 1;
    r = Record();
    r.generation = generation;
    free_.push_back(index);
}

void TweenPool::Compact() {
    dirty_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t index = active_[i];
        const Record& r = records_[index];
        // Members are driven by their sequence and released with it.
        if (r.state == State::Free || r.owner != kNone) continue;
        if (r.state == State::Done) {
            Release(index);
            continue;
        }
        active_[kept++] = index;
    }
    active_.resize(kept);
}

}  // namespace engine
