// UIButton: turns the pointer events the UI system delivers into the button's own scene events,
// with a haptic pulse and a click sound on press and an optional named event on the bus per click.
//
// Reactions, each in this order:
//   enter / exit / up / move  raise PointerEnter / PointerExit / PointerUp / PointerMove
//   down   haptic pulse (hapticType), audioClick, PointerDown
//   click  PointerClick, eventName on the bus (when set), and PointerClickDouble when this is the
//          second click of a quick series (a third quick click raises PointerClick only)
#pragma once

#include <string>

#include "audio/AudioData.h"
#include "audio/HapticKind.h"
#include "engine/core/Component.h"
#include "engine/io/Event.h"
#include "engine/io/Reflection.h"
#include "engine/ui/PointerHandler.h"
#include "ui/KeyCode.h"

namespace cuff {

class UIButton : public engine::Component, public engine::PointerHandler {
public:
    engine::Event PointerEnter;
    engine::Event PointerExit;
    engine::Event PointerDown;
    engine::Event PointerUp;
    engine::Event PointerClick;
    engine::Event PointerClickDouble;
    engine::Event PointerMove;
    std::string eventName;                     // emitted on the named-event bus per click; empty: none
    engine::Ref<cuff::AudioData> audioClick;   // played on press; may be none
    HapticKind hapticType = HapticKind::None;  // triggered on press
    KeyCode altKey = KeyCode::None;            // a key that clicks the button while nothing covers it

    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;
    void OnMove(const engine::PointerEventData& e) override;
    bool AnswersKey(engine::Key key) const override;

    static void Reflect(engine::TypeBuilder<UIButton>& t);

protected:
    // The press feedback both buttons and switches give first: haptic pulse, sound, PointerDown.
    void PressFeedback();
};

}  // namespace cuff
