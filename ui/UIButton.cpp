// UIButton: pointer events to scene events, press feedback, bus emission.
#include "ui/UIButton.h"

#include "audio/HapticManager.h"
#include "engine/services/EventBus.h"

using namespace engine;

namespace cuff {

// Forwards pointer callbacks to the scene events that data files bind, adding feedback on press
// and a bus event on click. Press and click are separate paths: PressFeedback runs on pointer
// down, before any click is known. The button holds no press state of its own, so what counts as a
// click or a quick series is decided by whoever fills in the event data.
void UIButton::OnPointerEnter(const PointerEventData&) { PointerEnter.Invoke(); }

void UIButton::OnPointerExit(const PointerEventData&) { PointerExit.Invoke(); }

void UIButton::OnPointerDown(const PointerEventData&) { PressFeedback(); }

void UIButton::OnPointerUp(const PointerEventData&) { PointerUp.Invoke(); }

void UIButton::OnPointerClick(const PointerEventData& e) {
    PointerClick.Invoke();
    // Read after the PointerClick listeners have run, so a listener that changes eventName affects
    // this very click.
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
    // Reached only if altKey holds a number outside the enumerators; such a key answers nothing.
    return false;
}

// UIButtonSwitch calls this before it flips, so PointerDown listeners on a switch that is off
// still read State() as false.
void UIButton::PressFeedback() {
    // A missing haptic service (its template failed to load, already logged) only skips the pulse.
    if (HapticManager* haptics = HapticManager::Instance()) haptics->Trigger(hapticType);
    if (AudioData* sound = audioClick.get()) sound->Play();
    PointerDown.Invoke();
}

void UIButton::Reflect(TypeBuilder<UIButton>& t) {
    t.Field(CUFF_MEMBER(UIButton, PointerEnter))
        .Field(CUFF_MEMBER(UIButton, PointerExit))
        .Field(CUFF_MEMBER(UIButton, PointerDown))
        .Field(CUFF_MEMBER(UIButton, PointerUp))
        .Field(CUFF_MEMBER(UIButton, PointerClick))
        .Field(CUFF_MEMBER(UIButton, PointerClickDouble))
        .Field(CUFF_MEMBER(UIButton, PointerMove))
        .Field(CUFF_MEMBER(UIButton, eventName))
        .Field(CUFF_MEMBER(UIButton, audioClick))
        .Field(CUFF_MEMBER(UIButton, hapticType))
        .Field(CUFF_MEMBER(UIButton, altKey));
}

}  // namespace cuff
