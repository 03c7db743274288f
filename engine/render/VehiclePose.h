// VehiclePose: procedural life for vehicle models. The body (a child, "Body" unless another is
// given) sways and bobs; every object below whose name starts with "Wheel" spins about its local x
// axis by the distance the vehicle actually travels along its forward axis, so wheels never slide.
// With an Animator on the object, the sway follows its playback speed and freezes when it is off.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace engine {

class VehiclePose : public Component {
public:
    Ref<Transform> body;         // none: the child named "Body", if any
    float swayAngle = 3.0f;      // degrees of roll either side
    float swayFrequency = 0.8f;  // sways per second
    float bobHeight = 0.02f;
    float wheelRadius = 0.35f;

    // Accumulated wheel turn, degrees (forward travel counts positive).
    float wheelAngle() const { return wheelAngle_; }
    int wheelCount() const { return static_cast<int>(wheels_.size()); }

    static void Reflect(TypeBuilder<VehiclePose>& t);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Wheel {
        Ref<Transform> transform;
        Quaternion rest;
    };
    void Collect(Transform& t);

    std::vector<Wheel> wheels_;
    Quaternion bodyRestRotation;
    Vector3 bodyRestPosition;
    Vector3 lastPosition;
    float wheelAngle_ = 0;
    float clock_ = 0;
};

}  // namespace engine
