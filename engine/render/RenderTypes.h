// RenderTypes: the small value types of the drawing API (handles, text anchors, particles, line points).
#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// A GPU mesh owned by the Renderer. Ids are never reused, so a handle to a destroyed mesh reads as
// invalid instead of pointing at another mesh.
struct MeshHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const MeshHandle&) const = default;
};

struct TextureOptions {
    bool linear = true;   // bilinear filtering, else nearest
    bool repeat = false;  // wrap, else clamp to edge
    bool mipmaps = false;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// One particle: a camera-facing square.
struct Billboard {
    Vector3 position;
    float size = 1.0f;      // edge length, metres
    float rotation = 0.0f;  // degrees, about the view axis
    Color color = Color::white();
};

// One point of a ribbon (line renderer, trail, rope) with its own width and colour.
struct LinePoint {
    Vector3 position;
    float width = 0.1f;
    Color color = Color::white();
};

// A vertex of the 2D layer: pixels from the bottom-left, texture coordinates, colour.
struct Vertex2D {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshDraws = 0;      // DrawMesh calls queued for drawing
    int culled = 0;         // DrawMesh calls dropped as wholly outside their camera's view
    int shadowCasters = 0;  // meshes drawn into the sun's shadow map
    int samples = 0;        // samples per pixel of the 3D passes (0: not multisampled)
};

}  // namespace engine
