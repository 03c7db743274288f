// Floating number: label, sound, the pose steps on real time, then gone.
#include "ui/UIHudItem.h"

#include <string>

#include "audio/AudioData.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "tween/TweenAlpha.h"
#include "tween/TweenPosition.h"
#include "tween/TweenScale.h"

using namespace engine;

namespace cuff {

// Runs a floating number's life as one coroutine. In plays the sound and starts the routine, which
// feeds neighbouring pairs of stepInfos to the tweens found on this object, then destroys the
// item. Point only writes the value and its label, so it does not depend on In. The field spawned
// is not reflected and has to be set from code.
void UIHudItem::StepInfo::Reflect(TypeBuilder<StepInfo>& t) {
    t.Field(CUFF_MEMBER(StepInfo, alpha))
        .Field(CUFF_MEMBER(StepInfo, scale))
        .Field(CUFF_MEMBER(StepInfo, offset))
        .Field(CUFF_MEMBER(StepInfo, ease))
        .Field(CUFF_MEMBER(StepInfo, time));
}

void UIHudItem::Point(int v) {
    point = v;
    if (Text* label = text.get()) label->text = "+ " + std::to_string(v);
}

void UIHudItem::In() {
    if (AudioData* a = audio.get()) a->Play();
    StartCoroutine(PlayAnimation());
}

Routine UIHudItem::PlayAnimation() {
    TweenAlpha* alpha = GetComponent<TweenAlpha>();
    TweenScale* scale = GetComponent<TweenScale>();
    TweenPosition* position = GetComponent<TweenPosition>();
    const std::vector<StepInfo> steps = stepInfos;  // the routine outlives no edit of the list
    // N poses give N - 1 moves: with times 0.5, 0.2 and 0.9 the moves last 0.5 s and 0.2 s, and
    // the last time is unused. Fewer than two poses skip straight to the destruction.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const StepInfo& a = steps[i];
        const StepInfo& b = steps[i + 1];
        if (alpha) {
            alpha->valueOut = a.alpha;
            alpha->valueIn = b.alpha;
            alpha->timeIn = a.time;
            alpha->easeIn = a.ease;
            alpha->ForceIn();
        }
        if (position) {
            position->valueOut = {a.offset.x, a.offset.y, 0};
            position->valueIn = {b.offset.x, b.offset.y, 0};
            position->timeIn = a.time;
            position->easeIn = a.ease;
            // The previous step left this tween in, so it is set back to out before In plays the
            // next stretch.
            position->ForceSetState(false);
            position->In();
        }
        if (scale) {
            scale->valueOut = {a.scale, a.scale, a.scale};
            scale->valueIn = {b.scale, b.scale, b.scale};
            scale->timeIn = a.time;
            scale->easeIn = a.ease;
            scale->ForceIn();
        }
        co_await WaitForSecondsRealtime(a.time);
    }
    GameObject* gone = spawned.get();
    world().Destroy(gone ? gone : gameObject());
}

void UIHudItem::Reflect(TypeBuilder<UIHudItem>& t) {
    t.Field(CUFF_MEMBER(UIHudItem, text))
        .Field(CUFF_MEMBER(UIHudItem, audio))
        .Field(CUFF_MEMBER(UIHudItem, stepInfos))
        .Field(CUFF_MEMBER(UIHudItem, point));
}

}  // namespace cuff
