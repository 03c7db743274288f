// SocialSdk: deferred initialisation and visibility forwarding.
#include "engine/services/SocialSdk.h"

#include "engine/core/Log.h"

namespace engine {

void SocialSdk::Initialize(InitCallback onInitialized, VisibilityCallback onVisibility) {
    onVisibility_ = std::move(onVisibility);
    pending_.push_back(std::move(onInitialized));
}

void SocialSdk::ActivateApp() {
    if (!initialized_) {
        Log::Warning("social SDK: ActivateApp called before initialisation completed; ignored");
        return;
    }
    ++activations_;
}

void SocialSdk::Update() {
    if (pending_.empty()) return;
    // Taken out first: a completion may call Initialize again, which queues for the next Update.
    std::vector<InitCallback> done;
    done.swap(pending_);
    const bool ok = !failInitialization_;
    initialized_ = initialized_ || ok;
    for (auto& callback : done) {
        if (callback) callback(ok);
    }
}

void SocialSdk::NotifyVisibility(bool shown) {
    // Copied: the callback may re-initialise and replace itself.
    if (VisibilityCallback callback = onVisibility_) callback(shown);
}

SocialSdk& SocialSdk::Instance() {
    static SocialSdk sdk;
    return sdk;
}

void SocialSdk::Reset() {
    pending_.clear();
    onVisibility_ = nullptr;
    initialized_ = false;
    failInitialization_ = false;
    activations_ = 0;
}

}  // namespace engine
