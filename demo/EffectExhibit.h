// EffectExhibit: one stand of the effects gallery. It plays a copy of its effect template above the
// stand, again whenever the stand (its collider or a child's) is clicked, and on its own every
// replayEvery seconds when that is above zero. A replay removes the copy before it, so a long
// effect starts over rather than piling up. The label (a WorldText on the object or a child) names
// the effect.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace cuff {

class EffectExhibit : public engine::Component {
public:
    engine::Ref<engine::GameObject> effect;
    std::string label;
    engine::Vector3 offset{0, 1, 0};    // where the copy plays, from the stand
    engine::Vector3 rotation{0, 0, 0};  // Euler degrees of the copy, as the game plays it
    float replayEvery = 0;
    float firstPlayAt = 0.2f;  // seconds after the start

    engine::GameObject* current() const { return current_.get(); }
    int plays() const { return plays_; }
    void Replay();

    static void Reflect(engine::TypeBuilder<EffectExhibit>& t) {
        t.Field(CUFF_MEMBER(EffectExhibit, effect))
            .Field(CUFF_MEMBER(EffectExhibit, label))
            .Field(CUFF_MEMBER(EffectExhibit, offset))
            .Field(CUFF_MEMBER(EffectExhibit, rotation))
            .Field(CUFF_MEMBER(EffectExhibit, replayEvery))
            .Field(CUFF_MEMBER(EffectExhibit, firstPlayAt))
            .Method(CUFF_MEMBER(EffectExhibit, Replay));
    }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> current_;
    float nextPlay_ = 0;
    float clock_ = 0;
    int plays_ = 0;
};

}  // namespace cuff
