// HapticManager: the long-lived haptic service over the haptics package stand-in.
#include "audio/HapticManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/services/Haptics.h"

using namespace engine;

namespace cuff {

// Creates one shared component from a template on first request, keeps it in this reference, and
// passes pattern numbers from it to the haptics package.
Ref<HapticManager> HapticManager::instance;

HapticManager* HapticManager::Instance() {
    if (HapticManager* h = instance.get()) return h;
    GameObject* tpl = Resources::RequireTemplate(kTemplateName);
    if (!tpl) return nullptr;
    GameObject* go = engine::Instantiate(tpl);
    HapticManager* h = go ? go->GetComponent<HapticManager>() : nullptr;
    if (!h) {
        Log::Error(std::string(kTemplateName) + ": the template has no HapticManager");
        // Without this a failed attempt would leave a useless copy in the world; instance stays
        // unset, so the next call tries the template again.
        if (go) World::Current().Destroy(go);
        return nullptr;
    }
    instance = h;
    // The static reference outlives a scene, so the object it points to has to as well.
    World::Current().DontDestroyOnLoad(go);
    return h;
}

void HapticManager::Trigger(HapticKind type) {
    if (!enabled()) return;
    Haptics& package = Haptics::Instance();
    package.SetVibrationFallback(false);
    package.SetGamepadRumble(false);
    package.Play(static_cast<int>(type));
}

}  // namespace cuff
