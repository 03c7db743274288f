// Pointer events: which element a press reaches (top-most raycast target, pass-through), enter /
// exit / down / up / click order, click counts within the double-click time, arrow-key moves to
// the selected element, buttons under a non-interactable group, presses kept from the game's input,
// keys that click the uncovered element answering them.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Input.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using test::EventLog;
using test::UIFixture;

TEST(UIPointer, TopMostRaycastTargetTakesThePressAndOthersLetItPass) {
    enum class Change {
        None,
        OverNotTarget,
        OverGroupPasses,
        OverGroupInvisible,
        OverInactive,
        LabelNotTarget,
        Outside
    };
    struct Case {
        const char* name;
        Change change;
        const char* expected;  // handler object that gets "down", or "" for none
    };
    const Case cases[] = {
        {"later sibling is on top", Change::None, "Over"},
        {"an image that is no raycast target", Change::OverNotTarget, "Under"},
        {"a group that blocks no raycasts", Change::OverGroupPasses, "Under"},
        {"a fully faded group still blocks", Change::OverGroupInvisible, "Over"},
        {"an inactive element", Change::OverInactive, "Under"},
        {"a label without a handler reaches its parent's", Change::LabelNotTarget, "Over"},
        {"nothing under the pointer", Change::Outside, ""},
    };
    for (const Case& c : cases) {
        UIFixture f;
        f.Target("Under", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 400}});
        RectTransform* over = f.Target("Over", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {50, 0}, {200, 200}});
        // A label on the top element, covering its centre, with no handler of its own.
        RectTransform* label = f.Element("Label", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, over);
        label->gameObject()->AddComponent<Text>()->text = "OK";
        Vector2 at = f.ScreenOf({50, 0});
        switch (c.change) {
            case Change::None:
                break;
            case Change::OverNotTarget:
                over->gameObject()->GetComponent<Image>()->raycastTarget = false;
                label->gameObject()->GetComponent<Text>()->raycastTarget = false;
                break;
            case Change::OverGroupPasses:
                over->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                break;
            case Change::OverGroupInvisible:
                over->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
                break;
            case Change::OverInactive:
                over->gameObject()->SetActive(false);
                break;
            case Change::LabelNotTarget:
                break;
            case Change::Outside:
                at = f.ScreenOf({300, 300});
                break;
        }
        if (c.change == Change::LabelNotTarget) {
            Graphic* hit = f.ui->Raycast(at);
            ASSERT_TRUE(hit) << c.name;
            EXPECT_EQ(hit->gameObject()->name(), "Label") << c.name;
        }
        f.ui->SetPointer(at, true);
        f.Frame();
        std::string got;
        for (const std::string& e : f.log)
            if (e.ends_with(":down")) got = e.substr(0, e.find(':'));
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(UIPointer, HitAreasAreTheCanvasRectsThroughScaledAndOffsetParents) {
    // Three levels, each scaled and off its anchor, under a half-size window: the walk composes
    // the chain from the top down and must land on canvasRect() of every level.
    UIFixture f(540, 960);
    RectTransform* outer = f.Target("Outer", {{.2f, .3f}, {.2f, .3f}, {.25f, .75f}, {-60, 90}, {400, 300}});
    outer->transform().localScale({1.5f, 0.5f, 1});
    RectTransform* middle = f.Target("Middle", {{0, 0}, {1, 1}, {.5f, .5f}, {35, -20}, {-200, -100}}, outer);
    middle->transform().localScale({0.5f, 2, 1});
    RectTransform* inner = f.Target("Inner", {{1, 0}, {1, 0}, {1, 0}, {-10, 15}, {60, 40}}, middle);
    inner->transform().localScale({2, 0.75f, 1});
    // Each level is hit just inside a corner of its canvas rect that no child covers, and missed
    // just outside it, where the parent (or nothing) answers.
    const std::pair<RectTransform*, RectTransform*> levels[] = {
        {inner, middle}, {middle, outer}, {outer, nullptr}};
    RectTransform* child = nullptr;
    for (const auto& [rt, parent] : levels) {
        const Rect cr = rt->canvasRect();
        const std::string name = rt->gameObject()->name();
        const Rect covered = child ? child->canvasRect() : Rect(0, 0, 0, 0);
        bool probed = false;
        for (Vector2 corner : {cr.min(), cr.max(), Vector2{cr.xMin(), cr.yMax()}, Vector2{cr.xMax(), cr.yMin()}}) {
            const Vector2 in = corner + Vector2{corner.x < cr.center().x ? 1.f : -1.f,
                                                corner.y < cr.center().y ? 1.f : -1.f};
            const Vector2 out = corner + Vector2{corner.x < cr.center().x ? -1.f : 1.f, 0};
            if (child && (covered.Contains(in) || covered.Contains(out))) continue;
            Graphic* hit = f.ui->Raycast(f.ScreenOf(in));
            ASSERT_TRUE(hit) << name;
            EXPECT_EQ(hit->gameObject()->name(), name);
            Graphic* past = f.ui->Raycast(f.ScreenOf(out));
            if (parent && parent->canvasRect().Contains(out)) {
                ASSERT_TRUE(past) << name;
                EXPECT_EQ(past->gameObject()->name(), parent->gameObject()->name());
            } else if (!parent) {
                EXPECT_FALSE(past) << name;
            }
            probed = true;
            break;
        }
        EXPECT_TRUE(probed) << name << ": every corner is covered";
        child = rt;
    }
}

TEST(UIPointer, HigherSortingOrderCanvasIsHitFirst) {
    UIFixture f;
    f.Target("Low", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 300}});
    GameObject* top = f.world.CreateGameObject("TopCanvas");
    auto* topRoot = top->AddComponent<RectTransform>();
    top->AddComponent<Canvas>()->sortingOrder = 5;
    f.Target("High", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}}, topRoot);
    f.canvas->sortingOrder = 1;  // the first canvas, made first, still ranks below
    Graphic* hit = f.ui->Raycast(f.ScreenOf({0, 0}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "High");
    hit = f.ui->Raycast(f.ScreenOf({120, 0}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "Low");
}

TEST(UIPointer, EnterExitDownUpClickInOrder) {
    UIFixture f;
    f.Target("A", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-200, 0}, {100, 100}});
    f.Target("B", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 0}, {100, 100}});
    Vector2 a = f.ScreenOf({-200, 0}), b = f.ScreenOf({200, 0}), none = f.ScreenOf({0, 500});
    f.ui->SetPointer(a, false);
    f.Frame();
    f.Tap(a);
    // Press on A, release on B: A hears up but no click, B is entered.
    f.ui->SetPointer(a, true);
    f.ui->SetPointer(b, true);
    f.ui->SetPointer(b, false);
    f.Frame();
    f.ui->SetPointer(none, false);
    f.Frame();
    EventLog expected = {"A:enter", "A:down",  "A:up", "A:click1", "A:down",
                         "A:exit",  "B:enter", "A:up", "B:exit"};
    EXPECT_EQ(f.log, expected);
}

// What a recording keeps: onEvent is told every event a handler gets (not drags), in order, and a
// sent event reaches its element in the next poll wherever the pointer is, told like the others.
TEST(UIPointer, EveryEventHandedOutIsToldAndSentOnesReachTheirElement) {
    UIFixture f;
    f.Target("A", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-200, 0}, {100, 100}});
    GameObject* b = f.Target("B", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 0}, {100, 100}})->gameObject();
    static const char* kinds[] = {"enter", "exit", "down", "up", "click", "move"};
    EventLog told;
    f.ui->onEvent = [&](PointerEventKind kind, GameObject& go, const PointerEventData& e) {
        told.push_back(go.name() + ":" + kinds[int(kind)] +
                       (kind == PointerEventKind::Click ? std::to_string(e.clickCount) : "") +
                       (kind == PointerEventKind::Move ? "Left" : ""));
    };
    Vector2 a = f.ScreenOf({-200, 0});
    f.Tap(a);
    f.ui->SetPointer(a, true);
    f.ui->SetPointer(a + Vector2{5, 5}, true);  // a drag on A
    f.Frame();
    f.ui->SendMove(MoveDirection::Left);
    f.ui->SetPointer(a, false);
    f.Frame();
    EXPECT_EQ(f.log, (EventLog{"A:enter", "A:down", "A:up", "A:click1", "A:down", "A:moveLeft", "A:up",
                               "A:click2"}));
    EXPECT_EQ(told, f.log);

    // Sent while the pointer rests on A: B gets it, and A is not left.
    told.clear();
    f.log.clear();
    PointerEventData e;
    e.clickCount = 2;
    f.ui->SendEvent(PointerEventKind::Down, b, e);
    f.ui->SendEvent(PointerEventKind::Click, b, e);
    EXPECT_TRUE(f.log.empty()) << "handed out in the poll, not at once";
    f.Frame();
    EXPECT_EQ(f.log, (EventLog{"B:down", "B:click2"}));
    EXPECT_EQ(told, f.log);
    b->SetActive(false);
    f.ui->SendEvent(PointerEventKind::Click, b, e);
    f.Frame();
    EXPECT_EQ(f.log.size(), 2u) << "an inactive element gets nothing";
}

TEST(UIPointer, ClickCountsRepeatsOnTheSameElementWithinTheDoubleClickTime) {
    struct Press {
        float waitBefore;  // real seconds idle before this tap
        const char* element;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
        EventLog clicks;
    };
    // Each tap takes two frames of 0.05 s, so presses of quick taps are 0.1 s apart.
    const Case cases[] = {
        {"single", {{0, "A"}}, {"A:click1"}},
        {"double", {{0, "A"}, {0, "A"}}, {"A:click1", "A:click2"}},
        {"triple", {{0, "A"}, {0, "A"}, {0, "A"}}, {"A:click1", "A:click2", "A:click3"}},
        {"second press too late", {{0, "A"}, {0.25f, "A"}}, {"A:click1", "A:click1"}},
        {"just in time", {{0, "A"}, {0.15f, "A"}}, {"A:click1", "A:click2"}},
        {"another element between", {{0, "A"}, {0, "B"}, {0, "A"}}, {"A:click1", "B:click1", "A:click1"}},
        {"slow then quick", {{0, "A"}, {1, "A"}, {0, "A"}}, {"A:click1", "A:click1", "A:click2"}},
    };
    for (const Case& c : cases) {
        UIFixture f;
        f.Target("A", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-200, 0}, {100, 100}});
        f.Target("B", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 0}, {100, 100}});
        for (const Press& p : c.presses) {
            if (p.waitBefore > 0) f.Frame(p.waitBefore);
            f.Tap(f.ScreenOf({std::string(p.element) == "A" ? -200.0f : 200.0f, 0}));
        }
        EventLog clicks;
        for (const std::string& e : f.log)
            if (e.find(":click") != std::string::npos) clicks.push_back(e);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST(UIPointer, ArrowKeysMoveTheSelectedElement) {
    UIFixture f;
    f.Target("A", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-200, 0}, {100, 100}});
    f.Target("B", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 0}, {100, 100}});
    f.ui->KeyPressed(Key::Left);  // nothing selected yet
    f.Frame();
    f.Tap(f.ScreenOf({-200, 0}));
    f.log.clear();
    f.ui->KeyPressed(Key::Left);
    f.ui->KeyPressed(Key::Space);  // not a move
    f.ui->KeyPressed(Key::Down);
    f.Frame();
    EXPECT_EQ(f.log, (EventLog{"A:moveLeft", "A:moveDown"}));

    f.Tap(f.ScreenOf({0, 600}));  // a press on nothing clears the selection
    f.log.clear();
    f.ui->KeyPressed(Key::Up);
    f.Frame();
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.ui->selected(), nullptr);
}

TEST(UIPointer, OnlyPressesThatMissTheUIReachTheGame) {
    UIFixture f;
    // A feedback overlay over the whole screen (passes presses on), a panel with a button on it,
    // and a bare image (no handler) that still keeps presses.
    RectTransform* overlay = f.Target("Overlay", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    overlay->gameObject()->GetComponent<test::PointerRecorder>()->passesPress = true;
    f.Target("Button", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 400}, {200, 200}});
    f.Element("Panel", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, -400}, {200, 200}})
        ->gameObject()->AddComponent<Image>();
    struct Case {
        const char* name;
        Vector2 at;
        bool game;
    } cases[] = {
        {"the overlay alone", {0, 0}, true},
        {"a button", {0, 400}, false},
        {"an image without a handler", {0, -400}, false},
    };
    for (const Case& c : cases) {
        Input::Reset();
        Vector2 p = f.ScreenOf(c.at);
        EXPECT_EQ(f.ui->TakesPress(p), !c.game) << c.name;
        f.ui->FeedPointer(p, true, true, false);
        EXPECT_EQ(Input::pointerHeld(), c.game) << c.name;
        // Sliding onto the other kind of element while held changes nothing.
        f.ui->FeedPointer(f.ScreenOf(c.game ? Vector2{0, 400} : Vector2{0, 0}), true, false, false);
        EXPECT_EQ(Input::pointerHeld(), c.game) << c.name;
        f.ui->FeedPointer(p, false, false, true);
        EXPECT_FALSE(Input::pointerHeld()) << c.name;
        f.Frame();
    }
    f.log.clear();
    Input::Reset();
    f.ui->FeedPointer(f.ScreenOf({0, 400}), false, true, true);  // press and release in one poll
    f.Frame();
    EXPECT_EQ(f.log, (EventLog{"Button:enter", "Button:down", "Button:up", "Button:click1"})) << "the UI still gets it";
    EXPECT_FALSE(Input::pointerDown());
}

TEST(UIPointer, AKeyClicksTheTopMostUncoveredElementThatAnswersIt) {
    UIFixture f;
    RectTransform* low = f.Target("Low", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 200}});
    low->gameObject()->GetComponent<test::PointerRecorder>()->keys = {Key::Escape};
    RectTransform* other = f.Target("Other", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 600}, {200, 200}});
    other->gameObject()->GetComponent<test::PointerRecorder>()->keys = {Key::Return};
    f.ui->KeyPressed(Key::Escape);
    f.Frame();
    EXPECT_EQ(f.log, (EventLog{"Low:down", "Low:up", "Low:click1"}));

    // A page over the element: its background covers it, and the page's own button answers.
    RectTransform* page = f.Element("Page", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    page->gameObject()->AddComponent<Image>();
    RectTransform* close = f.Target("Close", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, -500}, {200, 200}}, page);
    close->gameObject()->GetComponent<test::PointerRecorder>()->keys = {Key::Escape};
    f.log.clear();
    f.ui->KeyPressed(Key::Escape);
    f.ui->KeyPressed(Key::Space);  // answered by nothing
    f.Frame();
    EXPECT_EQ(f.log, (EventLog{"Close:down", "Close:up", "Close:click1"}));

    close->gameObject()->SetActive(false);  // nothing uncovered answers Escape now
    f.log.clear();
    f.ui->KeyPressed(Key::Escape);
    f.ui->KeyPressed(Key::Return);
    f.Frame();
    EXPECT_TRUE(f.log.empty()) << "covered elements do not answer";
    page->gameObject()->SetActive(false);
    f.ui->KeyPressed(Key::Return);
    f.Frame();
    EXPECT_EQ(f.log, (EventLog{"Other:down", "Other:up", "Other:click1"}));
}

TEST(UIPointer, ButtonsClickOnlyWhenInteractable) {
    UIFixture f;
    RectTransform* panel = f.Element("Panel", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* rt = f.Element("Button", {}, panel);
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Vector2 at = f.ScreenOf({0, 0});
    f.Tap(at);
    EXPECT_EQ(clicks, 1);
    group->interactable = false;
    f.Frame(1);
    f.Tap(at);
    EXPECT_EQ(clicks, 1) << "the group forbids interaction";
    group->interactable = true;
    button->interactable = false;
    f.Frame(1);
    f.Tap(at);
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    f.Frame(1);
    f.Tap(at);
    EXPECT_EQ(clicks, 2);
}

// The walk remembers what it found on each element; adding or removing a component must count.
TEST(UIPointer, ImagesAndGroupsAddedOrRemovedAfterALayoutCount) {
    UIFixture f;
    RectTransform* rt = f.Element("Late", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}});
    Vector2 at = f.ScreenOf({0, 0});
    f.Frame();
    EXPECT_EQ(f.ui->Raycast(at), nullptr);
    auto* image = rt->gameObject()->AddComponent<Image>();
    EXPECT_EQ(f.ui->Raycast(at), image);
    auto* group = rt->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(f.ui->Raycast(at), nullptr);
    f.world.Destroy(group);
    f.Frame();
    EXPECT_EQ(f.ui->Raycast(at), image);
    f.world.Destroy(image);
    f.Frame();
    EXPECT_EQ(f.ui->Raycast(at), nullptr);
}

}  // namespace
}  // namespace engine
