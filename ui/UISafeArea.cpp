// Safe-area fitting: change detection, the simulated phones, anchors from pixels.
#include "ui/UISafeArea.h"

#include <charconv>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SimulatedDevice.h"

using namespace engine;

namespace cuff {

namespace {
// Shortest form that reads back as the same float ("102", "0.5").
std::string Num(float v) {
    char buf[32];
    // No terminator is written by to_chars, so the string ends at r.ptr. The shortest form of a
    // float fits well within 32 characters, which is why the error code is not looked at.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

SimDevice UISafeArea::SimByName(std::string_view name) {
    return engine::EnumValue<SimDevice>(name).value_or(SimDevice::None);
}

void UISafeArea::Awake() {
    Panel = GetComponent<RectTransform>();
    if (!Panel) {
        Log::Error("Cannot apply safe area - no RectTransform found on " + gameObject()->name());
        enabled(false);
        return;
    }
    Refresh();
}

void UISafeArea::Update() {
    if (refreshInUpdate) Refresh();
}

void UISafeArea::Refresh() {
    if (!Panel) return;
    Rect r = GetSafeArea();
    const int w = Screen::width(), h = Screen::height();
    const ScreenOrientation o = Screen::orientation();
    // LastScreenSize starts at 0 by 0, so the first call on a real screen gets through. ConformX
    // and ConformY are not compared: after changing them on a settled screen, call ApplySafeArea
    // directly.
    if (r == LastSafeArea && w == LastScreenSize.x && h == LastScreenSize.y && o == LastOrientation) return;
    LastScreenSize = {w, h};
    LastOrientation = o;
    ApplySafeArea(r);
}

Rect UISafeArea::GetSafeArea() const {
    Rect safe = Screen::safeArea();
    if (Application::isDevelopment && Sim != SimDevice::None) {
        std::string_view name;
        // The device tables are looked up by name, so Sim is turned back into its enumerator's
        // spelling. When no table matches, the real safe area is returned.
        for (const auto& [n, value] : CuffEnumNames(static_cast<SimDevice*>(nullptr)))
            if (value == static_cast<int>(Sim)) name = n;
        if (const SimulatedDevice* d = FindSimulatedDevice(name))
            return SimulatedSafeArea(*d, Screen::width(), Screen::height());
    }
    return safe;
}

void UISafeArea::ApplySafeArea(Rect r) {
    // Stored before the conform switches edit r, because Refresh compares it with the unedited
    // result of GetSafeArea. Storing the edited rectangle could make every later check see a
    // change.
    LastSafeArea = r;
    const float w = float(Screen::width()), h = float(Screen::height());
    if (!ConformX) {
        r.x = 0;
        r.width = w;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = h;
    }
    // Anchors are fractions of the screen, so a zero extent must not reach the divisions. On a
    // 1000 by 2000 screen, a rectangle at y 100 with height 1800 and full width gives anchors (0,
    // 0.05) and (1, 0.95).
    if (w >= 1 && h >= 1) {
        Vector2 min{r.x / w, r.y / h};
        Vector2 max{(r.x + r.width) / w, (r.y + r.height) / h};
        // Written as a whole or not at all; "not >= 0" also catches NaN.
        if (min.x >= 0 && min.y >= 0 && max.x >= 0 && max.y >= 0)
            if (RectTransform* p = Panel.get()) {
                p->anchorMin(min);
                p->anchorMax(max);
            }
    }
    if (Logging)
        Log::Info("New safe area applied to " + gameObject()->name() + ": x=" + Num(r.x) + ", y=" + Num(r.y) +
                  ", w=" + Num(r.width) + ", h=" + Num(r.height) + " on full extents w=" + Num(w) +
                  ", h=" + Num(h));
}

void UISafeArea::Reflect(TypeBuilder<UISafeArea>& t) {
    t.Field(CUFF_MEMBER(UISafeArea, refreshInUpdate))
        .Field(CUFF_MEMBER(UISafeArea, ConformX))
        .Field(CUFF_MEMBER(UISafeArea, ConformY))
        .Field(CUFF_MEMBER(UISafeArea, Logging));
}

}  // namespace cuff
