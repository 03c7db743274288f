// TweenTypes: the tween folder's one registration function.
#include "tween/TweenTypes.h"

#include "engine/io/Reflection.h"
#include "tween/TweenActive.h"
#include "tween/TweenPosition.h"
#include "tween/TweenRotation.h"
#include "tween/TweenScale.h"
#include "tween/Tweenable.h"

namespace cuff {

void RegisterTweenTypes() {
    engine::RegisterType<Tweenable>("Tweenable");
    engine::RegisterType<TweenActive, Tweenable>("TweenActive");
    engine::RegisterType<TweenRotation, Tweenable>("TweenRotation");
    engine::RegisterType<TweenScale, Tweenable>("TweenScale");
    engine::RegisterType<TweenPosition>("TweenPosition");
}

}  // namespace cuff
