// WorldText: projection of a camera-facing label.
#include "engine/ui/WorldText.h"

#include "engine/core/Transform.h"
#include "engine/core/Vector4.h"

namespace engine {

bool WorldText::Project(const Matrix4x4& view, const Matrix4x4& projection, Vector2 screenSize,
                        Vector2& pixel, float& pixelSize) const {
    Matrix4x4 viewProj = projection * view;
    auto toPixel = [&](const Vector3& p, Vector2& out) {
        Vector4 clip = viewProj * Vector4(p.x, p.y, p.z, 1);
        if (clip.w <= 1e-6f) return false;
        out = {(clip.x / clip.w * 0.5f + 0.5f) * screenSize.x,
               (clip.y / clip.w * 0.5f + 0.5f) * screenSize.y};
        return true;
    };
    Vector3 p = transform().position();
    // The camera's up axis in the world: a step along it stays parallel to the screen, so the
    // projected step is the label's on-screen size whatever its position in the view.
    Vector3 up = view.inverse().MultiplyVector(Vector3::up()).normalized();
    Vector2 top;
    if (!toPixel(p, pixel) || !toPixel(p + up * fontSize, top)) return false;
    pixelSize = (top - pixel).magnitude();
    return true;
}

}  // namespace engine
