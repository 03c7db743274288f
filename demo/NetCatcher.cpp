/*
 * Drops balls at an interval, keeps them in a capped list, and holds them in the net by correcting
 * position and velocity directly. Each physics step advances the drop timer first and then tests
 * the listed balls against the net, so a new ball is handled in the step that made it. The count
 * of resting balls reads the same list, and entries whose object or body is gone are skipped.
 */
#include "demo/NetCatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RopeNet.h"

using namespace engine;

namespace cuff {

namespace {
float RadiusOf(GameObject& g) {
    auto* s = g.GetComponent<SphereCollider>();
    if (!s) return 0;
    Vector3 scale = g.transform().lossyScale();
    // The largest axis scale wins, sign ignored: radius 0.5 under scale (1, -2, 1) gives 1.
    return s->radius() * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}
}  // namespace

void NetCatcher::Drop() {
    if (!ball) return;
    Vector3 at = transform().position() +
                 Vector3(Random::Range(-spread, spread), dropHeight, Random::Range(-spread, spread));
    GameObject* b = Instantiate(ball.get(), at, Quaternion::identity());
    balls_.push_back(b);
    // Dead entries go first, so they don't count towards the cap and push out a living ball.
    std::erase_if(balls_, [](const Ref<GameObject>& r) { return !r; });
    // A cap below one counts as one, so the ball just dropped stays.
    while (static_cast<int>(balls_.size()) > std::max(maxBalls, 1)) {
        world().Destroy(balls_.front().get());
        balls_.erase(balls_.begin());
    }
}

int NetCatcher::Held() const {
    auto* net = GetComponent<RopeNet>();
    if (!net) return 0;
    const Vector3 c = transform().position();
    // Knots have one gap fewer than their count: 9 at spacing 0.25 span 2, so half is 1. The
    // longer side serves both axes.
    const float half = 0.5f * net->spacing * (std::max(net->columns, net->rows) - 1);
    float lowest = c.y;
    for (const Vector3& k : net->knots()) lowest = std::min(lowest, k.y);
    int n = 0;
    for (const auto& r : balls_) {
        GameObject* g = r.get();
        auto* body = g ? g->GetComponent<Rigidbody>() : nullptr;
        if (!body) continue;
        Vector3 p = body->position();
        if (std::fabs(p.x - c.x) <= half && std::fabs(p.z - c.z) <= half && p.y >= lowest - 0.05f &&
            body->velocity().magnitude() < 0.5f)
            ++n;
    }
    return n;
}

void NetCatcher::FixedUpdate() {
    timer_ += Time::fixedDeltaTime();
    if (timer_ >= interval) {
        timer_ = 0;
        Drop();
    }
    auto* net = GetComponent<RopeNet>();
    if (!net) return;
    for (const auto& r : balls_) {
        GameObject* g = r.get();
        auto* body = g ? g->GetComponent<Rigidbody>() : nullptr;
        if (!body) continue;
        Vector3 p = body->position();
        Vector3 push = net->PushOutSphere(p, RadiusOf(*g), give);
        float len = push.magnitude();
        // Without an overlap the push has no direction, and dividing by its length would give
        // garbage.
        if (len < 1e-6f) continue;
        Vector3 n = push / len;
        body->position(p + push);
        Vector3 v = body->velocity();
        // Negative means moving against the push. With bounce 0.1, -4 becomes +0.4 along n, before
        // the damping below.
        float into = Vector3::Dot(v, n);
        // Speed into the net is mostly lost; what slides along it is damped a little (rope friction).
        if (into < 0) v -= n * (into * (1 + bounce));
        body->velocity(v * 0.97f);
    }
}

}  // namespace cuff
