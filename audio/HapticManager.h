// HapticManager: the game's haptic service. Plays one haptic pattern when a UI widget is pressed.
// Made on first use from the "SYS Haptic Manager" template and kept across scene loads; the
// component's enabled flag is the on/off switch (the saved haptic setting is not consulted).
#pragma once

#include "audio/HapticKind.h"
#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class HapticManager : public engine::Component {
public:
    static constexpr const char* kTemplateName = "SYS Haptic Manager";
    static engine::Ref<HapticManager> instance;

    // The service; none (and one error line) when the template cannot be loaded. A HapticManager
    // placed in a scene is not used.
    static HapticManager* Instance();

    // Asks the haptics package for the pattern, without its plain-vibration fallback and without
    // gamepad rumble. Nothing when the component is disabled; no throttling.
    void Trigger(HapticKind type);

    static void Reflect(engine::TypeBuilder<HapticManager>& t) {
        t.Call("Trigger", engine::CallArg::Kind::Int,
               [](HapticManager& h, const engine::CallArg& a) { h.Trigger(static_cast<HapticKind>(a.i)); });
    }
};

}  // namespace cuff
