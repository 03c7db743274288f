// RectOffset: inner padding of a layout area, in canvas units.
#pragma once

#include "engine/io/Reflection.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    static void Reflect(TypeBuilder<RectOffset>& t) {
        t.Field(CUFF_MEMBER(RectOffset, left))
            .Field(CUFF_MEMBER(RectOffset, right))
            .Field(CUFF_MEMBER(RectOffset, top))
            .Field(CUFF_MEMBER(RectOffset, bottom));
    }
};

}  // namespace engine
