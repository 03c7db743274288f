// TweenMPB: animates one shader property of the mesh renderer on its object through the
// renderer's property block, so the shared material stays untouched: a float (the value's x) or a
// colour (x, y, z, w as r, g, b, a; `Vector` is written the same way, as a colour). Each write starts
// from the renderer's current overrides, so what other code or another TweenMPB set meanwhile stays.
// Without a renderer nothing is written, but transitions run and events are raised.
//
// Writing the current State again does nothing; every State write marks the start state as
// overtaken, before the guard; activeWhenIn activates the object at every start, in or out;
// durations may come from providers.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Vector4.h"
#include "engine/io/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyBlock.h"
#include "tween/ExternalTimeDelegate.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/ValueTween.h"

namespace cuff {

// Float (0): the x component into a float property. Color (1) and Vector (2): all four into a colour
// property.
CUFF_ENUM(TweenMPBValueType, Float, Color, Vector)

class TweenMPB : public ValueTween<TweenMPB, engine::Vector4> {
    using Body = ValueTween<TweenMPB, engine::Vector4>;

public:
    using ValueType = TweenMPBValueType;
    using ExternalTimeDelegate = cuff::ExternalTimeDelegate;

    ValueType valueType = ValueType::Float;
    std::string valueName;
    bool startState = false;
    bool activeWhenIn = false;
    bool destroyWhenOut = false;
    bool disactiveWhenOut = false;
    bool ignoreTimeScale = true;
    bool triggerOutWhenInComplete = false;
    ExternalTimeDelegate externalTimeIn;
    ExternalTimeDelegate externalTimeOut;

    float TimeIn() const { return timeIn; }
    void TimeIn(float v) { timeIn = v; }
    float TimeOut() const { return timeOut; }
    void TimeOut(float v) { timeOut = v; }

    static constexpr TweenOptions kOptions{.startState = true,
                                           .ignoreStartState = true,
                                           .activeWhenIn = true,
                                           .disactiveWhenOut = true,
                                           .destroyWhenOut = true,
                                           .triggerOutWhenInComplete = true,
                                           .ignoreTimeScale = true,
                                           .externalTime = true};
    static constexpr TweenRules kRules{
        .writeSetsIgnoreStartState = true,
        .guard = true,
        .activation = TweenRules::Activation::Always,
        .inactiveSkip = TweenRules::InactiveSkip::Never,
    };

    static void Reflect(engine::TypeBuilder<TweenMPB>& t);

protected:
    void Awake() override;

private:
    friend Body;
    void Write(const engine::Vector4& v);

    bool ignoreStartState = false;
    engine::Ref<engine::MeshRenderer> renderer;  // found at creation
    engine::PropertyBlock mpb;                   // working copy of the renderer's overrides
};

}  // namespace cuff
