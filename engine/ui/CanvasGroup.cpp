// CanvasGroup: the walks up the hierarchy that combine nested groups.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine {
namespace {
// Calls fn on every enabled group from go upwards, stopping after one that ignores its parents.
template <class Fn>
void ForEachGroup(const GameObject& go, Fn fn) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            fn(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1;
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
