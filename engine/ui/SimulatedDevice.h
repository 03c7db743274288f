// SimulatedDevice: common portrait phones for development mode (--dev --sim-device NAME): their
// safe areas, the cut-out at the top of the screen and the rounded screen corners, so the game can
// be laid out and looked at as on the phone. Fractions are of the screen's width and height, the
// origin bottom-left, portrait unless said otherwise.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Rect.h"

namespace engine {

class Renderer;

enum class CutoutShape {
    None,
    Notch,   // a bar hanging from the top edge, rounded below
    Island,  // a pill floating just below the top edge
    Hole     // a round punch-hole camera
};

struct SimulatedDevice {
    std::string_view name;
    int width, height;  // native portrait pixels
    Rect portrait;      // normalised safe area, portrait
    Rect landscape;     // normalised safe area, the phone turned with its top to the left
    CutoutShape cutout;
    float cutoutWidth;   // fraction of the portrait width
    float cutoutHeight;  // fraction of the portrait height
    float cutoutTop;     // gap above the cut-out, fraction of the portrait height
    float cornerRadius;  // fraction of the portrait width
};

// Every simulated phone, in the order --help lists them.
std::span<const SimulatedDevice> SimulatedDevices();
// None for an unknown name (names are matched exactly).
const SimulatedDevice* FindSimulatedDevice(std::string_view name);
// "iPhoneX, iPhoneXsMax, ..." for messages and --help.
std::string SimulatedDeviceNames();

// The device's safe area in pixels on a screen of that size (portrait when taller than wide).
Rect SimulatedSafeArea(const SimulatedDevice& device, int width, int height);

// Paints what the phone's glass hides (the cut-out and the rounded corners) in black over the 2D
// layer of the open frame, sized to the renderer's target.
void DrawSimulatedDevice(const SimulatedDevice& device, Renderer& r);

}  // namespace engine
