// The component types the screen's assets (UIGame and its pages) use, for tests that load them.
#pragma once

#include "audio/AudioGameTypes.h"
#include "crowd/CrowdTypes.h"
#include "engine/io/CoreTypes.h"
#include "engine/render/RenderEffectTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "track/TrackTypes.h"
#include "tween/TweenTypes.h"
#include "ui/GameUITypes.h"

namespace uitest {

inline void RegisterScreenTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterRenderEffectTypes();
    engine::RegisterUITypes();
    cuff::RegisterTweenTypes();
    cuff::RegisterAudioGameTypes();
    cuff::RegisterGameTypes();
    cuff::RegisterCrowdTypes();
    cuff::RegisterTrackTypes();
    cuff::RegisterGameUITypes();
}

}  // namespace uitest
