// UIHudItem: a floating number. It shows "+ " and its value, plays its sound and runs through its
// poses (fade, scale and drift together, step by step, each step waiting real time, so a paused
// game does not freeze it), then destroys its spawned object. The same object carries one
// TweenAlpha, one TweenScale and one TweenPosition (relative: offsets from where it was placed).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/io/Reflection.h"
#include "engine/tweening/Ease.h"

namespace engine {
class Text;
}

namespace cuff {

class AudioData;

class UIHudItem : public engine::Component {
public:
    struct StepInfo {
        float alpha = 1;
        float scale = 1;
        engine::Vector2 offset{0, 0};  // canvas units, handed to the position tween
        engine::Ease ease = engine::Ease::OutCubic;
        float time = 0.5f;  // seconds of the move from this pose to the next
        static void Reflect(engine::TypeBuilder<StepInfo>& t);
    };

    engine::Ref<engine::Text> text;
    engine::Ref<AudioData> audio;
    std::vector<StepInfo> stepInfos;
    int point = 0;
    // What the end of the animation destroys: the spawned copy (the item's own object when unset).
    engine::Ref<engine::GameObject> spawned;

    int Point() const { return point; }
    void Point(int v);
    void In();

    static void Reflect(engine::TypeBuilder<UIHudItem>& t);

private:
    engine::Routine PlayAnimation();
};

}  // namespace cuff
