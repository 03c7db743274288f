// Pop-tip widget: poses through its three tweens, the stay timer and the label.
#include "ui/UIPopTipItem.h"

#include <cmath>

#include "audio/AudioData.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "tween/TweenAlpha.h"
#include "tween/TweenPosition.h"
#include "tween/TweenScale.h"

using namespace engine;

namespace cuff {

// Shows one message by feeding the queue's poses to three tweens. The queue sets Value and Type,
// calls Reset, then steps the widget each time a message is shown. Step restarts stayTimer, and
// Update checks it against the current pose and hands the widget back through Out and Release.
// Poses are read from the queue at each use, so an edit of its list reaches widgets already on
// screen.
void UIPopTipItem::Awake() {
    tweenAlpha = GetComponent<TweenAlpha>();
    tweenScale = GetComponent<TweenScale>();
    tweenPosition = GetComponent<TweenPosition>();
    if (Transform* parent = transform().parent()) popTip = parent->gameObject()->GetComponent<UIPopTip>();
}

const std::vector<UIPopTip::StepInfo>& UIPopTipItem::Poses() const {
    // Static, so the returned reference stays valid without a queue. The range checks in Step and
    // Out then return before they reach popTip->timeStep.
    static const std::vector<UIPopTip::StepInfo> none;
    const UIPopTip* q = popTip.get();
    return q ? q->stepInfos : none;
}

void UIPopTipItem::Value(const PopTipPayload& v) {
    value = v;
    UpdateContent();
}

void UIPopTipItem::Type(PopTipType v) {
    type = v;
    UpdateContent();
}

void UIPopTipItem::UpdateContent() {
    Text* label = text.get();
    // While the type is None the label keeps its text, so on a new widget Value writes nothing
    // until Type follows.
    if (!label || type == PopTipType::None) return;
    const EventValue* member = value.Find(type == PopTipType::Level ? "level" : "text");
    // Clearing keeps a pooled widget from showing its previous message again.
    if (!member || member->IsNone() ||
        (member->Is<std::string>() && member->TryGet<std::string>()->empty())) {
        label->text.clear();
        return;
    }
    if (type == PopTipType::PureText) {
        label->text = member->ToString();
        return;
    }
    // A float is cut toward zero, so 7 and 7.9 both give "LEVEL 7 STARTS"; infinity, NaN and other
    // types clear the label.
    if (const int* level = member->TryGet<int>())
        label->text = "LEVEL " + std::to_string(*level) + " STARTS";
    else if (const float* f = member->TryGet<float>(); f && std::isfinite(*f))
        label->text = "LEVEL " + std::to_string(static_cast<int>(*f)) + " STARTS";
    else
        label->text.clear();
}

void UIPopTipItem::Reset() {
    const auto& poses = Poses();
    if (!poses.empty()) {
        const UIPopTip::StepInfo& p0 = poses[0];
        if (TweenAlpha* a = tweenAlpha.get()) {
            a->valueOut = p0.alpha;
            a->ForceSetState(false);
        }
        if (TweenPosition* p = tweenPosition.get()) {
            p->valueOut = {p0.offset.x, p0.offset.y, 0};
            p->ForceSetState(false);
        }
    }
    if (TweenScale* s = tweenScale.get()) {
        s->valueOut = {0, 0, 0};
        s->ForceSetState(false);
    }
    step = 0;
}

void UIPopTipItem::Step() {
    const auto& poses = Poses();
    // Keeps both reads below in range: with four poses the last move starts at step 2 and ends at
    // 3.
    if (step < 0 || step + 1 >= static_cast<int>(poses.size())) return;
    const UIPopTip::StepInfo& a = poses[size_t(step)];
    const UIPopTip::StepInfo& b = poses[size_t(step) + 1];
    const float time = popTip->timeStep;
    if (TweenAlpha* t = tweenAlpha.get()) {
        t->valueOut = a.alpha;
        t->valueIn = b.alpha;
        t->timeIn = time;
        t->ForceIn();
    }
    if (TweenPosition* t = tweenPosition.get()) {
        t->valueOut = {a.offset.x, a.offset.y, 0};
        t->valueIn = {b.offset.x, b.offset.y, 0};
        t->timeIn = time;
        t->ForceSetState(false);
        t->In();
    }
    if (TweenScale* t = tweenScale.get()) {
        t->valueOut = {a.scale, a.scale, a.scale};
        t->valueIn = {b.scale, b.scale, b.scale};
        t->timeIn = time;
        t->ForceIn();
    }
    // The stay includes the move itself: with timeStep 0.3 and stayTime 1, the widget rests for
    // about 0.7 s.
    stayTimer = 0;
    ++step;
}

void UIPopTipItem::Update() {
    if (!isActive) return;
    stayTimer += Time::deltaTime();
    const auto& poses = Poses();
    if (step < 0 || step >= static_cast<int>(poses.size())) return;
    if (stayTimer > poses[size_t(step)].stayTime) {
        Out();
        if (UIPopTip* q = popTip.get())
            q->Release(*this);
        else
            isActive = false;
    }
}

void UIPopTipItem::Out() {
    const auto& poses = Poses();
    if (step < 0 || step >= static_cast<int>(poses.size())) return;
    const UIPopTip::StepInfo& s = poses[size_t(step)];
    const float time = popTip->timeStep;
    if (TweenAlpha* t = tweenAlpha.get()) {
        t->valueIn = s.alpha;
        t->valueOut = 0;
        t->timeOut = time;
        t->ForceOut();
    }
    if (TweenScale* t = tweenScale.get()) {
        t->valueIn = {s.scale, s.scale, s.scale};
        // Shrinks to half the current pose's scale, so 1.2 goes to 0.6.
        t->valueOut = {0.5f * s.scale, 0.5f * s.scale, 0.5f * s.scale};
        t->timeOut = time;
        t->ForceOut();
    }
    step = static_cast<int>(poses.size()) - 2;
}

void UIPopTipItem::Reflect(TypeBuilder<UIPopTipItem>& t) {
    t.Field(CUFF_MEMBER(UIPopTipItem, text)).Field(CUFF_MEMBER(UIPopTipItem, audioIn));
}

}  // namespace cuff
