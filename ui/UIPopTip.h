// UIPopTip: a queue of short messages that pop up, are pushed along a list of poses by the
// messages that follow, and fade away. Messages may be added at any rate; they are shown one at a
// time, at least addTime seconds apart (scaled frame time). Each shown message steps every visible
// one to its next pose; the oldest leaves on reaching the last pose, and one that rests longer
// than its pose's stay time fades out by itself. Message widgets (UIPopTipItem, children of this
// queue) are pooled: spawned only when the pool is empty, destroyed only by Clear.
//
// At least two poses are needed (pose 0 where a message starts, the last the leaving pose); with
// fewer the queue logs once and drops its messages.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/io/Reflection.h"
#include "ui/PopTipPayload.h"

namespace cuff {

CUFF_ENUM(PopTipType, None, PureText, Level)

class UIPopTipItem;

class UIPopTip : public engine::Component {
public:
    struct StepInfo {
        float alpha = 1;
        float scale = 1;
        engine::Vector2 offset{0, 0};  // canvas units, handed to the widget's position tween
        float stayTime = 1;            // seconds a message may rest at this pose
        static void Reflect(engine::TypeBuilder<StepInfo>& t);
    };
    struct Info {
        PopTipType type = PopTipType::None;
        PopTipPayload value;
    };

    float addTime = 0;
    float timeStep = 0;
    std::vector<StepInfo> stepInfos;
    engine::Ref<engine::GameObject> popTipItemPrefab;

    float addTimer = 0;
    std::deque<Info> infos;
    std::deque<engine::Ref<UIPopTipItem>> activeItems;  // oldest first
    std::deque<engine::Ref<UIPopTipItem>> idleItems;

    void Add(PopTipType type, PopTipPayload value);
    void AddPureText(const std::string& text);
    // Destroys every shown message's widget and drops the pending ones; the pool and timer stay.
    void Clear();
    // Every shown message fades out now (as when its stay runs out) and pending ones are dropped.
    void FadeOutAll();
    void MoveAll();
    // A widget whose stay ran out leaves the shown queue (from wherever it is) for the pool.
    void Release(UIPopTipItem& item);

    static void Reflect(engine::TypeBuilder<UIPopTip>& t);

protected:
    void Update() override;

private:
    UIPopTipItem* TakeWidget();
    bool warnedPoses_ = false;
};

}  // namespace cuff
