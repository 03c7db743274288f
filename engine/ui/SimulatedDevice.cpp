// SimulatedDevice: the phone table and the mask of cut-out and corners.
#include "engine/ui/SimulatedDevice.h"

#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Native sizes in pixels; insets from the phones' published safe areas (points times scale).
constexpr SimulatedDevice kDevices[] = {
    {"iPhoneX", 1125, 2436, Rect(0, 102.0f / 2436, 1, 2202.0f / 2436),
     Rect(132.0f / 2436, 63.0f / 1125, 2172.0f / 2436, 1062.0f / 1125), CutoutShape::Notch, 627.0f / 1125,
     90.0f / 2436, 0, 117.0f / 1125},
    {"iPhoneXsMax", 1242, 2688, Rect(0, 102.0f / 2688, 1, 2454.0f / 2688),
     Rect(132.0f / 2688, 63.0f / 1242, 2424.0f / 2688, 1179.0f / 1242), CutoutShape::Notch, 627.0f / 1242,
     90.0f / 2688, 0, 117.0f / 1242},
    {"Pixel3XL_LSL", 1440, 2960, Rect(0, 0, 1, 2789.0f / 2960), Rect(0, 0, 2789.0f / 2960, 1),
     CutoutShape::Notch, 500.0f / 1440, 150.0f / 2960, 0, 90.0f / 1440},
    {"Pixel3XL_LSR", 1440, 2960, Rect(0, 0, 1, 2789.0f / 2960), Rect(171.0f / 2960, 0, 2789.0f / 2960, 1),
     CutoutShape::Notch, 500.0f / 1440, 150.0f / 2960, 0, 90.0f / 1440},
    {"iPhone14Pro", 1179, 2556, Rect(0, 102.0f / 2556, 1, 2277.0f / 2556),
     Rect(177.0f / 2556, 63.0f / 1179, 2202.0f / 2556, 1116.0f / 1179), CutoutShape::Island, 378.0f / 1179,
     111.0f / 2556, 33.0f / 2556, 165.0f / 1179},
    {"Pixel7", 1080, 2400, Rect(0, 0, 1, 2282.0f / 2400), Rect(118.0f / 2400, 0, 2282.0f / 2400, 1),
     CutoutShape::Hole, 42.0f / 1080, 42.0f / 2400, 33.0f / 2400, 100.0f / 1080},
};

// A convex outline as a triangle fan around its first point.
void Fan(Renderer& r, const std::vector<Vector2>& outline, Color c) {
    if (outline.size() < 3) return;
    std::vector<Vertex2D> v;
    std::vector<uint32_t> idx;
    for (const Vector2& p : outline) v.push_back({p, {0.5f, 0.5f}, c});
    for (uint32_t i = 1; i + 1 < outline.size(); ++i) idx.insert(idx.end(), {0, i, i + 1});
    r.Draw2DTriangles(v, idx);
}

// The area outside a quarter circle of radius rad in the corner at (cx, cy); sx, sy point inwards.
void Corner(Renderer& r, float cx, float cy, float sx, float sy, float rad, Color c) {
    constexpr int kSegments = 12;
    std::vector<Vector2> fan{{cx, cy}};
    for (int i = 0; i <= kSegments; ++i) {
        float a = 1.5707964f * float(i) / kSegments;
        fan.push_back({cx + sx * rad * (1 - std::cos(a)), cy + sy * rad * (1 - std::sin(a))});
    }
    Fan(r, fan, c);
}

// A rounded rectangle (radius capped at half the smaller side).
void RoundedRect(Renderer& r, Rect rect, float rad, Color c) {
    rad = std::min(rad, std::min(rect.width, rect.height) * 0.5f);
    constexpr int kSegments = 8;
    std::vector<Vector2> outline;
    const Vector2 centres[4] = {{rect.xMax() - rad, rect.yMin() + rad},
                                {rect.xMax() - rad, rect.yMax() - rad},
                                {rect.xMin() + rad, rect.yMax() - rad},
                                {rect.xMin() + rad, rect.yMin() + rad}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= kSegments; ++i) {
            float a = 1.5707964f * (float(k) - 1 + float(i) / kSegments);
            outline.push_back({centres[k].x + rad * std::cos(a), centres[k].y + rad * std::sin(a)});
        }
    Fan(r, outline, c);
}

}  // namespace

std::span<const SimulatedDevice> SimulatedDevices() { return kDevices; }

const SimulatedDevice* FindSimulatedDevice(std::string_view name) {
    for (const SimulatedDevice& d : kDevices)
        if (d.name == name) return &d;
    return nullptr;
}

std::string SimulatedDeviceNames() {
    std::string out;
    for (const SimulatedDevice& d : kDevices) {
        if (!out.empty()) out += ", ";
        out += d.name;
    }
    return out;
}

Rect SimulatedSafeArea(const SimulatedDevice& device, int width, int height) {
    const Rect& n = height > width ? device.portrait : device.landscape;
    float w = float(width), h = float(height);
    return Rect(w * n.x, h * n.y, w * n.width, h * n.height);
}

void DrawSimulatedDevice(const SimulatedDevice& device, Renderer& r) {
    const float w = float(r.Width()), h = float(r.Height());
    if (w <= 0 || h <= 0) return;
    const Color black{0, 0, 0, 1};
    const bool portrait = h > w;
    // Sizes scale with the short side in portrait terms, so a turned phone keeps its shapes.
    const float shortSide = portrait ? w : h, longSide = portrait ? h : w;
    float rad = device.cornerRadius * shortSide;
    Corner(r, 0, 0, 1, 1, rad, black);
    Corner(r, w, 0, -1, 1, rad, black);
    Corner(r, w, h, -1, -1, rad, black);
    Corner(r, 0, h, 1, -1, rad, black);
    if (device.cutout == CutoutShape::None) return;
    float across = device.cutoutWidth * shortSide, deep = device.cutoutHeight * longSide;
    float gap = device.cutoutTop * longSide;
    // The phone's top: up in portrait; in landscape the side the safe area leaves free.
    Rect cut;
    if (portrait) {
        cut = Rect((w - across) * 0.5f, h - gap - deep, across, deep);
    } else {
        bool left = device.landscape.x > 0 || device.landscape.xMax() >= 1.0f;
        cut = Rect(left ? gap : w - gap - deep, (h - across) * 0.5f, deep, across);
    }
    if (device.cutout == CutoutShape::Notch) {
        // Square against the edge, rounded towards the screen: a rounded rect pushed half out.
        float round = std::min(cut.width, cut.height) * 0.45f;
        Rect grown = cut;
        if (portrait) {
            grown.height += round;
        } else if (cut.x <= 0) {
            grown.x -= round, grown.width += round;
        } else {
            grown.width += round;
        }
        RoundedRect(r, grown, round, black);
    } else {
        RoundedRect(r, cut, std::min(cut.width, cut.height) * 0.5f, black);
    }
}

}  // namespace engine
