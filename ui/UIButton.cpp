// UIButton: pointer events to scene events, press feedback, bus emission.
#include "ui/UIButton.h"

#include "audio/HapticManager.h"
#include "engine/services/EventBus.h"

using namespace engine;

namespace cuff {

void UIButton::OnPointerEnter(const PointerEventData&) { PointerEnter.Invoke(); }

void UIButton::OnPointerExit(const PointerEventData&) { PointerExit.Invoke(); }

void UIButton::OnPointerDown(const PointerEventData&) { PressFeedback(); }

void UIButton::OnPointerUp(const PointerEventData&) { PointerUp.Invoke(); }

void UIButton::OnPointerClick(const PointerEventData& e) {
    PointerClick.Invoke();
    if (!eventName.empty()) EventBus::Instance().Raise(eventName);
    if (e.clickCount == 2) PointerClickDouble.Invoke();
}

void UIButton::OnMove(const PointerEventData&) { PointerMove.Invoke(); }

bool UIButton::AnswersKey(Key key) const {
    switch (altKey) {
        case KeyCode::None: return false;
        case KeyCode::Left: return key == Key::Left;
        case KeyCode::Right: return key == Key::Right;
        case KeyCode::Up: return key == Key::Up;
        case KeyCode::Down: return key == Key::Down;
        case KeyCode::Escape: return key == Key::Escape;
        case KeyCode::Space: return key == Key::Space;
        case KeyCode::Return: return key == Key::Return;
    }
    return false;
}

void UIButton::PressFeedback() {
    // A missing haptic service (its template failed to load, already logged) only skips the pulse.
    if (HapticManager* haptics = HapticManager::Instance()) haptics->Trigger(hapticType);
    if (AudioData* sound = audioClick.get()) sound->Play();
    PointerDown.Invoke();
}

void UIButton::Reflect(TypeBuilder<UIButton>& t) {
    t.Field("PointerEnter", &UIButton::PointerEnter)
        .Field("PointerExit", &UIButton::PointerExit)
        .Field("PointerDown", &UIButton::PointerDown)
        .Field("PointerUp", &UIButton::PointerUp)
        .Field("PointerClick", &UIButton::PointerClick)
        .Field("PointerClickDouble", &UIButton::PointerClickDouble)
        .Field("PointerMove", &UIButton::PointerMove)
        .Field("eventName", &UIButton::eventName)
        .Field("audioClick", &UIButton::audioClick)
        .Field("hapticType", &UIButton::hapticType)
        .Field("altKey", &UIButton::altKey);
}

}  // namespace cuff
