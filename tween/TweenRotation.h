// TweenRotation: turns its object's local rotation between two sets of Euler angles (degrees), per
// axis, to the angles themselves or (relative) by them from the angles it had when first needed.
//
// Writing the current State again does nothing; it never activates its object and runs on
// inactive ones; completion raises the event only and leaves `state` alone. Its durations can come
// from providers bound in data (externalTimeIn / externalTimeOut), asked when a transition starts.
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "tween/ExternalTimeDelegate.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/Tweenable.h"
#include "tween/ValueTween.h"

namespace cuff {

class TweenRotation : public ValueTween<TweenRotation, engine::Vector3, Tweenable> {
public:
    using ExternalTimeDelegate = cuff::ExternalTimeDelegate;

    bool startState = true;
    bool x = true;
    bool y = true;
    bool z = true;
    bool relative = false;
    bool ignoreTimeScale = true;
    ExternalTimeDelegate externalTimeIn;
    ExternalTimeDelegate externalTimeOut;

    static constexpr TweenOptions kOptions{.startState = true, .ignoreTimeScale = true, .externalTime = true};
    static constexpr TweenRules kRules{
        .guard = true,
        .activation = TweenRules::Activation::Never,
        .inactiveSkip = TweenRules::InactiveSkip::Never,
        .completionSetsState = false,
    };

    static void Reflect(engine::TypeBuilder<TweenRotation>& t);

private:
    friend class ValueTween<TweenRotation, engine::Vector3, Tweenable>;
    void Write(const engine::Vector3& v);

    engine::Vector3 origin{};
    bool originSet = false;
    // The angles and rotation this member last wrote. While the rotation is still that one, the
    // cleared axes keep these angles rather than a fresh decomposition: reading Euler angles back
    // folds x beyond +-90 into (180 - x, y + 180, z + 180), and rebuilding from the folded triple
    // with one axis replaced would flip the object.
    engine::Vector3 lastAngles{};
    engine::Quaternion lastWritten{};
    bool wrote = false;
};

}  // namespace cuff
