// What the members write into the components they drive: which target of several wins, what is
// kept of a colour, origins with relative and multiplier, when a target is looked up, UI rects and
// layout rows, the outline's enabled flag, and members whose target is missing.
//
// The UI image is added by type name and read as a Graphic: the render layer's SpriteRenderer.h
// and the UI layer's Image.h each define an engine::Sprite and cannot share a file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TweenRig.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/WorldText.h"

using namespace engine;
using cuff::TweenAlpha;
using cuff::TweenColor;
using rig::Advance;

namespace {

// The four channels differ from each other and none is 0 or 1, so a write to the wrong channel, or
// one that leaves plain white or black, shows up in ExpectColor. The alpha of 0.5 is also the
// origin that the multiplier test scales.
const Color kStart(0.2f, 0.4f, 0.6f, 0.5f);

// A UI image on go, as the Graphic it is.
Graphic* AddImage(GameObject* go) {
    // The result of Find is dereferenced at once, so the types have to be registered before the
    // lookup.
    RegisterUITypes();
    std::unique_ptr<Object> made = TypeRegistry::Get().Find("Image")->create();
    // The cast is taken while made still owns the object. release() then gives it up without
    // deleting it, and the unique_ptr<Component> passed to AttachComponent becomes its single
    // owner. The returned g owns nothing.
    auto* g = dynamic_cast<Graphic*>(made.get());
    made.release();
    go->AttachComponent(std::unique_ptr<Component>(g));
    return g;
}

// The candidate targets of TweenAlpha / TweenColor, each with its colour (a canvas group has only
// an alpha, shown in .a).
enum class Target { Group, Image, Sprite, Label, WorldLabel };

// Each entry pairs a kind with a function that reads the component's colour at the moment it is
// called. Entries keep the order of the Add calls, so an index into all is also an index into
// Row::present. The readers hold raw component pointers and may only be called while the World
// that owns the components lives.
struct Targets {
    std::vector<std::pair<Target, std::function<Color()>>> all;

    void Add(GameObject* go, Target t) {
        switch (t) {
            case Target::Group: {
                auto* c = go->AddComponent<CanvasGroup>();
                c->alpha = kStart.a;
                // A canvas group has no colour, so r, g and b are filled in from kStart. They
                // compare equal to the start colour whatever the member does, and only the alpha
                // is really tested here.
                all.push_back({t, [c] { return Color(kStart.r, kStart.g, kStart.b, c->alpha); }});
                break;
            }
            case Target::Image: {
                Graphic* g = AddImage(go);
                g->color = kStart;
                all.push_back({t, [g] { return g->color; }});
                break;
            }
            case Target::Sprite: {
                auto* s = go->AddComponent<SpriteRenderer>();
                s->color = kStart;
                all.push_back({t, [s] { return s->color; }});
                break;
            }
            case Target::Label: {
                auto* l = go->AddComponent<Text>();
                l->color = kStart;
                all.push_back({t, [l] { return l->color; }});
                break;
            }
            case Target::WorldLabel: {
                auto* w = go->AddComponent<WorldText>();
                w->color = kStart;
                all.push_back({t, [w] { return w->color; }});
                break;
            }
        }
    }
};

// Compares channel by channel with a small tolerance, because the values have been through float
// arithmetic; a failure then names the channel that is off.
void ExpectColor(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-5f);
    EXPECT_NEAR(got.g, want.g, 1e-5f);
    EXPECT_NEAR(got.b, want.b, 1e-5f);
    EXPECT_NEAR(got.a, want.a, 1e-5f);
}

// A member on a fresh object whose targets are added first, inside a batch like a scene load.
template <class M>
M* Add(World& world, const std::function<void(GameObject*)>& targets, const std::function<void(M&)>& set) {
    cuff::RegisterTweenTypes();
    // The order matters: targets first, then the member, then its fields, and only then EndBatch
    // and the pending starts. The member therefore finds its targets and its configured values in
    // place, and the caller gets it back with its start work done.
    world.BeginBatch();
    GameObject* go = world.CreateGameObject("Member");
    targets(go);
    M* m = go->AddComponent<M>();
    set(*m);
    world.EndBatch();
    world.RunPendingStarts();
    return m;
}

}  // namespace

// Targets are added in the order opposite to their precedence: the member's order decides.
TEST(TweenTargets, AlphaAndColorWriteOnlyTheFirstPresentTarget) {
    // Both winners index into present, not into the Target enum: in the row {Image, Group} the
    // alpha winner 1 is the Group and the colour winner 0 is the Image.
    struct Row {
        std::vector<Target> present;
        int alphaWinner;  // index into present, -1: none written
        int colorWinner;
    };
    // Read together, the rows fix two different orders. Alpha goes to Group, then Image, Sprite,
    // Label, WorldLabel. Colour goes to Label, then WorldLabel, then Image: the second row picks
    // Label over Image, and {Image, WorldLabel} picks the world label for colour but the image for
    // alpha.
    const Row rows[] = {
        {{Target::Image, Target::Group}, 1, 0},
        {{Target::WorldLabel, Target::Label, Target::Sprite, Target::Image}, 3, 1},
        {{Target::WorldLabel, Target::Label, Target::Sprite}, 2, 1},
        {{Target::WorldLabel, Target::Label}, 1, 1},
        {{Target::Image, Target::WorldLabel}, 0, 1},
        {{Target::WorldLabel}, 0, 0},
        {{Target::Sprite}, 0, -1},  // TweenColor does not drive sprite renderers
    };
    // Every channel differs from the matching one in kStart, so a channel that was not written
    // cannot pass as written.
    const Color newColor(0.9f, 0.8f, 0.7f, 0.3f);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        for (bool alpha : {true, false}) {
            SCOPED_TRACE(alpha ? "TweenAlpha" : "TweenColor");
            // A new World and new Targets for each member type, so that the colour pass does not
            // start from what the alpha pass wrote.
            World world;
            Targets t;
            auto addTargets = [&](GameObject* go) {
                for (Target k : r.present) t.Add(go, k);
            };
            if (alpha)
                Add<TweenAlpha>(world, addTargets, [](TweenAlpha& m) {
                    m.valueIn = 0.9f;
                })->ForceSetState(true);
            else
                Add<TweenColor>(world, addTargets, [&](TweenColor& m) {
                    m.valueIn = newColor;
                })->ForceSetState(true);
            // A winner of -1 matches no k, since k counts from 0. In the sprite row under
            // TweenColor the sprite is therefore expected to keep kStart.
            const int winner = alpha ? r.alphaWinner : r.colorWinner;
            for (int k = 0; k < static_cast<int>(t.all.size()); ++k) {
                SCOPED_TRACE("target " + std::to_string(k));
                Color want = kStart;
                if (k == winner) {
                    if (alpha)
                        want.a = 0.9f;  // the other channels stay
                    else
                        want = t.all[k].first == Target::Group
                                   ? Color(kStart.r, kStart.g, kStart.b, newColor.a)
                                   : newColor;
                }
                // The losers are checked as well as the winner: they must still hold kStart, which
                // fails if the member writes to more than one target.
                ExpectColor(t.all[k].second(), want);
            }
        }
    }
}

TEST(TweenTargets, AlphaMultiplierScalesByTheAlphaReadAtCreation) {
    World world;
    Targets t;
    auto* m = Add<TweenAlpha>(
        world, [&](GameObject* go) { t.Add(go, Target::Image); },
        [](TweenAlpha& a) {
            a.multiplier = true;
            a.valueIn = 0.5f;
        });
    // The image starts at alpha 0.5, so the in value 0.5 is written as 0.5 * 0.5 = 0.25.
    m->ForceSetState(true);
    EXPECT_NEAR(t.all[0].second().a, 0.25f, 1e-6f);
    // With the origin 0.5 a value of 1 writes 0.5. Had the origin been read again after the first
    // write, it would be 0.25 and so would the result.
    m->SetValue(1);
    EXPECT_NEAR(t.all[0].second().a, 0.5f, 1e-6f) << "the origin is not the alpha last written";

    // No target at creation: the origin comes from the target the first write finds.
    World later;
    auto* n = Add<TweenAlpha>(
        later, [](GameObject*) {}, [](TweenAlpha& a) { a.multiplier = true; });
    Targets u;
    // The label arrives with alpha 0.5 after the member was created. SetValue(0.5) has to read
    // that alpha before it writes, giving 0.25; an origin left at 1 would give 0.5.
    u.Add(n->gameObject(), Target::Label);
    n->SetValue(0.5f);
    EXPECT_NEAR(u.all[0].second().a, 0.25f, 1e-6f);
}

TEST(TweenTargets, MembersWithoutTheirTargetStillRunAndRaiseEvents) {
    for (const rig::Kind& k : rig::kValueKinds) {
        SCOPED_TRACE(k.name);
        World world;
        rig::Member m;
        k.make(world, rig::Config{.withoutTarget = true}, m);
        // Each direction gets a second of its own before the next call, so In has run to its end
        // when Out begins and each event is expected exactly once.
        m.In();
        Advance(world, 1);
        m.Out();
        Advance(world, 1);
        EXPECT_EQ(m.ins, 1);
        EXPECT_EQ(m.outs, 1);
    }
}

// Each member checked on one row: its target starts at `origin`; the first write records it.
template <class M, class T>
void CheckSetting(const char* name, float (*get)(const T&), void (*set)(T&, float)) {
    struct Row {
        bool relative, multiplier;
        float origin, value, written;
    };
    // With origin 0.5 and value 0.25, plain writes 0.25, relative 0.5 + 0.25 = 0.75 and multiplier
    // 0.5 * 0.25 = 0.125. With both flags the sum wins. The last row repeats that from another
    // origin: 1 + 0.5 = 1.5, where the product would be 0.5.
    const Row rows[] = {
        {false, false, 0.5f, 0.25f, 0.25f}, {true, false, 0.5f, 0.25f, 0.75f},
        {false, true, 0.5f, 0.25f, 0.125f}, {true, true, 0.5f, 0.25f, 0.75f},  // relative wins
        {true, true, 1, 0.5f, 1.5f},
    };
    for (const Row& r : rows) {
        // Asks at compile time whether M has a relative field. Members without one run only the
        // first and third rows, the two that leave relative false.
        if constexpr (!requires(M m) { m.relative; })
            if (r.relative) continue;
        if (std::is_same_v<M, cuff::TweenAudioVolume> && r.written > 1) continue;  // the source clamps
        SCOPED_TRACE(std::string(name) + (r.relative ? " relative" : "") +
                     (r.multiplier ? " multiplier" : "") + " from " + std::to_string(r.origin));
        World world;
        // Filled in by the callback that Add runs before it returns, so it is set by the time it
        // is read below.
        T* target = nullptr;
        M* m = Add<M>(
            world,
            [&](GameObject* go) {
                target = go->AddComponent<T>();
                set(*target, r.origin);
            },
            [&](M& m) {
                // The assignment is compiled only for members that have the field; without the if
                // constexpr, the others would not build.
                if constexpr (requires { m.relative; }) m.relative = r.relative;
                m.multiplier = r.multiplier;
                m.valueIn = r.value;
                m.valueOut = 0;
            });
        m->ForceSetState(true);
        EXPECT_NEAR(get(*target), r.written, 1e-6f);
        set(*target, 0.9f);
        // The target was just moved to 0.9. A member that recorded its origin again would now
        // write 0.9 + 0.25 = 1.15 in the first relative row instead of 0.75.
        m->ForceSetState(true);
        EXPECT_NEAR(get(*target), r.written, 1e-6f) << "the origin is recorded once";
    }
}

TEST(TweenTargets, RelativeAndMultiplierWriteFromTheOriginRecordedOnce) {
    // M and T are spelled out so that the lambdas can convert to CheckSetting's function pointers.
    // That conversion exists only for lambdas without captures, so a new getter or setter must not
    // capture anything. The pair also hides whether the setting is an accessor or a plain field.
    CheckSetting<cuff::TweenAudioPitch, AudioSource>(
        "pitch", [](const AudioSource& s) { return s.pitch(); }, [](AudioSource& s, float v) { s.pitch(v); });
    CheckSetting<cuff::TweenAudioVolume, AudioSource>(
        "volume", [](const AudioSource& s) { return s.volume(); },
        [](AudioSource& s, float v) { s.volume(v); });
    CheckSetting<cuff::TweenPPVWeight, PostProcessVolume>(
        "weight", [](const PostProcessVolume& v) { return v.weight; },
        [](PostProcessVolume& v, float w) { v.weight = w; });
    CheckSetting<cuff::TweenIntensity, Light>(
        "intensity", [](const Light& l) { return l.intensity; }, [](Light& l, float v) { l.intensity = v; });
}

// ---------------------------------------------------------------- UI rects and layout rows

TEST(TweenTargets, UIElementsMoveAndResizeTheirRectPerAxis) {
    World world;
    auto* pos = Add<cuff::TweenPosition>(
        world,
        [](GameObject* go) {
            go->transform().localPosition({0, 0, 3});
            go->AddComponent<RectTransform>()->anchoredPosition({10, 20});
        },
        [](cuff::TweenPosition& p) {
            p.ignoreStartState = true;
            // The y value 99 is a decoy. With the axis off y must stay 20, while a relative write
            // would make it 119.
            p.y = false;
            p.relative = true;
            p.valueIn = {5, 99, 7};
            p.timeIn = 0.5f;
        });
    pos->In();
    // Advances by exactly timeIn, so the end value is expected: x is 10 + 5 = 15.
    Advance(world, 0.5f);
    auto* rt = pos->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(15, 20));
    EXPECT_FLOAT_EQ(pos->transform().localPosition().z, 3) << "z is not used on a UI element";

    auto* size = Add<cuff::TweenSize>(
        world,
        [](GameObject* go) {
            go->AddComponent<RectTransform>()->sizeDelta({30, 40});
        },
        [](cuff::TweenSize& s) {
            // The same check for the size: the width becomes 30 + 5 = 35, and the height stays 40
            // rather than 47.
            s.y = false;
            s.relative = true;
            s.valueIn = {5, 7};
            s.valueOut = {0, 0};
            s.timeIn = 0.5f;
        });
    size->In();
    Advance(world, 0.5f);
    EXPECT_EQ(size->GetComponent<RectTransform>()->sizeDelta(), Vector2(35, 40));
}

// Two elements in a row; the first grows. The row must make room at each write, with no UI pass.
TEST(TweenTargets, ScaleRebuildsItsParentRowAtEachWrite) {
    for (bool inRow : {true, false}) {
        SCOPED_TRACE(inRow ? "parent with a layout group" : "plain parent");
        cuff::RegisterTweenTypes();
        World world;
        world.BeginBatch();
        GameObject* row = world.CreateGameObject("Row");
        // Wide enough for A at its full 200 and B's 100 beside it.
        row->AddComponent<RectTransform>()->sizeDelta({1000, 100});
        // Has the row count a child's scale as part of its width. The pass without a layout group
        // is the control: nothing there may move B.
        if (inRow) row->AddComponent<HorizontalLayoutGroup>()->childScaleWidth = true;
        GameObject* a = world.CreateGameObject("A", &row->transform());
        a->AddComponent<RectTransform>();
        GameObject* b = world.CreateGameObject("B", &row->transform());
        auto* bRect = b->AddComponent<RectTransform>();
        auto* grow = a->AddComponent<cuff::TweenScale>();
        grow->valueOut = {1, 1, 1};
        grow->valueIn = {2, 1, 1};
        grow->timeIn = 1;
        // Linear easing makes the halfway scale exactly 1.5, which the expected position below
        // relies on.
        grow->easeIn = Ease::Linear;
        world.EndBatch();
        world.RunPendingStarts();
        // Read after the starts have run. For the plain parent this is the position B must keep to
        // the end.
        const float before = bRect->anchoredPosition().x;
        if (inRow) {
            EXPECT_FLOAT_EQ(before, 150) << "placed by the start-state write: A 100 wide, B's centre at 150";
        }
        grow->In();
        Advance(world, 0.5f);
        // Halfway A is 100 * 1.5 = 150 wide, so B, 100 wide, has its centre at 150 + 50 = 200. At
        // the end A is 200 wide and the centre is at 250.
        EXPECT_FLOAT_EQ(bRect->anchoredPosition().x, inRow ? 200 : before);
        Advance(world, 0.5f);
        EXPECT_FLOAT_EQ(bRect->anchoredPosition().x, inRow ? 250 : before);
    }
}

// ---------------------------------------------------------------- lookups, outline, Switch

// A target added after the member woke: found at the next write by the members that look it up
// when needed, never by those that look it up once at creation.
TEST(TweenTargets, ATargetAddedLaterIsFoundOnlyByMembersThatLookItUpWhenNeeded) {
    struct Row {
        const char* name;
        std::function<void(World&, std::function<void()>& write, std::function<float()>& read)> make;
        bool found;
    };
    // Builds the make function of a row. The tag is a null pointer passed only for its type, from
    // which M is deduced; it is never dereferenced. add attaches the target and returns a function
    // that reads the driven value.
    auto later = [](auto* tag, auto add) {
        using M = std::remove_pointer_t<decltype(tag)>;
        return [add](World& w, std::function<void()>& write, std::function<float()>& read) {
            M* m = Add<M>(
                w, [](GameObject*) {}, [](M&) {});
            // Add has already closed the batch and run the starts, so the target appears only
            // after any lookup made at creation.
            read = add(m->gameObject());
            // m is captured by value because it is a local of this function, and write is called
            // after the function has returned.
            write = [m] {
                m->valueIn = 0.75f;
                m->ForceSetState(true);
            };
        };
    };
    // The first three members find the late target and the last three do not. A change to when a
    // member does its lookup has to move its flag here.
    const Row rows[] = {
        {"TweenIntensity",
         later((cuff::TweenIntensity*)nullptr,
               [](GameObject* go) {
                   auto* l = go->AddComponent<Light>();
                   return std::function<float()>([l] { return l->intensity; });
               }),
         true},
        {"TweenOutlineWidth",
         later((cuff::TweenOutlineWidth*)nullptr,
               [](GameObject* go) {
                   auto* o = go->AddComponent<Outline>();
                   return std::function<float()>([o] { return o->outlineWidth; });
               }),
         true},
        {"TweenAlpha",
         later((TweenAlpha*)nullptr,
               [](GameObject* go) {
                   auto* g = go->AddComponent<CanvasGroup>();
                   return std::function<float()>([g] { return g->alpha; });
               }),
         true},
        {"TweenAudioPitch",
         later((cuff::TweenAudioPitch*)nullptr,
               [](GameObject* go) {
                   auto* s = go->AddComponent<AudioSource>();
                   return std::function<float()>([s] { return s->pitch(); });
               }),
         false},
        {"TweenPPVWeight",
         later((cuff::TweenPPVWeight*)nullptr,
               [](GameObject* go) {
                   auto* v = go->AddComponent<PostProcessVolume>();
                   return std::function<float()>([v] { return v->weight; });
               }),
         false},
        {"TweenParticleEmission",
         later((cuff::TweenParticleEmission*)nullptr,
               [](GameObject* go) {
                   auto* p = go->AddComponent<ParticleSystem>();
                   return std::function<float()>([p] { return p->emission.rateOverTimeMultiplier; });
               }),
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World world;
        std::function<void()> write;
        std::function<float()> read;
        r.make(world, write, read);
        // The target's own value before any write. A row expecting no change can only tell the two
        // outcomes apart while this is not 0.75.
        const float untouched = read();
        write();
        EXPECT_FLOAT_EQ(read(), r.found ? 0.75f : untouched);
    }
}

TEST(TweenTargets, OutlineIsEnabledAtEveryStartAndDisabledWhenOutCompletes) {
    for (bool flags : {true, false}) {
        SCOPED_TRACE(flags ? "enableWhenIn and disableWhenOut" : "flags cleared");
        World world;
        Outline* outline = nullptr;
        auto* m = Add<cuff::TweenOutlineWidth>(
            world, [&](GameObject* go) { outline = go->AddComponent<Outline>(); },
            [&](cuff::TweenOutlineWidth& w) {
                w.enableWhenIn = w.disableWhenOut = flags;
                w.timeIn = w.timeOut = 0.5f;
            });
        // Switched off after the member has started, so that In() alone can account for the
        // outline being on in the next check. That check comes before any time passes: enabling
        // belongs to the call, not to the first step.
        outline->enabled(false);
        m->In();
        EXPECT_EQ(outline->enabled(), flags);
        Advance(world, 0.5f);
        outline->enabled(false);
        m->Out();
        EXPECT_EQ(outline->enabled(), flags) << "going out enables it too";
        // Switched on by hand so that both passes begin the last stretch alike. With the flags
        // set, completing the out direction must turn it off; with them cleared, nothing may touch
        // it, hence !flags.
        outline->enabled(true);
        Advance(world, 0.5f);
        EXPECT_EQ(outline->enabled(), !flags);
        EXPECT_FLOAT_EQ(outline->outlineWidth, 0);
        EXPECT_TRUE(m->gameObject()->activeSelf()) << "the object is never switched by enableWhenIn";
    }
}

TEST(TweenTargets, SwitchGoesOutWhenInElseIn) {
    for (const rig::Kind& k : {rig::kActive, rig::kAlpha, rig::kColor, rig::kIntensity, rig::kEmission}) {
        SCOPED_TRACE(k.name);
        World world;
        rig::Member m;
        k.make(world, rig::Config{}, m);
        // Stops the test if the rig supplied no Switch for this kind, before the empty function
        // would be called.
        ASSERT_TRUE(m.Switch);
        m.Switch();
        // The state is read before any time passes: Switch changes it at once, and the event
        // counts at the end show that each direction also ran to completion.
        EXPECT_TRUE(m.State());
        Advance(world, 1);
        m.Switch();
        EXPECT_FALSE(m.State());
        Advance(world, 1);
        EXPECT_EQ(m.ins, 1);
        EXPECT_EQ(m.outs, 1);
    }
}

TEST(TweenTargets, SetValueInAndOutJumpWithoutTouchingTheState) {
    World world;
    Light* light = nullptr;
    auto* i = Add<cuff::TweenIntensity>(
        world, [&](GameObject* go) { light = go->AddComponent<Light>(); },
        [](cuff::TweenIntensity& m) {
            m.valueIn = 3;
            m.valueOut = 0.5f;
        });
    // With startState left alone the member begins in. SetValueOut then writes the out value 0.5
    // while State() goes on answering true.
    ASSERT_TRUE(i->State());
    i->SetValueOut();
    EXPECT_FLOAT_EQ(light->intensity, 0.5f);
    EXPECT_TRUE(i->State());

    Text* label = nullptr;
    auto* c = Add<TweenColor>(
        world, [&](GameObject* go) { label = go->AddComponent<Text>(); },
        [](TweenColor& m) { m.startState = cuff::StartStateType::Out; });
    ASSERT_FALSE(c->State());
    c->SetValueIn();
    // valueIn was not set above, so white is the member's default in colour.
    ExpectColor(label->color, Color::white());
    EXPECT_FALSE(c->State());
}
