// UIDamageNum: a damage value that pops out near a world point in a random direction and glides
// to a stop (its speed decays by drag per second, scaled frame time). It lives `lifetime` seconds,
// fading over the last `fadeTime` of them, then removes its object. Its random draws come from the
// cosmetic stream (Random::Cosmetic), so showing damage never changes how a seeded run plays.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace cuff {

class UIDamageNum : public engine::Component {
public:
    static constexpr engine::Color kCriticalColor{1.0f, 0.75f, 0.15f, 1.0f};

    engine::Ref<engine::Text> text;
    engine::Vector2 radius{20, 60};       // canvas units from the point at which it starts
    engine::Vector2 emitSpeed{300, 600};  // canvas units per second
    float drag = 4;                       // per second
    float lifetime = 1.2f;                // seconds until it is removed
    float fadeTime = 0.4f;                // the last seconds of its life, fading out

    engine::Vector2 uiPos{0, 0};
    engine::Vector2 curSpeedEmit{0, 0};

    // False (nothing shown) when worldPos is behind the camera or there is no screen root.
    bool Set(int damage, const engine::Vector3& worldPos, bool critical);

    static void Reflect(engine::TypeBuilder<UIDamageNum>& t);

protected:
    void Update() override;

private:
    engine::Ref<engine::RectTransform> rectTransform;
    float age_ = 0;
    float baseAlpha_ = 1;
};

}  // namespace cuff
