// Registers the UI component types for data files (scenes and templates).
#pragma once

namespace engine {
// Idempotent; call at start-up (and at the start of tests that load UI data).
void RegisterUITypes();
}  // namespace engine
