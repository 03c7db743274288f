// ProjectileUtils: solves y(d) = d tan(a) + g d^2 / (2 v^2 cos^2(a)) for v.
#include "util/ProjectileUtils.h"

#include <cmath>

#include "engine/core/World.h"

namespace cuff::ProjectileUtils {

using engine::Vector3;

namespace {
constexpr float kDegToRad = 0.017453292f;

float SceneGravityY() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->gravity().y : -9.81f;
}
}  // namespace

Vector3 GetVelocity(const Vector3& start, const Vector3& end, float angle) {
    return GetVelocity(start, end, angle, SceneGravityY());
}

Vector3 GetVelocity(const Vector3& start, const Vector3& end, float angle, float gravityY) {
    return ConvertSpeedToVector3(start, end, CalculateSpeedFromAngle(start, end, angle, gravityY), angle);
}

float CalculateSpeedFromAngle(const Vector3& start, const Vector3& end, float angle) {
    return CalculateSpeedFromAngle(start, end, angle, SceneGravityY());
}

float CalculateSpeedFromAngle(const Vector3& start, const Vector3& end, float angle, float gravityY) {
    float dx = end.x - start.x;
    float dz = end.z - start.z;
    float d = std::sqrt(dx * dx + dz * dz);
    float theta = angle * kDegToRad;
    float c = std::cos(theta);
    float v2 = d * (d * gravityY) / (c * (c + c) * (end.y - start.y - d * std::tan(theta)));
    // d = 0 makes this 0 / 0; an unreachable target makes it negative or infinite. None of them
    // is a speed, and a NaN handed on would poison the projectile's position.
    if (!(v2 > 0) || !std::isfinite(v2)) return 0;
    return std::sqrt(v2);
}

Vector3 ConvertSpeedToVector3(const Vector3& start, const Vector3& end, float speed, float angle) {
    Vector3 h = Vector3(end.x - start.x, 0, end.z - start.z).normalized();
    float a = angle * kDegToRad;
    float c = std::cos(a);
    return Vector3(c * h.x, std::sin(a), c * h.z) * speed;
}

}  // namespace cuff::ProjectileUtils
