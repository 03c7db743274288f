// UICrowdHealth: the crowd's hit points and shield on screen. At start it hangs a health bar over
// the crowd (from the screen root's health-bar area); the bar shows the hit points left of maxHp
// (the crowd starts whole and only loses them), a blue frame while a shield is up, and every
// explosive hit pops a damage number over the crowd (orange when it cost a hit point, plain when
// the shield took it). The bar leaves when the finale takes the crowd over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace cuff {

class TweenAlpha;
class UIHealthBarHUD;

class UICrowdHealth : public engine::Component {
public:
    engine::Vector3 offset{0, 2.6f, 0};        // the bar above the crowd's root, world units
    engine::Vector3 damageOffset{0, 3.4f, 0};  // where damage numbers start
    int maxHp = 3;

    UIHealthBarHUD* bar() const { return bar_.get(); }

    static void Reflect(engine::TypeBuilder<UICrowdHealth>& t) {
        t.Field(CUFF_MEMBER(UICrowdHealth, offset))
            .Field(CUFF_MEMBER(UICrowdHealth, damageOffset))
            .Field(CUFF_MEMBER(UICrowdHealth, maxHp));
    }

protected:
    void Update() override;

private:
    bool Attach();
    engine::Ref<UIHealthBarHUD> bar_;
    engine::Ref<TweenAlpha> shield_;
    bool attached_ = false;
    bool finished_ = false;
    int hp_ = 0, shieldPoints_ = 0, hits_ = 0;
};

}  // namespace cuff
