// Crowd tips: the start hint, vehicle changes and a broken shield as pop tips.
#include "ui/UICrowdTips.h"

#include "crowd/PlayersMove.h"
#include "engine/render/Input.h"
#include "ui/UIGame.h"
#include "ui/UIPopTip.h"
#include "util/TextUtils.h"

using namespace engine;

namespace cuff {

// Start puts the hold hint on the general queue and Update fades it out at the first press, while
// crowd events go to the notification queue. Update compares the crowd's counters with those it
// stored the time before, and KindTerm gives the term for a new vehicle.
std::string UICrowdTips::KindTerm(PlayerMoveKind kind) {
    switch (kind) {
        case PlayerMoveKind::Normal:
            return "Kind/Normal";
        case PlayerMoveKind::Motor:
            return "Kind/Motor";
        case PlayerMoveKind::Car:
            return "Kind/Car";
        case PlayerMoveKind::Air:
            return "Kind/Air";
        case PlayerMoveKind::Rocket:
            return "Kind/Rocket";
    }
    return "Kind/Normal";
}

void UICrowdTips::Start() {
    UIGame* ui = UIGame::instance.get();
    if (UIPopTip* general = ui ? ui->popTipGeneral.get() : nullptr)
        general->AddPureText(TextUtils::Loc(holdTerm));
}

void UICrowdTips::Update() {
    UIGame* ui = UIGame::instance.get();
    if (!ui) return;
    if (!held_ && Input::pointerHeld()) {
        held_ = true;
        if (UIPopTip* general = ui->popTipGeneral.get()) general->FadeOutAll();
    }
    PlayersMove* crowd = PlayersMove::instance.get();
    if (!crowd) return;
    // The first pass with a crowd only records its figures; otherwise changes made before watching
    // began would be announced as new.
    if (!watching_) {
        watching_ = true;
        kindChanges_ = crowd->kindChanges;
        shield_ = crowd->HuDun();
        hits_ = crowd->hits;
        return;
    }
    UIPopTip* tips = ui->popTipNotification.get();
    const bool over = crowd->isEnd || !crowd->enabled();
    if (tips && !over) {
        // A new hit is required too, so a shield that reaches 0 without one gives no message.
        if (crowd->hits > hits_ && shield_ > 0 && crowd->HuDun() == 0)
            tips->AddPureText(TextUtils::Loc(shieldBrokenTerm));
        if (crowd->kindChanges != kindChanges_) tips->AddPureText(TextUtils::Loc(KindTerm(crowd->Kind())));
    }
    // Stored even when no tip could be added, so a missed change is not announced late.
    kindChanges_ = crowd->kindChanges;
    shield_ = crowd->HuDun();
    hits_ = crowd->hits;
}

}  // namespace cuff
