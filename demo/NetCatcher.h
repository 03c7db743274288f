// NetCatcher: drops balls onto the RopeNet on its object and makes them rest in it. Every interval
// a copy of `ball` (a body with a SphereCollider) falls from above the net at a random spot; each
// physics step a ball that sinks into the net pushes its knots aside and is pushed back, losing the
// speed that took it in. The oldest ball goes once more than maxBalls are out.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class NetCatcher : public engine::Component {
public:
    engine::Ref<engine::GameObject> ball;
    float interval = 1.5f;
    float dropHeight = 4;
    float spread = 0.8f;  // metres around the net's centre the balls fall from
    int maxBalls = 6;
    float give = 0.5f;    // share of each overlap taken up by the net (the rest moves the ball)
    float bounce = 0.1f;  // share of the speed into the net given back

    const std::vector<engine::Ref<engine::GameObject>>& balls() const { return balls_; }
    // Drops one ball now.
    void Drop();
    // Balls resting in the net now: within its span, not below its lowest sag, nearly still.
    int Held() const;

    static void Reflect(engine::TypeBuilder<NetCatcher>& t) {
        t.Field(CUFF_MEMBER(NetCatcher, ball))
            .Field(CUFF_MEMBER(NetCatcher, interval))
            .Field(CUFF_MEMBER(NetCatcher, dropHeight))
            .Field(CUFF_MEMBER(NetCatcher, spread))
            .Field(CUFF_MEMBER(NetCatcher, maxBalls))
            .Field(CUFF_MEMBER(NetCatcher, give))
            .Field(CUFF_MEMBER(NetCatcher, bounce))
            .Method(CUFF_MEMBER(NetCatcher, Drop));
    }

protected:
    void FixedUpdate() override;

private:
    std::vector<engine::Ref<engine::GameObject>> balls_;
    float timer_ = 0;
};

}  // namespace cuff
