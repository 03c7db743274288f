// Page routines: delayed state changes, sounds, events and the deactivation after going out.
#include "ui/UIPage.h"

#include "audio/AudioData.h"

using namespace engine;

namespace cuff {

// Drives a two-state page through coroutines. In and Out cancel whatever is pending and start a
// new wait, after which the state, the sound and the event follow in that order. Out can chain a
// second wait that deactivates the object, and a later In cancels that one too.
void UIPage::Start() {
    if (triggerInOnStart) onIn.Invoke();
}

void UIPage::Run(Routine r) {
    // A routine cannot run on an inactive page; asking anyway changes nothing.
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(std::move(r));
}

void UIPage::In() {
    // Activation comes before Run, which drops the routine while the object is inactive in the
    // hierarchy.
    if (activeWhenIn) gameObject()->SetActive(true);
    StopAllCoroutines();
    Run(In_Internal());
}

void UIPage::Out() {
    StopAllCoroutines();
    Run(Out_Internal());
}

void UIPage::State(bool v) {
    // The value stays changed even if the page is inactive and Run starts nothing.
    state = v;
    if (v)
        In();
    else
        Out();
}

detail::WaitAwaiter UIPage::Wait(float seconds) const {
    return ignoreTimeScale ? WaitForSecondsRealtime(seconds) : WaitForSeconds(seconds);
}

Routine UIPage::In_Internal() {
    co_await Wait(delayIn);
    state = true;
    if (AudioData* a = audioIn.get()) a->Play();
    onIn.Invoke();
}

Routine UIPage::Out_Internal() {
    co_await Wait(delayOut);
    state = false;
    if (AudioData* a = audioOut.get()) a->Play();
    // Started before onOut is raised, so a listener that calls In also stops the pending
    // deactivation.
    if (disactiveWhenOut) Run(Disactive());
    onOut.Invoke();
}

Routine UIPage::Disactive() {
    co_await Wait(delayDisactive);
    gameObject()->SetActive(false);
}

void UIPage::Reflect(TypeBuilder<UIPage>& t) {
    t.Field(CUFF_MEMBER(UIPage, triggerInOnStart))
        .Field(CUFF_MEMBER(UIPage, activeWhenIn))
        .Field(CUFF_MEMBER(UIPage, disactiveWhenOut))
        .Field(CUFF_MEMBER(UIPage, delayDisactive))
        .Field(CUFF_MEMBER(UIPage, delayIn))
        .Field(CUFF_MEMBER(UIPage, delayOut))
        .Field(CUFF_MEMBER(UIPage, ignoreTimeScale))
        .Field(CUFF_MEMBER(UIPage, audioIn))
        .Field(CUFF_MEMBER(UIPage, audioOut))
        .Field(CUFF_MEMBER(UIPage, onIn))
        .Field(CUFF_MEMBER(UIPage, onOut))
        .Method(CUFF_MEMBER(UIPage, In))
        .Method(CUFF_MEMBER(UIPage, Out))
        .Method("State", static_cast<void (UIPage::*)(bool)>(&UIPage::State));
}

}  // namespace cuff
