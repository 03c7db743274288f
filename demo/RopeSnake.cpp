/*
 * Steers a head towards a target and lays body pieces along the rope that trails it. Start records
 * home and makes one piece per rope point; Update picks the target, from the pointer or a
 * wandering curve, then turns and moves the head; LateUpdate copies the rope's points onto the
 * pieces. Home's height also serves as the ground plane for the pointer.
 */
#include "demo/RopeSnake.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/Rope.h"

using namespace engine;

namespace cuff {

void RopeSnake::Start() {
    home_ = target_ = transform().position();
    auto* rope = GetComponent<Rope>();
    if (!rope || !segment) return;
    rope->hangDirection = -transform().forward();
    // The chain is reset only after its direction is set to point out behind the head.
    rope->ResetChain();
    const size_t n = rope->positions().size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* piece = Instantiate(segment.get(), transform().parent());
        piece->name("Piece " + std::to_string(i));
        // Runs from 0 at the head to 1 at the tail: the third of 5 points gets 0.5, so size 0.325
        // by default. A single point would otherwise divide by zero.
        float u = n > 1 ? float(i) / float(n - 1) : 0;
        float size = Mathf::Lerp(headSize, tailSize, u);
        piece->transform().localScale({size, size, size});
        pieces_.push_back(piece);
    }
}

bool RopeSnake::PointerOnYard(Vector3& at) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector2 p = Input::pointerPosition();
    Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
    const float groundY = home_.y;
    if (std::fabs(ray.direction.y) < 1e-4f) return false;
    // Distance to the ground plane: from height 10 with direction.y -0.5 and ground at 0, it is
    // 20. Zero or less means the ground is not ahead of the ray.
    float d = (groundY - ray.origin.y) / ray.direction.y;
    if (d <= 0) return false;
    at = ray.GetPoint(d);
    return at.x >= yardMin.x && at.x <= yardMax.x && at.z >= yardMin.y && at.z <= yardMax.y;
}

void RopeSnake::Update() {
    const float dt = Time::deltaTime();
    clock_ += dt;
    // Until the pointer first moves or is pressed, the snake wanders, even if the pointer happens
    // to rest over the yard.
    if (Input::pointerDelta() != Vector2{} || Input::pointerDown()) pointerUsed_ = true;
    Vector3 at;
    following_ = pointerUsed_ && PointerOnYard(at);
    if (following_) {
        target_ = at;
    } else {
        // A figure of eight around home.
        float a = clock_ * 0.7f;
        target_ =
            home_ + Vector3(std::sin(a) * wanderRadius * 1.4f, 0, std::sin(2 * a) * wanderRadius * 0.6f);
    }
    Vector3 pos = transform().position();
    Vector3 to = target_ - pos;
    to.y = 0;
    float dist = to.magnitude();
    if (dist > 0.05f) {
        Quaternion want = Quaternion::LookRotation(to / dist);
        transform().rotation(Quaternion::RotateTowards(transform().rotation(), want, turnSpeed * dt));
        // Slow down near the spot, so it curls up there rather than circling.
        float step = std::min(dist, speed * dt * std::clamp(dist, 0.3f, 1.0f));
        // Moves along the freshly turned forward, not straight at the target, so a limited turn
        // speed bends the path into an arc.
        transform().position(pos + transform().forward() * step);
    }
}

void RopeSnake::LateUpdate() {
    auto* rope = GetComponent<Rope>();
    if (!rope) return;
    const auto& points = rope->positions();
    for (size_t i = 0; i < pieces_.size() && i < points.size(); ++i) {
        GameObject* piece = pieces_[i].get();
        if (!piece) continue;
        // Lifts the piece by half its height, so that its underside rests on the rope point.
        float r = piece->transform().localScale().y * 0.5f;
        piece->transform().position(points[i] + Vector3(0, r, 0));
    }
}

}  // namespace cuff
