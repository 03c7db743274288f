// FXCharacter: holds a reference to a character's animator for effects built around it.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/render/Animator.h"

namespace cuff {

class FXCharacter : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    static void Reflect(engine::TypeBuilder<FXCharacter>& t) { t.Field(CUFF_MEMBER(FXCharacter, animator)); }
};

}  // namespace cuff
