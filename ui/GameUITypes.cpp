// Registers the game's screen root, pages and labels for data files.
#include "ui/GameUITypes.h"

#include "engine/io/Reflection.h"
#include "ui/UIButton.h"
#include "ui/UIButtonSwitch.h"
#include "ui/UICagedCount.h"
#include "ui/UIClickCircle.h"
#include "ui/UIClickCircleArea.h"
#include "ui/UICounter.h"
#include "ui/UIGame.h"
#include "ui/UILevelLabel.h"
#include "ui/UILifeCounter.h"
#include "ui/UIOptionsLink.h"
#include "ui/UIPage.h"
#include "ui/UIPause.h"
#include "ui/UIMoneyCounter.h"
#include "ui/UIPrisonerCounter.h"
#include "ui/UICrowdHealth.h"
#include "ui/UICrowdTips.h"
#include "ui/UIDamageNum.h"
#include "ui/UIDamageNumArea.h"
#include "ui/UIHealthBarArea.h"
#include "ui/UIHealthBarHUD.h"
#include "ui/UIHudArea.h"
#include "ui/UIHudItem.h"
#include "ui/UIPopTip.h"
#include "ui/UIPopTipItem.h"
#include "ui/UISafeArea.h"
#include "ui/UIShop.h"
#include "ui/UIStartMenu.h"
#include "ui/UISuccessPanel.h"
#include "ui/UISceneAnchor.h"
#include "audio/AudioGameTypes.h"
#include "tween/TweenTypes.h"

namespace cuff {

// Registers the UI components in two runs, with the types their fields refer to ahead of them. The
// first run covers the page, pop-tip, HUD, health and panel types; the second covers buttons,
// counters and the shop, and needs the audio types as well as the tweens. Where a type names a
// base, that base is registered on the line just before. A new type whose fields name another
// registered type belongs below it.
void RegisterGameUITypes() {
    engine::RegisterType<UIPage>("UIPage");
    // The screen root names its pop-tip queues and areas: those types first.
    RegisterTweenTypes();
    engine::RegisterType<UIPopTip>("UIPopTip");
    engine::RegisterType<UIPopTipItem>("UIPopTipItem");
    engine::RegisterType<UISceneAnchor>("UISceneAnchor");
    engine::RegisterType<UIHudArea>("UIHudArea");
    engine::RegisterType<UIHudItem>("UIHudItem");
    engine::RegisterType<UIHealthBar>("UIHealthBar");
    // The second type argument names the base, which has to match the C++ inheritance.
    engine::RegisterType<UIHealthBarHUD, UIHealthBar>("UIHealthBarHUD");
    engine::RegisterType<UIHealthBarArea>("UIHealthBarArea");
    engine::RegisterType<UIDamageNum>("UIDamageNum");
    engine::RegisterType<UIDamageNumArea>("UIDamageNumArea");
    engine::RegisterType<UISafeArea>("UISafeArea");
    engine::RegisterType<UICrowdHealth>("UICrowdHealth");
    engine::RegisterType<UICrowdTips>("UICrowdTips");
    engine::RegisterType<UIGame>("UIGame");
    engine::RegisterType<UICagedCount>("UICagedCount");
    engine::RegisterType<UIStartMenu>("UIStartMenu");
    engine::RegisterType<UILevelLabel>("UILevelLabel");
    engine::RegisterType<UISuccessPanel>("UISuccessPanel");
    // The widgets name sounds and tweens in their fields: those types first.
    RegisterAudioGameTypes();
    // Repeats the call made near the top. Being idempotent, it adds nothing the second time, and
    // it lets the widget run state its own needs without leaning on the run above.
    RegisterTweenTypes();
    engine::RegisterType<UIButton>("UIButton");
    // UIButtonSwitch::Reflect lists only On, Off, state and State. The button's own fields, such
    // as eventName and audioClick, are listed in UIButton::Reflect, so the base has to be named
    // here.
    engine::RegisterType<UIButtonSwitch, UIButton>("UIButtonSwitch");
    engine::RegisterType<UICounter>("UICounter");
    engine::RegisterType<UILifeCounter>("UILifeCounter");
    engine::RegisterType<UIClickCircle>("UIClickCircle");
    engine::RegisterType<UIClickCircleArea>("UIClickCircleArea");
    engine::RegisterType<UIOptionsLink>("UIOptionsLink");
    engine::RegisterType<UIPause>("UIPause");
    engine::RegisterType<UIPrisonerCounter>("UIPrisonerCounter");
    engine::RegisterType<UIMoneyCounter>("UIMoneyCounter");
    // UIShopCard has no header of its own name above; its declaration arrives through one of the
    // other includes.
    engine::RegisterType<UIShopCard>("UIShopCard");
    engine::RegisterType<UIShop>("UIShop");
}

}  // namespace cuff
