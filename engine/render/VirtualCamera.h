// VirtualCamera: a camera pose the main camera can take. Each frame (after LateUpdate) the live one
// — the enabled virtual camera with the highest priority, the most recently activated winning a
// tie — lends the main camera its position, rotation and field of view, with a short blend when
// the live one changes. With `follow` it keeps followOffset (world axes) from that transform,
// smoothed by `damping` seconds; with `lookAt` it turns to face it. Without either it stays
// exactly where its transform is (a detached one stays put).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace engine {

class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0, 4, -8};
    float damping = 0.3f;  // seconds to close most of the gap; 0 = rigid
    float fieldOfView = 60.0f;

    // Raising the priority also makes this one the latest activated among equals.
    void MoveToTopOfPrioritySubqueue();
    uint64_t activationOrder() const { return activation_; }
    // The live one of the current world, or none.
    static VirtualCamera* Live();

    // Moves the object after its targets (the camera system calls this once per frame).
    void UpdatePose(float dt);

    static void Reflect(TypeBuilder<VirtualCamera>& t) {
        t.Field(CUFF_MEMBER(VirtualCamera, priority))
            .Field(CUFF_MEMBER(VirtualCamera, follow))
            .Field(CUFF_MEMBER(VirtualCamera, lookAt))
            .Field(CUFF_MEMBER(VirtualCamera, followOffset))
            .Field(CUFF_MEMBER(VirtualCamera, damping))
            .Field(CUFF_MEMBER(VirtualCamera, fieldOfView))
            .Method(CUFF_MEMBER(VirtualCamera, MoveToTopOfPrioritySubqueue));
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t activation_ = 0;
    bool snap_ = true;  // the first pose after activation jumps straight to the target
};

}  // namespace engine
