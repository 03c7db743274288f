// Counters: pulses and sound on change, labels (with a pinned culture's separators), preview on a
// template, the life counter, the prisoner counter following the finale's column, and the money
// counter following the saved record.
#include <gtest/gtest.h>

#include <locale>

#include "WidgetRig.h"
#include "engine/io/SaveStore.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/Text.h"
#include "game/DataManager.h"
#include "game/GameTypes.h"
#include "support/TempAssets.h"
#include "track/ArrestAndRopeCon.h"
#include "ui/UICounter.h"
#include "ui/UILifeCounter.h"
#include "ui/UIMoneyCounter.h"
#include "ui/UIPrisonerCounter.h"

using namespace engine;
using cuff::TweenScale;
using cuff::UICounter;
using uitest::WidgetRig;

namespace {

// German-style digits: '.' between thousands, so the label shows that the culture decides.
struct DotGroups : std::numpunct<char> {
    // The grouping string is a single byte of value 3. That size repeats for all further groups,
    // so 1234567 is written as 1.234.567.
    char do_thousands_sep() const override { return '.'; }
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

// Installs the locale for the lifetime of the object. Because the destructor puts the old one
// back, a test that leaves early through an ASSERT does not pass its digits on to the next.
struct PinnedCulture {
    // std::locale::global returns the locale it replaces, which is kept for the destructor. The
    // new locale owns the DotGroups facet and deletes it.
    PinnedCulture() : previous(std::locale::global(std::locale(std::locale::classic(), new DotGroups))) {}
    ~PinnedCulture() { std::locale::global(previous); }
    std::locale previous;
};

// A tenth of a second each way, so the longer frames in the tests below run past a whole pulse.
TweenScale* Pulse(GameObject* on) {
    auto* t = on->AddComponent<TweenScale>();
    t->timeIn = t->timeOut = 0.1f;
    return t;
}

// A counter whose label object carries the grow and the shrink pulse, built as a scene load would.
struct CounterRig : WidgetRig {
    CounterRig() {
        world.BeginBatch();
        GameObject* go = world.CreateGameObject("Counter", &root->transform());
        go->AddComponent<RectTransform>();
        GameObject* label = world.CreateGameObject("Count", &go->transform());
        label->AddComponent<RectTransform>();
        text = label->AddComponent<Text>();
        // The order of these two calls matters: the counter takes the label's first TweenScale as
        // the grow pulse and the second as the shrink pulse.
        up = Pulse(label);
        down = Pulse(label);
        counter = go->AddComponent<UICounter>();
        // text is set before the batch closes, because the counter looks for its pulses on the
        // label.
        counter->text = text;
        counter->audioAdd = audio.Sound(0.1f);
        world.EndBatch();
        world.RunPendingStarts();
    }
    // The number of audio units in the manager. Each test starts with a new rig, so it stands for
    // the sounds played in that test.
    int Voices() const { return static_cast<int>(audio.manager->audioUnits.size()); }

    Text* text = nullptr;
    TweenScale* up = nullptr;
    TweenScale* down = nullptr;
    UICounter* counter = nullptr;
};

}  // namespace

TEST(UICounter, ARiseOrFallPulsesItsOwnTweenAndOnlyARiseSounds) {
    struct Case {
        const char* name;
        int from, to;
        bool up, down, sound;
        const char* label;
    };
    const Case cases[] = {
        {"rise", 5, 6, true, false, true, "6"},
        {"fall", 5, 4, false, true, false, "4"},
        {"same value: label rewritten only", 5, 5, false, false, false, "5"},
        {"large, with the culture's separators", 0, 1234567, true, false, true, "1.234.567"},
        {"negative", 0, -1500, false, true, false, "-1.500"},
    };
    PinnedCulture culture;
    for (const Case& c : cases) {
        CounterRig r;
        ASSERT_EQ(r.counter->tweenScale_up.get(), r.up)
            << "the first TweenScale of the label is the grow pulse";
        ASSERT_EQ(r.counter->tweenScale_Down.get(), r.down);
        // Sets the field directly to give a starting value without a pulse or a sound.
        r.counter->count = c.from;
        // A text that no count produces, so the same-value case shows that the label is really
        // written again.
        r.text->text = "stale";
        r.counter->Count(c.to);
        EXPECT_EQ(r.up->State(), c.up) << c.name;
        EXPECT_EQ(r.down->State(), c.down) << c.name;
        EXPECT_EQ(r.Voices(), c.sound ? 1 : 0) << c.name;
        EXPECT_EQ(r.counter->Count(), c.to) << c.name;
        EXPECT_EQ(r.text->text, c.label) << c.name;
    }
}

TEST(UICounter, APulseReplaysFromItsStartOnEveryRise) {
    CounterRig r;
    r.up->valueOut = {1, 1, 1};
    r.up->valueIn = {2, 2, 1};
    r.up->z = false;
    r.counter->Count(1);
    // Lets the first pulse finish, so the scale rests at its in value of 2.
    r.Frame(0.2f);  // past the pulse's 0.1 s
    EXPECT_FLOAT_EQ(r.text->transform().localScale().x, 2);
    // No frame runs before the next check, so the scale of 1 must come from this call itself and
    // not from a later step of the tween.
    r.counter->Count(2);
    EXPECT_FLOAT_EQ(r.text->transform().localScale().x, 1) << "ForceIn jumps back to the out value";
}

TEST(UICounter, OnATemplateBeingEditedOnlyTheLabelChanges) {
    WidgetRig r;
    GameObject* tpl = r.world.CreateTemplateObject("CounterTemplate");
    GameObject* label = r.world.CreateTemplateObject("Count");
    label->transform().SetParent(&tpl->transform(), false);
    auto* counter = tpl->AddComponent<UICounter>();
    counter->text = label->AddComponent<Text>();
    // The pulse and the sound are assigned by hand, so their silence below comes from the object
    // being a template and not from missing references.
    counter->tweenScale_up = Pulse(label);
    counter->audioAdd = r.audio.Sound(0.1f);
    counter->Count(3);
    EXPECT_EQ(counter->text->text, "3");
    EXPECT_FALSE(counter->tweenScale_up->State());
    EXPECT_TRUE(r.audio.manager->audioUnits.empty());
}

TEST(UICounter, ALabelWithoutTwoPulsesStillCounts) {
    WidgetRig r;
    r.world.BeginBatch();
    GameObject* go = r.world.CreateGameObject("Counter");
    GameObject* label = r.world.CreateGameObject("Count", &go->transform());
    auto* counter = go->AddComponent<UICounter>();
    counter->text = label->AddComponent<Text>();
    TweenScale* only = Pulse(label);
    r.world.EndBatch();
    // Checked right after EndBatch, without running the starts: the lookup must be complete by
    // then.
    EXPECT_EQ(counter->tweenScale_up.get(), only);
    EXPECT_FALSE(counter->tweenScale_Down);
    // A fall with no shrink pulse to play; it must pass quietly. The rise from -1 to 4 that
    // follows then uses the one pulse there is.
    counter->Count(-1);
    counter->Count(4);
    EXPECT_EQ(counter->text->text, "4");
    EXPECT_TRUE(only->State());
}

TEST(UILifeCounter, ALossPulsesTheIconAGainDoesNot) {
    struct Case {
        int from, to;
        bool pulse;
        const char* label;
    };
    // Only a smaller value pulses, even below zero, as in 1 to -1. The last row reaches four
    // digits so that a separator would show, and expects none.
    const Case cases[] = {{3, 2, true, "2"},
                          {2, 3, false, "3"},
                          {2, 2, false, "2"},
                          {1, -1, true, "-1"},
                          {999, 1000, false, "1000"}};
    PinnedCulture culture;  // plain digits whatever the culture
    for (const Case& c : cases) {
        WidgetRig r;
        r.world.BeginBatch();
        GameObject* go = r.world.CreateGameObject("Lives");
        auto* lives = go->AddComponent<cuff::UILifeCounter>();
        lives->text = go->AddComponent<Text>();
        lives->icon = Pulse(r.world.CreateGameObject("Icon", &go->transform()));
        r.world.EndBatch();
        // The starting value goes straight into the field, so it cannot set off the pulse itself.
        lives->count = c.from;
        lives->Count(c.to);
        EXPECT_EQ(lives->icon->State(), c.pulse) << c.from << " -> " << c.to;
        EXPECT_EQ(lives->text->text, c.label) << c.from << " -> " << c.to;
    }
}

TEST(UIPrisonerCounter, FollowsTheFinalesColumnAndPulsesOnlyOnChange) {
    CounterRig r;
    r.world.BeginBatch();
    auto* finale = r.world.CreateGameObject("Crowd")->AddComponent<cuff::ArrestAndRopeCon>();
    finale->isEnd = true;  // no crowd to record or trail in this scene
    r.counter->gameObject()->AddComponent<cuff::UIPrisonerCounter>();
    r.world.EndBatch();
    r.world.RunPendingStarts();
    EXPECT_EQ(r.text->text, "0") << "the label is written at start";
    EXPECT_FALSE(r.up->State());

    GameObject* a = r.world.CreateGameObject("EnemyA");
    GameObject* b = r.world.CreateGameObject("EnemyB");
    // Both prisoners join before the next frame, so the counter sees a single step from 0 to 2.
    finale->AddEnemy(&a->transform());
    finale->AddEnemy(&b->transform());
    r.Frame();
    EXPECT_EQ(r.counter->Count(), 2);
    EXPECT_TRUE(r.up->State());
    EXPECT_EQ(r.Voices(), 1) << "one change in a frame, one sound";

    r.Frame(0.5f);
    // Clears the state left by the last pulse, so that the check after the next frame can only see
    // a new one.
    r.up->ForceSetState(false);
    r.Frame();
    EXPECT_FALSE(r.up->State()) << "an unchanged column writes nothing";

    finale->RemoveEnemy(1);
    r.Frame();
    EXPECT_EQ(r.counter->Count(), 1);
    EXPECT_TRUE(r.down->State());

    // The prisoner left after the removal is a. Once its object is destroyed the column counts
    // nobody, for which the test allows two frames.
    r.world.Destroy(a);
    r.Frame();
    r.Frame();
    EXPECT_EQ(r.counter->Count(), 0) << "a prisoner whose object is gone is not counted";
}

TEST(UIMoneyCounter, ShowsTheSavedMoneyAtOnceAndPulsesOnlyForAGain) {
    // Declared before the rig, so the folder behind the save store is released only after the rig
    // is gone.
    test::TempAssets tmp;
    RegisterRenderTypes();  // the data service's quality profiles
    cuff::RegisterGameTypes();
    SaveStore::SetDefault(tmp.root() / "data");
    // The record must be stored before the money counter exists, so that 250 is what it finds on
    // its first look.
    SaveStore::Default().Save(cuff::PlayerData::kSaveKey, R"({"money": 250})");  // earned in earlier runs
    CounterRig r;
    r.counter->gameObject()->AddComponent<cuff::UIMoneyCounter>();
    // The first frame writes the label from the saved amount. Going from 0 to 250 through the
    // usual count would have pulsed and sounded, which the next checks rule out.
    r.world.Frame(0.02f);
    EXPECT_EQ(r.text->text, "250");
    EXPECT_FALSE(r.up->State()) << "what was saved before is no gain";
    EXPECT_EQ(r.Voices(), 0);
    // A real gain made while the counter is watching: 250 + 10 = 260, picked up in the next frame.
    cuff::DataManager::SavedPlayerData()->AddMoney(10);
    r.world.Frame(0.02f);
    EXPECT_EQ(r.text->text, "260");
    EXPECT_TRUE(r.up->State()) << "a pickup pulses it";
}
