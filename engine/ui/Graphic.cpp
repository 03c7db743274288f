// Graphic: shared parts of drawable UI elements.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

}  // namespace engine
