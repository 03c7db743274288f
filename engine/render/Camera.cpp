// Camera: projection maths and the world's list of enabled cameras.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The world's enabled cameras in the order they were enabled; dies with the world.
struct CameraList final : WorldSystem {
    // The slot this system claims in its world; GetSystem and AddSystem are called by type alone.
    static constexpr SystemSlot kSlot = SystemSlot::Registry;
    std::vector<Camera*> items;
    // Makes the list on first use. Only OnEnable and OnDisable come through here; the readers
    // below call GetSystem themselves and take a missing list to mean no cameras.
    static CameraList& Of(World& w) {
        if (auto* l = w.GetSystem<CameraList>()) return *l;
        return *w.AddSystem(std::make_unique<CameraList>());
    }
};

}  // namespace

void Camera::OnEnable() {
    auto& items = CameraList::Of(world()).items;
    // The search keeps a repeated enable from listing a camera twice. A camera that was disabled
    // and comes back joins at the end, so it then loses depth ties to those already listed.
    if (std::find(items.begin(), items.end(), this) == items.end()) items.push_back(this);
}

void Camera::OnDisable() { std::erase(CameraList::Of(world()).items, this); }

std::vector<Camera*> Camera::allCameras() {
    World* w = World::CurrentOrNull();
    return w ? allCameras(*w) : std::vector<Camera*>{};
}

std::vector<Camera*> Camera::allCameras(World& w) {
    auto* list = w.GetSystem<CameraList>();
    if (!list) return {};
    std::vector<Camera*> out = list->items;
    // Sorts a copy, leaving the list in enabling order. Stability lets that order break ties:
    // depths 1, 0, 0 come out as second, third, first.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    // The first "MainCamera" in allCameras' order, else its first camera; without sorting a copy,
    // as components ask for it every frame.
    World* w = World::CurrentOrNull();
    auto* list = w ? w->GetSystem<CameraList>() : nullptr;
    if (!list) return nullptr;
    Camera *tagged = nullptr, *first = nullptr;
    for (Camera* c : list->items) {
        // Strictly less, so the earlier enabled camera wins a tie, just as the stable sort has it.
        if (!first || c->depth < first->depth) first = c;
        // The depth test goes first, so tags are compared only for cameras that could still win.
        if ((!tagged || c->depth < tagged->depth) && c->gameObject()->CompareTag("MainCamera")) tagged = c;
    }
    return tagged ? tagged : first;
}

void Camera::SetScreenSize(int width, int height) {
    // At least one pixel each way, so a minimised window's zero size never reaches the divisions
    // by width and height.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

Rect Camera::pixelRect() const {
    float w = float(screenWidth_), h = float(screenHeight_);
    // Edges are clamped, not the size: on a 540 pixel wide screen, x -0.25 with width 1 leaves 0
    // to 0.75, which is 405 pixels. A rect wholly off screen ends up with zero size, never a
    // negative one.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.xMax(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const ViewKey key{t.position(), t.rotation()};
    // A mismatch in bits alone, such as 0 against -0, merely costs a fresh inverse.
    if (!hasView_ || std::memcmp(&key, &viewKey_, sizeof key) != 0) {
        // Unit scale keeps the object's own scale out of the view.
        view_ = Matrix4x4::TRS(key.position, key.rotation, Vector3::one()).inverse();
        viewKey_ = key;
        hasView_ = true;
    }
    return view_;
}

Matrix4x4 Camera::projectionMatrix() const {
    float nearZ = std::max(nearClipPlane, 1e-4f);
    float farZ = std::max(farClipPlane, nearZ + 1e-3f);
    // Holds the clamped planes and the current aspect, so a new screen size or rect is noticed
    // here without anyone resetting the cache.
    const ProjectionKey key{fieldOfView, aspect(), nearZ, farZ};
    if (!hasProjection_ || std::memcmp(&key, &projectionKey_, sizeof key) != 0) {
        projection_ = Matrix4x4::Perspective(key.fieldOfView, key.aspect, key.nearZ, key.farZ);
        projectionKey_ = key;
        hasProjection_ = true;
    }
    return projection_;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4{v.x, v.y, v.z, 1.0f};
    // Points behind the camera mirror through w like any projection; z tells them apart.
    float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    // Clip x and y go from -1..1 to 0..1, while z stays the view-space distance that
    // ViewportToWorldPoint expects back.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    Rect r = pixelRect();
    // An empty rect gives 0 instead of dividing by zero.
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    float tanHalf = std::tan(fieldOfView * 0.5f * 0.017453292519943295f);
    // Half the view's height at distance z is z times tanHalf: at 60 degrees and z 10, p.y = 1
    // lies about 5.77 above the axis and p.y = 0.5 on it.
    Vector3 local{(p.x * 2 - 1) * tanHalf * aspect() * p.z, (p.y * 2 - 1) * tanHalf * p.z, p.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

Ray Camera::ViewportPointToRay(const Vector3& p) const {
    Vector3 onNear = ViewportToWorldPoint({p.x, p.y, nearClipPlane});
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

}  // namespace engine
