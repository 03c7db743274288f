// Health bars and damage numbers: the value and its trailing slider and marker, clamping and NaN,
// the following bar's show timer, damage numbers' drift, colour, lifetime and value spread, and
// that their randomness leaves the engine generator alone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tween/TweenAlpha.h"
#include "tween/TweenColor.h"
#include "tween/TweenScale.h"
#include "ui/ScreenRig.h"
#include "ui/UIDamageNum.h"
#include "ui/UIDamageNumArea.h"
#include "ui/UIHealthBar.h"
#include "ui/UIHealthBarArea.h"
#include "ui/UIHealthBarHUD.h"
#include "ui/UISceneAnchor.h"

using namespace engine;
using namespace cuff;

namespace {

// Each fixture adds one widget or spawning area to ScreenRig and wires it in code; the tests then
// drive it through its setters or Add and step time with Frame. Checks made right after a call see
// the starting state, and later ones count frames of kDt, 20 to the second. A template must be
// changed before Add for the spawned copy to show it.
constexpr float kDt = 0.05f;

// A bar with a main slider, a trailing slider with a fade, and a marker with its two pulses.
struct Bar : uitest::ScreenRig {
    UIHealthBar* bar = nullptr;
    Slider* white = nullptr;
    TweenScale* pulse = nullptr;
    TweenAlpha* fade = nullptr;

    Bar() {
        bar = Widget<UIHealthBar>("Bar");
        Slider* main = bar->gameObject()->AddComponent<Slider>();
        main->value(1);
        world.BeginBatch();
        GameObject* w = world.CreateGameObject("White", &bar->transform());
        w->AddComponent<RectTransform>();
        w->AddComponent<Image>();
        white = w->AddComponent<Slider>();
        fade = w->AddComponent<TweenAlpha>();
        // In is the transparent end here, so a true State() means the trail is on its way from
        // alpha 1 to 0.
        fade->valueIn = 0;
        fade->valueOut = 1;
        GameObject* m = world.CreateGameObject("Marker", &bar->transform());
        m->AddComponent<RectTransform>();
        bar->marker = m->AddComponent<Image>();
        pulse = m->AddComponent<TweenScale>();
        // Going in, the marker shrinks from scale 2 to 1: a marker at exactly 2 has just been set
        // off.
        pulse->valueOut = {2, 2, 1};
        pulse->valueIn = {1, 1, 1};
        m->AddComponent<TweenColor>();
        world.EndBatch();
        bar->sliderWhite = white;
    }
    float Main() const { return bar->GetComponent<Slider>()->value(); }
};

TEST(HealthBar, TheTrailShowsTheOldValueAndOnlyADropPulsesTheMarker) {
    struct Case {
        float from, to;
        float stored;
        bool pulses;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 1.5 is stored as 1 and, being a rise, does not pulse; -0.2 is stored as 0 and counts as a
    // drop from 0.5; NaN leaves the bar at 0.6.
    const Case cases[] = {{1, 0.4f, 0.4f, true},
                          {0.4f, 0.7f, 0.7f, false},
                          {0.5f, 1.5f, 1, false},
                          {0.5f, -0.2f, 0, true},
                          {0.6f, nan, 0.6f, false}};
    for (const Case& c : cases) {
        Bar b;
        b.bar->Value(c.from);
        b.Frame(1);  // tweens settle
        // The first write can itself be a drop, such as 1 to 0.5. With the marker forced to rest
        // at 1, a scale of 2 can only come from the second write.
        b.pulse->ForceSetState(true);
        const float trailBefore = b.white->value();
        b.bar->Value(c.to);
        EXPECT_FLOAT_EQ(b.bar->Value(), c.stored) << c.from << " -> " << c.to;
        if (std::isnan(c.to)) {
            EXPECT_FLOAT_EQ(b.white->value(), trailBefore) << "a NaN write changes nothing";
            EXPECT_FLOAT_EQ(b.Main(), c.from);
            continue;
        }
        EXPECT_FLOAT_EQ(b.white->value(), c.from);
        EXPECT_TRUE(b.fade->State()) << "the trail fades from the old level";
        EXPECT_FLOAT_EQ(b.Main(), c.stored);
        // No frame has run since the write, so a pulse just set off still stands at exactly 2.
        EXPECT_EQ(b.bar->marker->transform().localScale().x == 2.0f, c.pulses) << c.from << " -> " << c.to;
    }
}

struct Following : uitest::ScreenRig {
    UIHealthBarArea* area = nullptr;
    GameObject* crowd = nullptr;
    Following() {
        GameObject* tpl = Template("BarTemplate");
        tpl->AddComponent<Image>();
        tpl->AddComponent<Slider>();
        tpl->AddComponent<UIHealthBarHUD>();
        tpl->AddComponent<UISceneAnchor>();
        tpl->AddComponent<TweenAlpha>();
        area = Widget<UIHealthBarArea>("Bars", {0, 0}, {1080, 1920});
        area->healthBarPrefab = tpl;
        world.BeginBatch();
        crowd = world.CreateGameObject("Crowd");
        crowd->transform().position({0, 0, 15});
        world.EndBatch();
    }
};

TEST(HealthBar, AFollowingBarHangsOverItsTargetAndHidesAfterShowTime) {
    Following f;
    UIHealthBarHUD* bar = f.area->AddHealthBar(&f.crowd->transform(), {0, 2, 0});
    ASSERT_TRUE(bar);
    Vector2 over;
    // The target at (0, 0, 15) plus the offset (0, 2, 0) gives this point. No frame has run, so
    // AddHealthBar itself places the bar.
    ASSERT_TRUE(f.CanvasOf({0, 2, 15}, over));
    EXPECT_NEAR(bar->GetComponent<RectTransform>()->anchoredPosition().y, over.y, 0.5f);
    bar->IsShowed(true);
    for (int i = 0; i < 30; ++i) f.Frame(kDt);  // 1.5 s
    bar->IsShowed(true);                        // shown again: the 2 s start over
    // 39 frames are 1.95 s since the second call. Without the restart 3.45 s would count and the
    // bar would be hidden.
    for (int i = 0; i < 39; ++i) f.Frame(kDt);
    EXPECT_TRUE(bar->IsShowed());
    // The second frame leaves a margin: 40 float steps of 0.05 may add up to slightly under 2.
    f.Frame(kDt);
    f.Frame(kDt);
    EXPECT_FALSE(bar->IsShowed());
    EXPECT_FALSE(bar->GetComponent<TweenAlpha>()->State());
    bar->showTime = 0;
    bar->IsShowed(true);
    for (int i = 0; i < 200; ++i) f.Frame(kDt);
    EXPECT_TRUE(bar->IsShowed()) << "showTime 0 keeps it shown";
    bar->Width(320);
    EXPECT_FLOAT_EQ(bar->GetComponent<RectTransform>()->rect().width, 320);
}

struct Damage : uitest::ScreenRig {
    UIDamageNumArea* area = nullptr;
    GameObject* tpl = nullptr;
    Damage() {
        tpl = Template("DamageTemplate");
        auto* num = tpl->AddComponent<UIDamageNum>();
        num->text = tpl->AddComponent<Text>();
        num->text->color = Color(1, 1, 1, 1);
        area = Widget<UIDamageNumArea>("Damage", {0, 0}, {1080, 1920});
        area->damageNumPrefab = tpl;
    }
};

TEST(DamageNumber, StartsNearItsPointAndGlidesToAStop) {
    Damage d;
    d.tpl->GetComponent<UIDamageNum>()->radius = {30, 40};
    UIDamageNum* num = d.area->Add(25, {0, 1, 12}, false);
    ASSERT_TRUE(num);
    EXPECT_EQ(num->text->text, "25");
    EXPECT_EQ(num->text->color, Color(1, 1, 1, 1)) << "a normal hit keeps the template colour";
    Vector2 point;
    ASSERT_TRUE(d.CanvasOf({0, 1, 12}, point));
    float r = (num->uiPos - point).magnitude();
    EXPECT_GE(r, 30 - 1e-3);
    EXPECT_LE(r, 40 + 1e-3);
    num->drag = 1 / kDt;  // drag * dt reaches 1: it stops in its first frame
    Vector2 start = num->uiPos;
    d.Frame(kDt);
    EXPECT_EQ(num->curSpeedEmit, Vector2(0, 0));
    // Drag is taken off the speed before the speed moves the number; the other way round, the
    // first frame would still shift it.
    EXPECT_EQ(num->uiPos, start);
    UIDamageNum* critical = d.area->Add(5, {0, 1, 12}, true);
    ASSERT_TRUE(critical);
    EXPECT_EQ(critical->text->color, UIDamageNum::kCriticalColor);
}

TEST(DamageNumber, FadesAndIsRemovedAfterItsLifetimeAndNeverShowsBehindTheCamera) {
    Damage d;
    UIDamageNum* num = d.area->Add(1, {0, 1, 12}, false);
    ASSERT_TRUE(num);
    num->lifetime = 1;
    num->fadeTime = 0.5f;
    // num dangles once the number is destroyed, so its end is watched through a Ref, which then
    // turns false.
    Ref<GameObject> go = num->gameObject();
    // 15 frames are 0.75 s. The 0.25 s left is half of the 0.5 s fade, so alpha is 0.5; six more
    // frames reach 1.05 s, past the lifetime.
    for (int i = 0; i < 15; ++i) d.Frame(kDt);
    EXPECT_NEAR(num->text->color.a, 0.5f, 0.02f);
    for (int i = 0; i < 6; ++i) d.Frame(kDt);
    EXPECT_FALSE(go);
    EXPECT_FALSE(d.area->Add(1, {0, 1, -12}, false));
    d.Frame(kDt);
    EXPECT_EQ(d.area->transform().childCount(), 0u);
}

TEST(DamageNumber, AJitteredValueStaysWithinItsSpreadAndDrawsNothingFromTheGameGenerator) {
    Damage d;
    Random::InitState(7);
    const uint32_t next = [] {
        Random::InitState(7);
        return Random::NextUInt();
    }();
    // Rewinds after the peek at the first value. If the numbers below took even one value from
    // this generator, the final draw would no longer equal next.
    Random::InitState(7);
    int low = 1000, high = 0;
    for (int i = 0; i < 400; ++i) {
        UIDamageNum* num = d.area->Add(100, 0.1f, {0, 1, 12}, false);
        ASSERT_TRUE(num);
        int v = std::stoi(num->text->text);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 90);
    EXPECT_LE(high, 110);
    // The limits above would hold even if every number read 100; these two require a real spread
    // to both sides.
    EXPECT_LT(low, 95);
    EXPECT_GT(high, 105);
    EXPECT_EQ(Random::NextUInt(), next) << "damage numbers must not shift a seeded run";
}

}  // namespace
