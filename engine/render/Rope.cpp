// Rope simulation: fixed sub-steps of Verlet integration, then constraint passes that pin both
// ends and pull neighbours back to their rest distance.
#include "engine/render/Rope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleAttachment.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/DistanceLink.h"

namespace engine {

namespace {
constexpr float kStep = 1.0f / 60.0f;
constexpr int kMaxSteps = 8;  // a long hitch drops time rather than stalling the frame
}  // namespace

Transform* Rope::EndTarget() const {
    if (Transform* t = freeEnd.get()) return t;
    if (auto* a = GetComponent<ParticleAttachment>()) return a->target.get();
    return nullptr;
}

void Rope::ResetChain() {
    int n = std::max(segmentCount, 1) + 1;
    Vector3 a = transform().position();
    Transform* endT = EndTarget();
    Vector3 hang = hangDirection.sqrMagnitude() > 1e-8f ? hangDirection.normalized() : Vector3(0, -1, 0);
    Vector3 b = endT ? endT->position() : a + hang * length;
    points_.resize(n);
    for (int i = 0; i < n; ++i) points_[i] = Vector3::LerpUnclamped(a, b, static_cast<float>(i) / (n - 1));
    previous_ = points_;
    accumulator_ = 0;
    lastTarget_ = endT;
}

void Rope::OnRenderableEnable() { ResetChain(); }

void Rope::LateUpdate() {
    Transform* endT = EndTarget();
    // A new end (or a new segment count) starts a fresh chain; a re-parented end does not.
    if (static_cast<int>(points_.size()) != std::max(segmentCount, 1) + 1 || endT != lastTarget_)
        ResetChain();
    Vector3 anchor = transform().position();
    // Without an end to follow the rope hangs from its object.
    Vector3 end = endT ? endT->position() : points_.back();
    bool pinned = endT != nullptr;

    accumulator_ += Time::deltaTime();
    int steps = 0;
    while (accumulator_ >= kStep && steps < kMaxSteps) {
        accumulator_ -= kStep;
        ++steps;
    }
    if (steps == kMaxSteps) accumulator_ = 0;
    // Ends that moved during the frame are spread over its sub-steps, so a fast throw does not
    // yank the chain in one jump.
    Vector3 anchorFrom = points_.front(), endFrom = points_.back();
    for (int s = 1; s <= steps; ++s) {
        float u = static_cast<float>(s) / steps;
        Step(kStep, Vector3::LerpUnclamped(anchorFrom, anchor, u), Vector3::LerpUnclamped(endFrom, end, u),
             pinned);
    }
    // The ends are exact every frame, whatever the step count.
    points_.front() = anchor;
    if (pinned) points_.back() = end;
}

void Rope::Step(float dt, const Vector3& anchor, const Vector3& end, bool pinned) {
    const int n = static_cast<int>(points_.size());
    const Vector3 g = world().gravity() * gravityScale * (dt * dt);
    const float keep = 1.0f - std::clamp(damping, 0.0f, 1.0f);
    for (int i = 1; i < n; ++i) {
        if (pinned && i == n - 1) break;
        Vector3 p = points_[i];
        points_[i] = p + (p - previous_[i]) * keep + g;
        previous_[i] = p;
    }
    points_[0] = previous_[0] = anchor;
    if (pinned) {
        previous_[n - 1] = points_[n - 1];
        points_[n - 1] = end;
    }

    // The rope pays out rather than stretch: rest length is at least the span between the ends.
    float total = length;
    if (pinned) total = std::max(total, Vector3::Distance(anchor, end));
    const float rest = total / (n - 1);
    const int last = pinned ? n - 1 : n;  // points below this index may move
    for (int it = 0; it < std::max(iterations, 1); ++it) {
        // Sweeping both ways in turn spreads corrections evenly from either pinned end.
        const bool forward = (it & 1) == 0;
        for (int k = 0; k + 1 < n; ++k) {
            const int i = forward ? k : n - 2 - k;
            render_internal::RelaxLink(points_[i], points_[i + 1], rest, i != 0, i + 1 < last);
        }
    }
}

void Rope::Draw(Renderer& renderer, const RenderView&) {
    if (points_.size() < 2) return;
    renderer.DrawLines(std::span<const Vector3>(points_), width, color);
}

void Rope::Reflect(TypeBuilder<Rope>& t) {
    t.Field(CUFF_MEMBER(Rope, freeEnd))
        .Field(CUFF_MEMBER(Rope, segmentCount)).Range(1, 1000)
        .Field(CUFF_MEMBER(Rope, length))
        .Field(CUFF_MEMBER(Rope, width))
        .Field(CUFF_MEMBER(Rope, color))
        .Field(CUFF_MEMBER(Rope, gravityScale))
        .Field(CUFF_MEMBER(Rope, damping))
        .Field(CUFF_MEMBER(Rope, iterations)).Range(1, 200)
        .Field(CUFF_MEMBER(Rope, hangDirection))
        .Method(CUFF_MEMBER(Rope, ResetChain));
}

}  // namespace engine
