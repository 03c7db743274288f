// TweenPool: stepping, stopping and releasing transitions and sequences.
#include "engine/tweening/TweenPool.h"

#include <utility>

namespace engine {

namespace {
float NonNegative(float v) { return v > 0.0f ? v : 0.0f; }  // also turns NaN into 0
}  // namespace

uint32_t TweenPool::Add(Kind kind, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = hot_.Grow();
        cold_.Grow();
    }
    Hot& h = hot_[index];
    Cold& c = cold_[index];
    h.state = State::Waiting;
    h.kind = kind;
    h.duration = NonNegative(duration);
    c.ease = defaultEase;
    // During an Update tick_ is that update's number, so a record born inside it waits for the next.
    c.bornTick = tick_;
    Refresh(index);
    active_.push_back(index);
    ++count_;
    return index;
}

uint32_t TweenPool::AddFloat(std::function<float()> getter, std::function<void(const float&)> setter,
                             float end, float duration) {
    const uint32_t index = Add(Kind::Float, duration);
    Hot& h = hot_[index];
    h.start = end;
    h.end = end;
    h.setter = std::move(setter);
    cold_[index].getter = std::move(getter);
    return index;
}

uint32_t TweenPool::AddTrack(std::unique_ptr<TweenTrack> track, float duration) {
    const uint32_t index = Add(Kind::Track, duration);
    cold_[index].track = std::move(track);
    return index;
}

uint32_t TweenPool::AddSequence() { return Add(Kind::Sequence, 0.0f); }

void TweenPool::SetEase(uint32_t index, Ease ease) {
    Cold& c = cold_[index];
    c.ease = ease;
    c.customEase = nullptr;
    hot_[index].hasCustomEase = false;
    Refresh(index);
}

void TweenPool::SetEase(uint32_t index, std::function<float(float)> ease) {
    Hot& h = hot_[index];
    Cold& c = cold_[index];
    c.customEase = std::move(ease);
    h.hasCustomEase = static_cast<bool>(c.customEase);
    Refresh(index);
}

void TweenPool::SetDelay(uint32_t index, float seconds) {
    Cold& c = cold_[index];
    if (!c.started) c.delayLeft = NonNegative(seconds);
}

void TweenPool::SetClock(uint32_t index, TweenClock clock) { hot_[index].clock = clock; }

void TweenPool::OnComplete(uint32_t index, std::function<void()> callback) {
    cold_[index].onComplete = std::move(callback);
}

void TweenPool::SetLink(uint32_t index, std::function<bool()> alive) {
    Hot& h = hot_[index];
    Cold& c = cold_[index];
    c.link = std::move(alive);
    c.life = nullptr;
    h.life = nullptr;
    h.link = c.link ? Link::Function : Link::None;
    Refresh(index);
}

void TweenPool::SetLink(uint32_t index, std::shared_ptr<const LifeBlock> life) {
    if (!life) {  // an owner that is already none: stops at the next update
        SetLink(index, [] { return false; });
        return;
    }
    Hot& h = hot_[index];
    Cold& c = cold_[index];
    c.link = nullptr;
    c.life = std::move(life);
    h.life = c.life.get();
    h.link = Link::Life;
    Refresh(index);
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
    for (size_t i = 0; i < n;) {
        const uint32_t index = active_[i];
        Hot& h = hot_[index];
        // Most records are float transitions part way through, usually in long runs that share an
        // ease: step those in one go, with the ease chosen once per run.
        if (h.run != kNoRun) {
            const size_t next = (this->*kFloatRuns[h.run])(i, n, scaledDt, realDt);
            if (next != i) {
                i = next;
                continue;
            }
        }
        ++i;
        if (h.owned) continue;
        const float dt = h.clock == TweenClock::Real ? realDt : scaledDt;
        // Other value transitions part way through, unlinked or linked to an object that still lives,
        // also step here, as Advance would, without its calls and checks. A record in this list was
        // never born during this update (those are appended past n).
        if (h.state == State::Running && h.kind != Kind::Sequence &&
            (h.link == Link::None || (h.link == Link::Life && h.life->alive))) {
            const float elapsed = h.elapsed + dt;
            if (elapsed < h.duration) {
                h.elapsed = elapsed;
                Apply(index, EaseAt(index, elapsed / h.duration));
                continue;
            }
        }
        if (Live(h.state)) {
            float leftover = 0.0f;
            Advance(index, dt, leftover);
        }
    }
    if (dirty_) Compact();
}

template <Ease E>
size_t TweenPool::StepFloatRun(size_t i, size_t n, float scaledDt, float realDt) {
    for (; i < n; ++i) {
        Hot& h = hot_[active_[i]];
        if (h.run != static_cast<uint8_t>(E) || (h.link == Link::Life && !h.life->alive)) break;
        const float elapsed = h.elapsed + (h.clock == TweenClock::Real ? realDt : scaledDt);
        if (!(elapsed < h.duration)) break;  // finishing: the general path completes it
        h.elapsed = elapsed;
        const float k = engine::EaseAt<E>(elapsed / h.duration);
        // start + (end - start) * 1 need not round to end, and the last write must be exact.
        if (h.setter) h.setter(k == 1.0f ? h.end : h.start + (h.end - h.start) * k);
    }
    return i;
}

// One run stepper per ease, indexed by the ease's value.
constinit const TweenPool::FloatRuns TweenPool::kFloatRuns = []<size_t... I>(std::index_sequence<I...>) {
    return FloatRuns{&TweenPool::StepFloatRun<static_cast<Ease>(I)>...};
}
(std::make_index_sequence<kEaseCount>());

bool TweenPool::LinkAlive(uint32_t index) {
    const Hot& h = hot_[index];
    switch (h.link) {
        case Link::None:
            return true;
        case Link::Life:
            return h.life->alive;
        case Link::Function:
            return cold_[index].link();
    }
    return true;
}

void TweenPool::Begin(uint32_t index) {
    Hot& h = hot_[index];
    Cold& c = cold_[index];
    if (h.kind == Kind::Float) {
        if (c.getter) h.start = c.getter();
    } else if (c.track) {
        c.track->Begin();
    }
}

void TweenPool::Apply(uint32_t index, float k) {
    const Hot& h = hot_[index];
    if (h.kind == Kind::Float) {
        // start + (end - start) * 1 need not round to end, and the last write must be exact.
        if (h.setter) h.setter(k == 1.0f ? h.end : h.start + (h.end - h.start) * k);
    } else if (TweenTrack* track = cold_[index].track.get()) {
        track->Apply(k);
    }
}

bool TweenPool::Advance(uint32_t index, float dt, float& leftover) {
    Hot& h = hot_[index];
    Cold& c = cold_[index];
    leftover = dt;
    if (!Live(h.state)) return true;
    if (c.bornTick == tick_) return false;
    c.started = true;

    if (h.link != Link::None && !LinkAlive(index)) {
        Stop(index);
        return true;
    }
    if (h.state == State::Done) return true;  // the link check itself stopped it

    if (h.state == State::Waiting) {
        c.delayLeft -= dt;
        if (c.delayLeft > 0.0f) return false;
        dt = -c.delayLeft;
        c.delayLeft = 0.0f;
        h.state = State::Running;
        Refresh(index);
        if (h.kind != Kind::Sequence) {
            Begin(index);
            if (h.state == State::Done) return true;
        }
    }
    return h.kind == Kind::Sequence ? AdvanceSequence(index, dt, leftover)
                                    : AdvanceValue(index, dt, leftover);
}

bool TweenPool::AdvanceValue(uint32_t index, float dt, float& leftover) {
    Hot& h = hot_[index];
    h.elapsed += dt;
    if (h.elapsed >= h.duration) {
        leftover = h.elapsed - h.duration;
        h.elapsed = h.duration;
        Apply(index, EaseAt(index, 1.0f));
        if (h.state != State::Done) Complete(index);  // a setter that stopped its own transition wins
        return true;
    }
    Apply(index, EaseAt(index, h.elapsed / h.duration));
    leftover = 0.0f;
    return h.state == State::Done;
}

bool TweenPool::AdvanceSequence(uint32_t index, float dt, float& leftover) {
    // Records never move, so these stay valid while members run their callbacks.
    Hot& h = hot_[index];
    Cold& c = cold_[index];
    leftover = 0.0f;
    while (c.current < c.steps.size()) {
        if (h.state == State::Done) return true;
        const Step step = c.steps[c.current];  // a copy: callbacks may append and grow the list
        if (step.index == kNone) {
            h.elapsed += dt;
            if (h.elapsed < step.interval) return false;
            dt = h.elapsed - step.interval;
        } else {
            float rest = dt;
            if (cold_[step.index].generation == step.generation && !Advance(step.index, dt, rest))
                return false;
            dt = rest;
        }
        h.elapsed = 0.0f;
        ++c.current;
    }
    if (h.state == State::Done) return true;
    leftover = dt;
    Complete(index);
    return true;
}

void TweenPool::Finish(uint32_t index) {
    Hot& h = hot_[index];
    h.state = State::Done;
    Refresh(index);
    --count_;
    dirty_ = true;
}

void TweenPool::Complete(uint32_t index) {
    Finish(index);
    // The function stays in the record until the end of the Update, so it may start or stop
    // anything, including transitions that reuse nothing of this one.
    if (const std::function<void()>& done = cold_[index].onComplete) done();
}

void TweenPool::Stop(uint32_t index) {
    if (!Live(hot_[index].state)) return;
    Finish(index);
    for (const Step& step : cold_[index].steps)
        if (step.index != kNone && cold_[step.index].generation == step.generation) Stop(step.index);
}

void TweenPool::StopAll() {
    for (uint32_t i = 0; i < hot_.size(); ++i)
        if (Live(hot_[i].state)) Finish(i);
}

bool TweenPool::IsAncestorOrSelf(uint32_t candidate, uint32_t sequence) const {
    for (uint32_t at = sequence; at != kNone; at = cold_[at].owner)
        if (at == candidate) return true;
    return false;
}

bool TweenPool::Append(uint32_t sequence, uint32_t member) {
    const Hot& s = hot_[sequence];
    Hot& m = hot_[member];
    Cold& mc = cold_[member];
    if (s.kind != Kind::Sequence || !Live(s.state) || m.state != State::Waiting || mc.started ||
        mc.owner != kNone || IsAncestorOrSelf(member, sequence))
        return false;
    mc.owner = sequence;
    m.owned = true;
    Refresh(member);
    dirty_ = true;
    cold_[sequence].steps.push_back({member, mc.generation, 0.0f});
    return true;
}

void TweenPool::AppendInterval(uint32_t sequence, float seconds) {
    const Hot& s = hot_[sequence];
    if (s.kind != Kind::Sequence || !Live(s.state)) return;
    cold_[sequence].steps.push_back({kNone, 0, NonNegative(seconds)});
}

void TweenPool::Release(uint32_t index) {
    for (const Step& step : cold_[index].steps) {
        if (step.index == kNone) continue;
        const Cold& m = cold_[step.index];
        if (m.generation != step.generation || m.owner != index) continue;
        if (Live(hot_[step.index].state)) Finish(step.index);
        Release(step.index);
    }
    // Field by field: assigning fresh records cleared both in full, a large share of a short
    // transition's cost.
    Hot& h = hot_[index];
    h.elapsed = h.duration = h.start = h.end = 0.0f;
    h.setter = nullptr;
    h.life = nullptr;
    h.state = State::Free;
    h.kind = Kind::Float;
    h.clock = TweenClock::Game;
    h.link = Link::None;
    h.hasCustomEase = h.owned = false;
    h.run = kNoRun;
    Cold& c = cold_[index];
    ++c.generation;
    c.owner = kNone;
    c.started = false;
    c.ease = kDefaultEase;
    c.delayLeft = 0.0f;
    c.bornTick = 0;
    c.getter = nullptr;
    c.track.reset();
    c.customEase = nullptr;
    c.onComplete = nullptr;
    c.link = nullptr;
    c.life.reset();
    c.steps.clear();
    c.current = 0;
    free_.push_back(index);
}

void TweenPool::Compact() {
    dirty_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t index = active_[i];
        const Hot& h = hot_[index];
        // Members are driven by their sequence and released with it.
        if (h.state == State::Free || h.owned) continue;
        if (h.state == State::Done) {
            Release(index);
            continue;
        }
        active_[kept++] = index;
    }
    active_.resize(kept);
}

}  // namespace engine
