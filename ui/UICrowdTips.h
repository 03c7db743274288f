// UICrowdTips: the game's pop tips. A general tip at the start ("Hold to run") that leaves after
// the first hold; a notification on every vehicle change ("MOTORBIKE!", ..., "ON FOOT") and when
// an explosive breaks the shield. Texts are localisation terms (TextUtils::Loc). Nothing is said
// once the finale has the crowd.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "game/PlayerMoveKind.h"

namespace cuff {

class UICrowdTips : public engine::Component {
public:
    std::string holdTerm = "Tip/Hold";
    std::string shieldBrokenTerm = "Tip/ShieldBroken";

    // The term of a vehicle kind's notification ("Kind/Motor", ...).
    static std::string KindTerm(PlayerMoveKind kind);

    static void Reflect(engine::TypeBuilder<UICrowdTips>& t) {
        t.Field(CUFF_MEMBER(UICrowdTips, holdTerm)).Field(CUFF_MEMBER(UICrowdTips, shieldBrokenTerm));
    }

protected:
    void Start() override;
    void Update() override;

private:
    bool held_ = false;
    bool watching_ = false;
    int kindChanges_ = 0, shield_ = 0, hits_ = 0;
};

}  // namespace cuff
