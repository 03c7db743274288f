// TrackTypes: the track folder's one registration function.
#pragma once

namespace cuff {
// Idempotent.
void RegisterTrackTypes();
}  // namespace cuff
