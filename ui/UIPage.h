// UIPage: a panel of the game's canvas with two states, in and out. In and Out each start a waiting
// routine; the state changes, the sound plays and the event is raised only when its delay has
// passed, and the latest call always wins. The page animates nothing itself: whatever listens to
// onIn / onOut (typically tween members) makes it fade or slide.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Event.h"
#include "engine/io/Reflection.h"

namespace cuff {

class AudioData;

class UIPage : public engine::Component {
public:
    bool triggerInOnStart = false;  // raise onIn once before the first frame (nothing else)
    bool activeWhenIn = false;      // In activates the page's object at once
    bool disactiveWhenOut = false;  // deactivate delayDisactive seconds after going out
    float delayDisactive = 1;
    float delayIn = 0;
    float delayOut = 0;
    // Wait on real time rather than game time: a page shown over a paused game must still come in,
    // go out and switch itself off.
    bool ignoreTimeScale = false;
    engine::Ref<AudioData> audioIn;
    engine::Ref<AudioData> audioOut;
    engine::Event onIn;
    engine::Event onOut;

    void In();
    void Out();
    bool State() const { return state; }
    // Stores the value at once, then asks the page in or out.
    void State(bool v);

    static void Reflect(engine::TypeBuilder<UIPage>& t);

protected:
    void Start() override;

private:
    engine::Routine In_Internal();
    engine::Routine Out_Internal();
    engine::Routine Disactive();  // deactivates the page after delayDisactive
    void Run(engine::Routine r);
    engine::detail::WaitAwaiter Wait(float seconds) const;

    bool state = false;
};

}  // namespace cuff
