// UISuccessPanel: stars, totals and the confetti.
#include "ui/UISuccessPanel.h"

#include "crowd/PlayersMove.h"
#include "enemies/EnemyMove.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/ui/ShapeIcon.h"
#include "engine/ui/Text.h"
#include "game/DataManager.h"
#include "track/ArrestAndRopeCon.h"
#include "track/ItemCollector.h"
#include "tween/TweenScale.h"
#include "util/TextUtils.h"

using namespace engine;

namespace cuff {

namespace {
void SetFormatted(Text* label, const std::string& format, const std::string& value) {
    if (!label) return;
    std::string out = format;
    // The search resumes behind the inserted text, so a value that itself contained the
    // placeholder would not be expanded again without end. For "of {0}" and "12", the match at 3
    // gives "of 12" and the next search starts at 5.
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    label->text = out;
}
}  // namespace

int UISuccessPanel::Stars(int caged, int total) {
    // Without this test, 0 of 0 would pass the first comparison below (0 >= 0) and earn three
    // stars.
    if (total <= 0 || caged <= 0) return 1;
    // In whole numbers: caged / total >= 3/4, >= 2/5.
    long long c = caged, t = total;
    // Multiplying across avoids rounding, and long long keeps the products from overflowing. With
    // 20 runners, 15 caged gives 60 >= 60 and three stars, 8 gives 40 >= 40 and two, 7 gives 35
    // against 40 and one.
    return c * 4 >= t * 3 ? 3 : c * 5 >= t * 2 ? 2 : 1;
}

void UISuccessPanel::Refresh() {
    ArrestAndRopeCon* finale = ArrestAndRopeCon::instance.get();
    PlayersMove* pm = PlayersMove::instance.get();
    int caged = finale ? finale->caged : 0;
    // Every runner of the level, caught or not (the crowd's list lets go of the ones it caught).
    int total = 0;
    // The runners are searched for in the crowd's world. Without a crowd the total stays 0, and
    // Stars then gives one star.
    if (pm)
        for (EnemyMove* e : pm->world().FindObjectsOfType<EnemyMove>(true)) total += e ? 1 : 0;
    int earned = Stars(caged, total);
    for (size_t i = 0; i < stars.size(); ++i) {
        ShapeIcon* star = stars[i].get();
        if (!star) continue;
        // Stars are earned from the front of the list: with two earned, indices 0 and 1 get the
        // bright colour. Empty slots are skipped but still count as positions.
        star->color = int(i) < earned ? starEarned : starMissed;
        // Earned stars pop in one after the other; the others just stand there, dark.
        if (auto* pop = star->GetComponent<TweenScale>()) {
            if (int(i) < earned)
                pop->ForceIn();
            else
                pop->ForceSetState(true);
        }
    }
    SetFormatted(totalLabel.get(), totalFormat, std::to_string(total));
    // The collector is looked for on the crowd's own object. If either is absent, the label shows
    // 0 coins.
    ItemCollector* pickups = pm ? pm->GetComponent<ItemCollector>() : nullptr;
    SetFormatted(coinsLabel.get(), coinsFormat, TextUtils::Comma(pickups ? pickups->moneyCollected : 0));
    PlayerData* record = DataManager::SavedPlayerData();
    SetFormatted(moneyLabel.get(), moneyFormat, TextUtils::Comma(record ? record->money : 0));

    // The burst in front of whatever camera shows the closing shot, thrown up over the panel.
    Camera* cam = Camera::main();
    if (GameObject* tpl = confetti.get(); tpl && cam) {
        const Transform& view = cam->transform();
        // Six units ahead of the camera and half a unit above its line of sight, turned the way
        // the camera faces.
        Vector3 at = view.position() + view.forward() * 6.0f + view.up() * 0.5f;
        GameObject* burst = Instantiate(tpl, at, view.rotation());
        // Only the copy is destroyed, after the delay, so the template can be used again. Each
        // call of Refresh spawns another burst, so call it once per showing of the page.
        world().Destroy(burst, confettiSeconds);
    }
}

void UISuccessPanel::Reflect(TypeBuilder<UISuccessPanel>& t) {
    t.Field(CUFF_MEMBER(UISuccessPanel, stars))
        .Field(CUFF_MEMBER(UISuccessPanel, starEarned))
        .Field(CUFF_MEMBER(UISuccessPanel, starMissed))
        .Field(CUFF_MEMBER(UISuccessPanel, totalLabel))
        .Field(CUFF_MEMBER(UISuccessPanel, totalFormat))
        .Field(CUFF_MEMBER(UISuccessPanel, coinsLabel))
        .Field(CUFF_MEMBER(UISuccessPanel, coinsFormat))
        .Field(CUFF_MEMBER(UISuccessPanel, moneyLabel))
        .Field(CUFF_MEMBER(UISuccessPanel, moneyFormat))
        .Field(CUFF_MEMBER(UISuccessPanel, confetti))
        .Field(CUFF_MEMBER(UISuccessPanel, confettiSeconds))
        .Method(CUFF_MEMBER(UISuccessPanel, Refresh));
}

}  // namespace cuff
