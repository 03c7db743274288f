// Rope: a chain of point masses (Verlet integration, distance constraints) hanging between its own
// object (the fixed end) and a free end that follows a transform wherever that transform is
// parented. Drawn as a ribbon, and simulated, only while enabled; enabling lays the chain out
// straight between the two ends again, so a hidden rope never reappears with a stale shape.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"
#include "engine/render/Renderable.h"

namespace engine {

class Rope : public Renderable {
public:
    // The transform the free end follows; none: the target of the ParticleAttachment on this object.
    Ref<Transform> freeEnd;
    int segmentCount = 16;
    float length = 2.0f;  // rest length; the rope pays out when the ends are further apart
    float width = 0.04f;
    Color color = Color(0.55f, 0.45f, 0.3f, 1);
    float gravityScale = 1.0f;  // of the world's gravity
    float damping = 0.02f;      // share of velocity lost per simulation step
    int iterations = 20;        // constraint passes per step
    // Which way a rope without an end to follow is laid out from its object (world space), e.g. a
    // rope without gravity trailing behind what drags it.
    Vector3 hangDirection{0, -1, 0};

    // Where the free end is attached now (the followed transform), or none.
    Transform* EndTarget() const;
    // Points of the chain, fixed end first, in world space.
    const std::vector<Vector3>& positions() const { return points_; }
    Vector3 EndPosition() const { return points_.empty() ? transform().position() : points_.back(); }
    // Lays the chain straight between the ends, at rest.
    void ResetChain();

    void Draw(Renderer& renderer, const RenderView& view) override;
    static void Reflect(TypeBuilder<Rope>& t);

protected:
    void OnRenderableEnable() override;
    void LateUpdate() override;

private:
    void Step(float dt, const Vector3& anchor, const Vector3& end, bool pinned);

    std::vector<Vector3> points_;
    std::vector<Vector3> previous_;
    float accumulator_ = 0;
    Transform* lastTarget_ = nullptr;  // compared only, never followed
};

}  // namespace engine
