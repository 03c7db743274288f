// Camera: a perspective view of the scene. The render system draws every enabled camera, lowest
// depth first; the main camera (Camera::main()) is the one tagged "MainCamera", else the first
// enabled one. Screen points are pixels with the origin at the bottom-left of the screen; viewport
// points run 0..1 across the camera's rect; z of both is the distance in front of the camera.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/io/Reflection.h"
#include "engine/render/Ray.h"

namespace engine {

CUFF_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int cullingMask = -1;  // layers drawn (bit per layer)
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.0f);
    float depth = 0;        // draw order among cameras
    Rect rect{0, 0, 1, 1};  // normalised viewport on the screen

    static Camera* main();
    // Enabled cameras on active objects, lowest depth first (creation order breaks ties).
    static std::vector<Camera*> allCameras(World& world);
    static std::vector<Camera*> allCameras();  // the current world's

    // The screen the cameras draw to, in pixels; the app and the render system keep it current.
    static void SetScreenSize(int width, int height);
    static int screenWidth() { return screenWidth_; }
    static int screenHeight() { return screenHeight_; }

    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    static void Reflect(TypeBuilder<Camera>& t) {
        t.Field(CUFF_MEMBER(Camera, fieldOfView))
            .Field(CUFF_MEMBER(Camera, nearClipPlane))
            .Field(CUFF_MEMBER(Camera, farClipPlane))
            .Field(CUFF_MEMBER(Camera, cullingMask))
            .Field(CUFF_MEMBER(Camera, clearFlags))
            .Field(CUFF_MEMBER(Camera, backgroundColor))
            .Field(CUFF_MEMBER(Camera, depth))
            .Field(CUFF_MEMBER(Camera, rect));
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline int screenWidth_ = 540, screenHeight_ = 960;
    // The last matrices made and what they were made from: labels and anchors project points
    // through a camera that has not moved since, and an inverse per point adds up. Keys are
    // compared bit for bit, so a hit returns exactly what a fresh computation would.
    struct ViewKey {
        Vector3 position;
        Quaternion rotation;
    };
    struct ProjectionKey {
        float fieldOfView, aspect, nearZ, farZ;
    };
    mutable ViewKey viewKey_{};
    mutable ProjectionKey projectionKey_{};
    mutable Matrix4x4 view_, projection_;
    mutable bool hasView_ = false, hasProjection_ = false;
};

}  // namespace engine
