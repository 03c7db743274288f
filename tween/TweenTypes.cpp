// TweenTypes: the tween folder's one registration function.
#include "tween/TweenTypes.h"

#include "engine/io/Reflection.h"
#include "tween/TweenActive.h"
#include "tween/TweenAlpha.h"
#include "tween/TweenAudioPitch.h"
#include "tween/TweenAudioVolume.h"
#include "tween/TweenColor.h"
#include "tween/TweenIntensity.h"
#include "tween/TweenMPB.h"
#include "tween/TweenMaterial.h"
#include "tween/TweenOutlineWidth.h"
#include "tween/TweenPPVWeight.h"
#include "tween/TweenParticleEmission.h"
#include "tween/TweenPosition.h"
#include "tween/TweenRotation.h"
#include "tween/TweenScale.h"
#include "tween/TweenSize.h"
#include "tween/Tweenable.h"

namespace cuff {

// Enters the tween components into the type registry under the names data files use, each string
// matching its class name. Types are registered either with Tweenable as their base or on their
// own. RegisterGameUITypes calls this twice in a single pass, so it has to stay harmless to
// repeat.
void RegisterTweenTypes() {
    // Tweenable has pure virtual operations, so no component is ever exactly this type; the entry
    // is the base that the next five lines name.
    engine::RegisterType<Tweenable>("Tweenable");
    engine::RegisterType<TweenActive, Tweenable>("TweenActive");
    engine::RegisterType<TweenAlpha, Tweenable>("TweenAlpha");
    engine::RegisterType<TweenColor, Tweenable>("TweenColor");
    engine::RegisterType<TweenRotation, Tweenable>("TweenRotation");
    engine::RegisterType<TweenScale, Tweenable>("TweenScale");
    // From here on no base is named. ValueTween defaults to engine::Component, so a tween can
    // offer In and Out without being a Tweenable.
    engine::RegisterType<TweenPosition>("TweenPosition");
    engine::RegisterType<TweenSize>("TweenSize");
    engine::RegisterType<TweenIntensity>("TweenIntensity");
    engine::RegisterType<TweenAudioPitch>("TweenAudioPitch");
    engine::RegisterType<TweenAudioVolume>("TweenAudioVolume");
    engine::RegisterType<TweenPPVWeight>("TweenPPVWeight");
    engine::RegisterType<TweenParticleEmission>("TweenParticleEmission");
    engine::RegisterType<TweenOutlineWidth>("TweenOutlineWidth");
    engine::RegisterType<TweenMPB>("TweenMPB");
    engine::RegisterType<TweenMaterial>("TweenMaterial");
}

}  // namespace cuff
