// UISafeArea: fits a UI panel to the screen's safe area (what notches, rounded corners and system
// bars leave free) by setting its anchors, optionally only across or only up and down; again
// whenever the safe area, screen size or orientation changes (with refreshInUpdate). In
// development mode (--dev) it can simulate a phone: Sim, shared by every instance, picks one of
// the simulated devices' tables (portrait when the screen is taller than wide).
//
// A panel without a RectTransform logs one error and switches this component off; the panel's
// object and everything under it stay.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2Int.h"
#include "engine/io/Reflection.h"
#include "engine/ui/Screen.h"

namespace engine {
class RectTransform;
}

namespace cuff {

CUFF_ENUM(SimDevice, None, iPhoneX, iPhoneXsMax, Pixel3XL_LSL, Pixel3XL_LSR)

class UISafeArea : public engine::Component {
public:
    bool refreshInUpdate = false;
    static inline SimDevice Sim = SimDevice::None;
    bool ConformX = true;
    bool ConformY = true;
    bool Logging = false;

    engine::Ref<engine::RectTransform> Panel;
    engine::Rect LastSafeArea{0, 0, 0, 0};
    engine::Vector2Int LastScreenSize{0, 0};
    engine::ScreenOrientation LastOrientation = engine::ScreenOrientation::AutoRotation;

    void Refresh();
    engine::Rect GetSafeArea() const;
    void ApplySafeArea(engine::Rect r);

    // The SimDevice of that name; None for a name it does not have.
    static SimDevice SimByName(std::string_view name);

    static void Reflect(engine::TypeBuilder<UISafeArea>& t);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace cuff
