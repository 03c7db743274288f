// RopeSnake: a snake whose body is a rope. The head (this object) crawls towards the pointer's spot
// on the ground while the pointer is over its yard, and wanders in loops while it is not; the Rope
// on this object (no gravity, nothing at its free end) trails behind as the body, and a copy of
// `segment` sits on every rope point, tapering from head to tail. Put the Rope before this
// component, so the body is placed after the rope has moved.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace cuff {

class RopeSnake : public engine::Component {
public:
    engine::Ref<engine::GameObject> segment;  // template of one body piece (a unit sphere)
    float speed = 3.0f;                       // metres per second
    float turnSpeed = 360;                    // degrees per second
    float headSize = 0.5f;
    float tailSize = 0.15f;
    engine::Vector2 yardMin{-4, -4};  // world x/z of the ground the pointer steers it over
    engine::Vector2 yardMax{4, 4};
    float wanderRadius = 1.5f;

    // Where the head is heading now.
    engine::Vector3 target() const { return target_; }
    bool followingPointer() const { return following_; }
    const std::vector<engine::Ref<engine::GameObject>>& pieces() const { return pieces_; }

    static void Reflect(engine::TypeBuilder<RopeSnake>& t) {
        t.Field(CUFF_MEMBER(RopeSnake, segment))
            .Field(CUFF_MEMBER(RopeSnake, speed))
            .Field(CUFF_MEMBER(RopeSnake, turnSpeed))
            .Field(CUFF_MEMBER(RopeSnake, headSize))
            .Field(CUFF_MEMBER(RopeSnake, tailSize))
            .Field(CUFF_MEMBER(RopeSnake, yardMin))
            .Field(CUFF_MEMBER(RopeSnake, yardMax))
            .Field(CUFF_MEMBER(RopeSnake, wanderRadius));
    }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool PointerOnYard(engine::Vector3& at) const;

    std::vector<engine::Ref<engine::GameObject>> pieces_;
    engine::Vector3 home_, target_;
    float clock_ = 0;
    bool pointerUsed_ = false, following_ = false;
};

}  // namespace cuff
