// Screen: process-wide screen size and safe area.
#include "engine/ui/Screen.h"

#include <optional>

#include "engine/ui/SimulatedDevice.h"

namespace engine {
namespace {
// Keeps the screen size, safe area and simulated device as process-wide state behind static calls.
int gWidth = 540;  // the app's default portrait window
int gHeight = 960;
std::optional<Rect> gSafeArea;
// Held by pointer, so the device must outlive its use here; null ends the simulation.
const SimulatedDevice* gDevice = nullptr;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

ScreenOrientation Screen::orientation() {
    // A square screen counts as landscape.
    return gHeight > gWidth ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

Rect Screen::safeArea() {
    // An explicit area wins over the simulated device, and stays unchanged through SetSize until
    // cleared; the other two follow the current size.
    if (gSafeArea) return *gSafeArea;
    if (gDevice) return SimulatedSafeArea(*gDevice, gWidth, gHeight);
    return Rect(0, 0, float(gWidth), float(gHeight));
}

void Screen::SetSize(int width, int height) {
    gWidth = width < 0 ? 0 : width;
    gHeight = height < 0 ? 0 : height;
}

void Screen::SetSafeArea(const Rect& pixels) { gSafeArea = pixels; }
void Screen::ClearSafeArea() { gSafeArea.reset(); }
void Screen::SimulateDevice(const SimulatedDevice* device) { gDevice = device; }
const SimulatedDevice* Screen::simulatedDevice() { return gDevice; }

}  // namespace engine
