// TweenTypes: registers the tween components (and their duration-provider type) for data files.
#pragma once

namespace cuff {

// Idempotent; call once at start-up, before loading any scene.
void RegisterTweenTypes();

}  // namespace cuff
