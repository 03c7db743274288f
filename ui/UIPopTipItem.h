// UIPopTipItem: one message widget of a UIPopTip, on the root of the widget template beside one
// TweenAlpha, one TweenScale and one TweenPosition (looked up at creation, as is the queue on the
// parent). Reset puts it at pose 0 unanimated, Step moves it to the next pose over the queue's
// timeStep, Out fades and shrinks it out from where it is. Value and Type are overridable; setting
// either rewrites the label.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "ui/PopTipPayload.h"
#include "ui/UIPopTip.h"

namespace engine {
class Text;
}

namespace cuff {

class AudioData;
class TweenAlpha;
class TweenScale;
class TweenPosition;

class UIPopTipItem : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<AudioData> audioIn;  // played each time the widget is taken for a message
    int step = 0;
    bool isActive = false;
    engine::Ref<UIPopTip> popTip;
    engine::Ref<TweenAlpha> tweenAlpha;
    engine::Ref<TweenScale> tweenScale;
    engine::Ref<TweenPosition> tweenPosition;
    float stayTimer = 0;

    virtual const PopTipPayload& Value() const { return value; }
    virtual void Value(const PopTipPayload& v);
    virtual PopTipType Type() const { return type; }
    virtual void Type(PopTipType v);

    void Reset();
    void Step();
    void Out();

    static void Reflect(engine::TypeBuilder<UIPopTipItem>& t);

protected:
    void Awake() override;
    void Update() override;
    virtual void UpdateContent();

    PopTipPayload value;
    PopTipType type = PopTipType::None;

private:
    // The queue's poses; empty without a queue.
    const std::vector<UIPopTip::StepInfo>& Poses() const;
};

}  // namespace cuff
