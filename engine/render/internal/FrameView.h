// FrameView: what every pass of the renderer reads about the frame being drawn and its current
// camera (private to the renderer): target size, view matrices and frustum, and the grading the
// 3D passes fold in while no post-processing pass runs.
#pragma once

#include <algorithm>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/render/CameraParams.h"
#include "engine/render/LightingParams.h"
#include "engine/render/PostProcessParams.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"

namespace engine::render_internal {

struct FrameView {
    int width = 0, height = 0;  // the target frames are drawn at
    CameraParams camera;
    Matrix4x4 viewProj;
    Vector3 cameraPos, cameraRight, cameraUp, cameraForward;
    bool orthographic = false;
    Vector4 frustum[6];         // inward-facing planes (xyz normal, w offset) of the current camera
    float pixelsPerRadian = 0;  // the current camera's pixels per unit of tan(angle), for detail levels
    // The final pass would only grade and vignette: the 3D passes do it as they draw instead.
    bool grades = false;
    PostProcessParams grade;
    // What the 3D passes write per unit of colour: below 1 where the target is fixed point but
    // must keep what lies above 1.0 for the bloom.
    float outputScale = 1;
    FrameStats stats;

    // The camera's viewport, or the whole target when it has none.
    Rect Viewport() const {
        Rect vp = camera.viewport;
        if (vp.width <= 0 || vp.height <= 0) vp = Rect(0, 0, float(width), float(height));
        return vp;
    }

    // Programs with kGradeFunctions: this frame's grading, or none (weight 0 leaves colours alone).
    void SetGrade(Shader& s) const {
        if (grades)
            s.Set("uGradeA", Vector4{grade.exposure, grade.contrast, grade.saturation,
                                     std::clamp(grade.weight, 0.0f, 1.0f)});
        else
            s.Set("uGradeA", Vector4{1, 1, 1, 0});
        const Color& t = grades ? grade.tint : Color::white();
        s.Set("uGradeB", Vector4{t.r, t.g, t.b, grades ? std::clamp(grade.vignette, 0.0f, 1.0f) : 0.0f});
        s.Set("uTargetSize", Vector2{float(width), float(height)});
        s.Set("uOutputScale", outputScale);
    }
};

inline void SetFog(Shader& s, const FogParams& fog) {
    s.Set("uFog", Vector4{fog.start, fog.end, fog.enabled ? 1.0f : 0.0f, 0.0f});
    s.SetRgb("uFogColor", fog.color);
}

inline float MaxScale(const Matrix4x4& model) {
    auto length = [&](int col) {
        return Vector3{model.m[col * 4], model.m[col * 4 + 1], model.m[col * 4 + 2]}.magnitude();
    };
    return std::max({length(0), length(1), length(2)});
}

// Conservative: only spheres (in model space, scaled by the model's widest axis) wholly outside one
// plane are dropped.
inline bool SphereInside(const Vector4 (&planes)[6], Vector3 centre, float radius, const Matrix4x4& model) {
    Vector3 c = model.MultiplyPoint3x4(centre);
    float r = radius * MaxScale(model);
    for (const Vector4& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
    return true;
}

// Clip-space planes read off the rows of a view-projection matrix (-w <= x, y, z <= w).
inline void ExtractPlanes(const Matrix4x4& vp, Vector4 (&out)[6]) {
    auto row = [&](int r) { return Vector4{vp(r, 0), vp(r, 1), vp(r, 2), vp(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        float len = Vector3{planes[i].x, planes[i].y, planes[i].z}.magnitude();
        out[i] = len > 0 ? planes[i] / len : planes[i];
    }
}

inline bool IsMirrored(const Matrix4x4& m) {
    Vector3 c0{m.m[0], m.m[1], m.m[2]}, c1{m.m[4], m.m[5], m.m[6]}, c2{m.m[8], m.m[9], m.m[10]};
    return Vector3::Dot(c0, Vector3::Cross(c1, c2)) < 0;
}

}  // namespace engine::render_internal
