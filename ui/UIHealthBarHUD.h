// UIHealthBarHUD: a health bar that hangs over a scene object through the UISceneAnchor on its
// object, fades in (its own TweenAlpha) when shown and hides itself showTime seconds (scaled frame
// time) after it was last shown; showTime 0 or less keeps it shown.
#pragma once

#include "ui/UIHealthBar.h"

namespace cuff {

class UIHealthBarHUD : public UIHealthBar {
public:
    float showTime = 2;

    bool IsShowed() const { return isShowed; }
    void IsShowed(bool s);
    float Width() const { return width; }
    void Width(float w);

    static void Reflect(engine::TypeBuilder<UIHealthBarHUD>& t);

protected:
    void Update() override;

private:
    engine::Ref<TweenAlpha> tweenAlpha;
    float showTimer = 0;
    bool isShowed = false;
    float width = 200;
};

}  // namespace cuff
