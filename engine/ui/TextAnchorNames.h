// Names of the renderer's text anchors for data files (label alignment, layout child alignment).
#pragma once

#include "engine/io/Reflection.h"
#include "engine/render/RenderTypes.h"

namespace engine {

CUFF_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                LowerLeft, LowerCenter, LowerRight)

// Column (0 left, 1 centre, 2 right) and row (0 upper, 1 middle, 2 lower) of an anchor.
inline int AnchorColumn(TextAnchor a) { return int(a) % 3; }
inline int AnchorRow(TextAnchor a) { return int(a) / 3; }

}  // namespace engine
