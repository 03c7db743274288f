// SceneMoveFast: speed lines streaking past the crowd while it flies.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/io/Reflection.h"

namespace cuff {

class SceneMoveFast : public engine::Component {
public:
    engine::Ref<engine::GameObject> linePre;  // one speed line
    float timer = 0;                          // since the last line

    static constexpr float kInterval = 0.03f;  // a line once the timer passes this
    static constexpr float kTravel = 100.0f;   // how far back a line streams
    static constexpr float kLifetime = 5.0f;   // seconds to stream that far

    static void Reflect(engine::TypeBuilder<SceneMoveFast>& t);

protected:
    void Update() override;
};

}  // namespace cuff
