// Screen: the size of the surface the UI is laid out on, its orientation and its safe area, in
// pixels with the origin at the bottom-left. Process-wide, like the one display a phone has: the
// app writes the window's drawable size here every frame; headless runs keep whatever was set.
#pragma once

#include "engine/core/Rect.h"
#include "engine/io/Reflection.h"

namespace engine {

struct SimulatedDevice;

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};
CUFF_ENUM_NAMES(ScreenOrientation, Portrait = 1, PortraitUpsideDown, LandscapeLeft, LandscapeRight,
                AutoRotation)

class Screen {
public:
    static int width();
    static int height();
    // Portrait when taller than wide, otherwise LandscapeLeft; never AutoRotation (that is a setting).
    static ScreenOrientation orientation();
    // The whole screen, unless a safe area was set or a device is simulated (its safe area at the
    // current size and orientation).
    static Rect safeArea();

    // Negative sizes count as 0.
    static void SetSize(int width, int height);
    // For simulated devices (development mode); kept across resizes until cleared.
    static void SetSafeArea(const Rect& pixels);
    static void ClearSafeArea();
    // Development mode: the safe area follows this phone (none: the whole screen again). The device
    // must outlive the simulation (the table's entries do).
    static void SimulateDevice(const SimulatedDevice* device);
    static const SimulatedDevice* simulatedDevice();
};

}  // namespace engine
