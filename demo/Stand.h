// Stand: what the gallery stands share — a click on the stand (a collider of its object or of one
// below it, through the main camera) and the label drawn beside it.
#pragma once

#include <string>

namespace engine {
class Transform;
}

namespace cuff {

// True when the pointer went down this frame on the stand.
bool PointerDownOn(const engine::Transform& stand);
// Writes `label` into the WorldText on the stand's object or, failing that, on a child of it.
// An empty label leaves the text as authored.
void LabelStand(engine::Transform& stand, const std::string& label);

}  // namespace cuff
