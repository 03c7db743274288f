// FirstPersonWalker: walks a body (Rigidbody with a capsule, rotation frozen) with W/A/S/D or the
// arrow keys, faster with Shift, and jumps with Space when standing on something. Dragging the
// pointer looks around: the drag turns a wanted yaw and pitch, and the view follows them smoothly
// (lookSmoothing is the time it takes to close most of the gap). The eye (a child carrying the
// camera) takes the pitch, the body the yaw.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace cuff {

class FirstPersonWalker : public engine::Component {
public:
    engine::Ref<engine::Transform> eye;
    float walkSpeed = 4;
    float runFactor = 1.8f;
    float jumpSpeed = 5;
    float lookSensitivity = 0.25f;  // degrees per pixel of drag
    float lookSmoothing = 0.08f;    // seconds
    float pitchLimit = 80;
    float groundProbe = 0.15f;  // how far below the feet still counts as standing

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    float wantedYaw() const { return wantedYaw_; }
    float wantedPitch() const { return wantedPitch_; }
    bool grounded() const { return grounded_; }
    // Adds to the wanted view (degrees), as a drag does.
    void Look(float yawDegrees, float pitchDegrees);

    static void Reflect(engine::TypeBuilder<FirstPersonWalker>& t) {
        t.Field(CUFF_MEMBER(FirstPersonWalker, eye))
            .Field(CUFF_MEMBER(FirstPersonWalker, walkSpeed))
            .Field(CUFF_MEMBER(FirstPersonWalker, runFactor))
            .Field(CUFF_MEMBER(FirstPersonWalker, jumpSpeed))
            .Field(CUFF_MEMBER(FirstPersonWalker, lookSensitivity))
            .Field(CUFF_MEMBER(FirstPersonWalker, lookSmoothing))
            .Field(CUFF_MEMBER(FirstPersonWalker, pitchLimit))
            .Field(CUFF_MEMBER(FirstPersonWalker, groundProbe));
    }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool CheckGround() const;

    float yaw_ = 0, pitch_ = 0, wantedYaw_ = 0, wantedPitch_ = 0;
    bool grounded_ = false;
    bool jumpWanted_ = false;
};

}  // namespace cuff
