// ShapeDesc: what a collider tells the physics world about itself. A body is a compound of these.
#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct ShapeDesc {
    enum Kind { Box, Sphere, Capsule };

    Kind kind = Box;
    // center, size, radius and height are in the collider object's own units; `scale` turns
    // them into metres, as a collider on a scaled object grows with it.
    Vector3 center;
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule (scaled by the largest of the relevant axes)
    float height = 2.0f;    // capsule, end to end; below 2 * radius it is a sphere
    int direction = 1;      // capsule axis: 0 = x, 1 = y, 2 = z
    // Pose of the collider's object in the body's frame (metres, unscaled); identity when the
    // collider sits on the body's own object.
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 scale{1, 1, 1};  // lossy world scale of the collider's object
    bool isTrigger = false;
    bool enabled = true;
    // Surface response. A body takes the lowest friction and the highest bounciness of its solid
    // shapes; a contact multiplies the two bodies' frictions, so 0 on either side means no friction.
    float friction = 0.5f;
    float bounciness = 0.0f;
    uint64_t userId = 0;          // handed back in contacts and queries
    void* userPointer = nullptr;  // handed back in contacts while the shape exists
    // The collider object's own layer, for triggers and queries; -1 uses the body's. Solid shapes
    // of one body share the body's layer for the collision matrix (Bullet pairs whole bodies).
    int layer = -1;
};

}  // namespace engine
