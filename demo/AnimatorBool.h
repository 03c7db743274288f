// AnimatorBool: sets one bool parameter of an animator from scene events (an animator's own
// setters take two arguments, which a bound call cannot give).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/render/Animator.h"

namespace cuff {

class AnimatorBool : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::string parameter;

    void On() { Set(true); }
    void Off() { Set(false); }

    static void Reflect(engine::TypeBuilder<AnimatorBool>& t) {
        t.Field(CUFF_MEMBER(AnimatorBool, animator))
            .Field(CUFF_MEMBER(AnimatorBool, parameter))
            .Method(CUFF_MEMBER(AnimatorBool, On))
            .Method(CUFF_MEMBER(AnimatorBool, Off));
    }

private:
    void Set(bool v) {
        if (engine::Animator* a = animator.get()) a->SetBool(parameter, v);
    }
};

}  // namespace cuff
