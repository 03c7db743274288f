// SocialSdk: the stand-in for the outside social/login package. It keeps the real package's
// shape: initialisation completes asynchronously (on the frame loop's next Update, never inside
// Initialize), the app reports each activation, and the package tells the game when it hides or
// shows the game's window so the game can pause.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class SocialSdk {
public:
    using InitCallback = std::function<void(bool ok)>;
    using VisibilityCallback = std::function<void(bool shown)>;

    bool IsInitialized() const { return initialized_; }
    // Starts initialisation. `onInitialized` runs on the next Update() with ok = true, or false
    // when SetFailInitialization(true) is in force; `onVisibility` is kept for NotifyVisibility.
    void Initialize(InitCallback onInitialized, VisibilityCallback onVisibility);
    // Counts an app activation; before a successful initialisation it is refused with a warning.
    void ActivateApp();
    int ActivationCount() const { return activations_; }

    // Called once per frame by the frame loop: runs pending initialisation completions.
    void Update();
    // The window was hidden (false) or shown (true): forwarded to the callback from Initialize.
    void NotifyVisibility(bool shown);

    // Makes every later initialisation report failure (the `--social-sdk fail` option).
    void SetFailInitialization(bool fail) { failInitialization_ = fail; }
    bool FailInitialization() const { return failInitialization_; }

    static SocialSdk& Instance();
    void Reset();

private:
    std::vector<InitCallback> pending_;
    VisibilityCallback onVisibility_;
    bool initialized_ = false;
    bool failInitialization_ = false;
    int activations_ = 0;
};

}  // namespace engine
