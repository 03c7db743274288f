// CameraParams: what one camera pass needs from a camera component. Several passes per frame stack
// (3D world, then a 3D overlay that clears depth only, ...); 2D drawing goes on top of all of them.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"

namespace engine {

struct CameraParams {
    // Sky fills the view with the scene's sky gradient (LightingParams::sky) and clears depth.
    enum class Clear { ColorAndDepth, Sky, DepthOnly, Nothing };

    Matrix4x4 view;        // world to camera (camera looks down +z)
    Matrix4x4 projection;  // camera to GL clip space
    Color clearColor = Color(0.19f, 0.30f, 0.47f, 1.0f);
    Clear clear = Clear::ColorAndDepth;
    Rect viewport{};  // pixels, bottom-left origin; zero size means the whole target

    static CameraParams Perspective(const Matrix4x4& view, float fovYDegrees, float aspect,
                                    float nearZ = 0.3f, float farZ = 1000.0f) {
        CameraParams p;
        p.view = view;
        p.projection = Matrix4x4::Perspective(fovYDegrees, aspect, nearZ, farZ);
        return p;
    }
};

}  // namespace engine
