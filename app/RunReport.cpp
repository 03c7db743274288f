// Reads the level's singletons into the report.
#include "app/RunReport.h"

#include "audio/AudioManager.h"
#include "crowd/PlayersMove.h"
#include "engine/core/World.h"
#include "enemies/EnemyMove.h"
#include "game/GameManager.h"
#include "track/ArrestAndRopeCon.h"
#include "track/ItemCollector.h"
#include "ui/UIGame.h"
#include "ui/UIPage.h"

namespace cuff {

bool RunSucceeded() {
    ArrestAndRopeCon* finale = ArrestAndRopeCon::instance.get();
    return finale && finale->successAskedIn;
}

bool RunCanSucceed() { return ArrestAndRopeCon::instance.get() != nullptr; }

bool SuccessPageOpen() {
    UIGame* ui = UIGame::instance.get();
    UIPage* page = ui ? ui->pageSucceeded.get() : nullptr;
    // Without a screen root the request itself is the end of the run.
    return page ? RunSucceeded() && page->State() : RunSucceeded();
}

void FillGameReport(Report& r) {
    r.Set("result", std::string(RunSucceeded() ? "succeeded" : "running"));
    GameManager* gm = GameManager::instance.get();
    r.Set("fill", gm ? static_cast<double>(gm->FillAmount()) : 0.0);
    PlayersMove* pm = PlayersMove::instance.get();
    if (!pm) return;
    r.Set("kind_changes", static_cast<long long>(pm->kindChanges));
    r.Set("final_kind", engine::EnumName(pm->Kind()));
    r.Set("hp", static_cast<long long>(pm->Hp()));
    r.Set("shield", static_cast<long long>(pm->HuDun()));
    long long alive = 0, lost = 0;
    for (const auto& m : pm->currentPlayerNum) (m ? alive : lost) += 1;
    r.Set("members_alive", alive);
    r.Set("members_lost", lost);
    // Effect copies ("fx_*" at the scene root) still in the scene: each removes itself when done.
    long long fx = 0;
    for (engine::GameObject* go : pm->world().RootObjects())
        if (go->name().rfind("fx_", 0) == 0 && !go->isDestroying()) ++fx;
    r.Set("fx_alive", fx);
    r.Set("hits", static_cast<long long>(pm->hits));
    // Every runner of the level: caught (handed to the finale) or not; of those not caught, the
    // ones that really ran past the end marker have escaped.
    long long total = 0, caught = 0, escaped = 0;
    for (EnemyMove* e : pm->world().FindObjectsOfType<EnemyMove>(true)) {
        ++total;
        if (e->isEnd) ++caught;
        else if (e->escaped) ++escaped;
    }
    r.Set("enemies_total", total);
    r.Set("caught", caught);
    r.Set("uncaught", total - caught);
    r.Set("escaped", escaped);
    if (ItemCollector* pickups = pm->GetComponent<ItemCollector>()) {
        r.Set("pickups", static_cast<long long>(pickups->itemsCollected));
        r.Set("money", static_cast<long long>(pickups->moneyCollected));
    }
    if (AudioManager* audio = AudioManager::instance.get()) {
        std::map<std::string, long long> sounds;
        for (const auto& [name, count] : audio->plays) {
            size_t slash = name.find_last_of('/');
            sounds[slash == std::string::npos ? name : name.substr(slash + 1)] += count;
        }
        r.Set("sounds", sounds);
    }
    if (ArrestAndRopeCon* finale = ArrestAndRopeCon::instance.get())
    {
        r.Set("caged", static_cast<long long>(finale->caged));
        r.Set("released", static_cast<long long>(finale->released));
    }
}

}  // namespace cuff
