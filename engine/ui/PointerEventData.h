// PointerEventData: what a UI element is told about one pointer event (the primary pointer, or an
// arrow-key move while the element is selected).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/io/Reflection.h"

namespace engine {

CUFF_ENUM(MoveDirection, Left, Up, Right, Down, None)

// The events an element's handlers are handed (PointerHandler's calls, but for drags).
enum class PointerEventKind : uint8_t { Enter, Exit, Down, Up, Click, Move };

struct PointerEventData {
    Vector2 position;       // screen pixels, bottom-left origin
    Vector2 delta;          // since the previous pointer sample
    Vector2 pressPosition;  // where the current press began
    bool held = false;
    // 1 for a first click; +1 for each further press on the same element within the double-click time.
    int clickCount = 0;
    float clickTime = 0;  // real seconds of the last press
    MoveDirection moveDir = MoveDirection::None;
    Ref<GameObject> pointerEnter;  // element under the pointer
    Ref<GameObject> pointerPress;  // element that took the current press
};

}  // namespace engine
