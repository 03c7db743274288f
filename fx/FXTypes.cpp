// FXTypes: the effect components' reflection entries.
#include "fx/FXTypes.h"

#include "engine/io/Reflection.h"
#include "fx/FXAlphaCurve.h"
#include "fx/FXCharacter.h"
#include "fx/FXExplosion.h"
#include "fx/FXIntensityCurve.h"
#include "fx/FXLineRendererCircle.h"
#include "fx/FXMoveTo.h"
#include "fx/FXRagdoll.h"
#include "fx/FXRotationCurve.h"
#include "fx/FXScaleCurve.h"
#include "fx/FXUtils.h"

namespace cuff {

// Ties each effect component to the name that data files use for it, so changing a string here
// cuts off the data that uses the old one.
void RegisterFXTypes() {
    using engine::RegisterType;
    // The four curve effects below name FXCurve as their base, since their own Reflect functions
    // leave out its curve, duration and loop fields.
    RegisterType<FXCurve>("FXCurve");
    RegisterType<FXAlphaCurve, FXCurve>("FXAlphaCurve");
    RegisterType<FXIntensityCurve, FXCurve>("FXIntensityCurve");
    RegisterType<FXRotationCurve, FXCurve>("FXRotationCurve");
    RegisterType<FXScaleCurve, FXCurve>("FXScaleCurve");
    RegisterType<FXRagdoll>("FXRagdoll");
    RegisterType<FXExplosion>("FXExplosion");
    RegisterType<FXCharacter>("FXCharacter");
    RegisterType<FXLineRendererCircle>("FXLineRendererCircle");
    RegisterType<FXUtils>("FXUtils");
    RegisterType<FXMoveTo>("FXMoveTo");
}

}  // namespace cuff
