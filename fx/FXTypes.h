// FXTypes: registers the effect components for data files.
#pragma once

namespace cuff {

// Idempotent; call once at start-up, before loading any scene.
void RegisterFXTypes();

}  // namespace cuff
