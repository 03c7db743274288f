// GameUITypes: the ui folder's one registration function.
#pragma once

namespace cuff {
// Idempotent.
void RegisterGameUITypes();
}  // namespace cuff
