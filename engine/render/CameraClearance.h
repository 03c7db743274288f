// CameraClearance: keeps an object from passing through or filling the main camera's view. While
// the main camera is within `radius` of the object's centre (its position raised by `centre`),
// the `target` (default: this object's transform) shrinks to nothing over `shrinkTime`; once the
// camera is clear it grows back to the scale it had at start. Only the look changes: colliders and
// the object's own transform are not touched. Uses the camera pose of the frame before (the camera
// system moves the camera after LateUpdate), which a radius with some margin absorbs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace engine {

class CameraClearance : public Component {
public:
    Ref<Transform> target;
    float radius = 6.0f;       // metres from the camera at which the object is gone
    float shrinkTime = 0.15f;  // seconds, scaled time
    Vector3 centre{0, 0.9f, 0};

    float visibility() const { return shown_; }  // 1 full size, 0 gone

    static void Reflect(TypeBuilder<CameraClearance>& t) {
        t.Field(CUFF_MEMBER(CameraClearance, target))
            .Field(CUFF_MEMBER(CameraClearance, radius))
            .Field(CUFF_MEMBER(CameraClearance, shrinkTime))
            .Field(CUFF_MEMBER(CameraClearance, centre));
    }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    Vector3 restScale_{1, 1, 1};
    float shown_ = 1;
    bool started_ = false;
};

}  // namespace engine
