// Crowd health: the bar over the crowd, its shield frame and the damage numbers.
#include "ui/UICrowdHealth.h"

#include "crowd/PlayersMove.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "tween/TweenAlpha.h"
#include "ui/UIDamageNumArea.h"
#include "ui/UIGame.h"
#include "ui/UIHealthBarArea.h"
#include "ui/UIHealthBarHUD.h"

using namespace engine;

namespace cuff {

// Polls the crowd and turns differences from the last stored hit points, shield and hit count into
// changes of the bar, its frame and the damage numbers. Update calls Attach until it succeeds,
// which needs both the crowd and the screen root's bar area. Once the crowd ends or is disabled,
// finished_ stops the polling.
bool UICrowdHealth::Attach() {
    PlayersMove* crowd = PlayersMove::instance.get();
    UIGame* ui = UIGame::instance.get();
    UIHealthBarArea* area = ui ? ui->areaHealthBar.get() : nullptr;
    if (!crowd || !area) return false;
    attached_ = true;
    bar_ = area->AddHealthBar(&crowd->transform(), offset);
    if (UIHealthBarHUD* b = bar_.get()) {
        if (Transform* s = b->transform().Find("Shield"))
            shield_ = s->gameObject()->GetComponent<TweenAlpha>();
        // The formula takes Hp() as an offset from maxHp: 3 and -1 give 2/3.
        b->Value(Mathf::Clamp01(float(maxHp + crowd->Hp()) / float(maxHp > 0 ? maxHp : 1)));
        b->IsShowed(true);
    }
    hp_ = crowd->Hp();
    hits_ = crowd->hits;
    // Zero rather than HuDun(), so that a shield already up differs in Update's comparison and
    // gets its frame.
    shieldPoints_ = 0;
    return true;
}

void UICrowdHealth::Update() {
    if (finished_ || (!attached_ && !Attach())) return;
    PlayersMove* crowd = PlayersMove::instance.get();
    UIHealthBarHUD* b = bar_.get();
    if (!crowd || !b) return;
    if (crowd->isEnd || !crowd->enabled()) {
        finished_ = true;
        b->IsShowed(false);
        return;
    }
    if (crowd->Hp() != hp_)
        b->Value(Mathf::Clamp01(float(maxHp + crowd->Hp()) / float(maxHp > 0 ? maxHp : 1)));
    if (crowd->HuDun() != shieldPoints_)
        if (TweenAlpha* s = shield_.get()) s->State(crowd->HuDun() > 0);
    // hp_ still holds the earlier figure here; hits counted in one frame share one critical flag.
    if (crowd->hits > hits_) {
        UIGame* ui = UIGame::instance.get();
        if (UIDamageNumArea* area = ui ? ui->areaDamageNum.get() : nullptr)
            for (int i = hits_; i < crowd->hits; ++i)
                area->Add(1, crowd->transform().position() + damageOffset, crowd->Hp() < hp_);
    }
    hp_ = crowd->Hp();
    shieldPoints_ = crowd->HuDun();
    hits_ = crowd->hits;
}

}  // namespace cuff
