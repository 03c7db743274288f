// Crane: a gantry crane that shifts crates from one side to the other and back, for ever. Its
// trolley runs along the boom (local x of the trolley's parent); the hook is a body hanging from the
// trolley on a rope of changing length, so it swings when the trolley starts and stops. The hook
// is lowered onto the nearest crate of the side being emptied, grabs it, lifts it, carries it over
// and lowers it until it is just above what lies below, then lets go; an empty side swaps sides.
// The hook is let down only once it hangs still under the trolley.
// Crates are the children of `crates` that carry a Rigidbody. The trolley's Rope shows the cable.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"
#include "engine/physics/Rigidbody.h"

namespace cuff {

class Crane : public engine::Component {
public:
    enum class Phase { Travel, Lower, Raise };

    engine::Ref<engine::Transform> trolley;
    engine::Ref<engine::Rigidbody> hook;
    engine::Ref<engine::Transform> crates;
    float sideA = -2;  // trolley local x over each side
    float sideB = 2;
    float sideReach = 1.6f;  // crates within this of a side's x (along the boom) belong to it
    float trolleySpeed = 1.6f;
    float cableSpeed = 1.8f;
    float cableMin = 1.0f;
    float cableMax = 6.0f;
    float grabRadius = 0.6f;  // horizontal reach of the hook over a crate
    float hangBelow = 0.55f;  // crate centre below the hook while carried

    Phase phase() const { return phase_; }
    engine::Rigidbody* carried() const { return carried_.get(); }
    float cable() const { return cable_; }
    int delivered() const { return delivered_; }  // crates set down so far

    static void Reflect(engine::TypeBuilder<Crane>& t) {
        t.Field(CUFF_MEMBER(Crane, trolley))
            .Field(CUFF_MEMBER(Crane, hook))
            .Field(CUFF_MEMBER(Crane, crates))
            .Field(CUFF_MEMBER(Crane, sideA))
            .Field(CUFF_MEMBER(Crane, sideB))
            .Field(CUFF_MEMBER(Crane, sideReach))
            .Field(CUFF_MEMBER(Crane, trolleySpeed))
            .Field(CUFF_MEMBER(Crane, cableSpeed))
            .Field(CUFF_MEMBER(Crane, cableMin))
            .Field(CUFF_MEMBER(Crane, cableMax))
            .Field(CUFF_MEMBER(Crane, grabRadius))
            .Field(CUFF_MEMBER(Crane, hangBelow));
    }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Rigidbody* CrateNear(float localX) const;
    float LocalX(const engine::Vector3& world) const;
    bool ClearBelowCarried() const;
    void ChooseNext();

    Phase phase_ = Phase::Raise;
    float cable_ = 1;
    float travelTo_ = 0;
    float settling_ = 0;
    int side_ = 0;  // the side being emptied
    engine::Ref<engine::Rigidbody> target_, carried_;
    int delivered_ = 0;
};

}  // namespace cuff
