// Scene, template and asset files: references, template instances with overrides, copies that
// remap internal references, scene reloads, and one clear error for each kind of bad data.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/Event.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "support/TempAssets.h"

using namespace engine;

namespace fixture {

// Fly follows Ride and so has the value 4, while 1 and 2 belong to no name. The gap lets the tests
// tell a real enum value from just any small number.
enum class Mode { Walk, Ride = 3, Fly };
CUFF_ENUM_NAMES(Mode, Walk, Ride = 3, Fly)

struct Settings : Asset {
    int rate = 60;
    std::vector<std::string> names;
    static void Reflect(TypeBuilder<Settings>& t) { t.Field("rate", &Settings::rate).Field("names", &Settings::names); }
};

// Neither a component nor an asset but a plain value with reflected fields. Holder keeps a list of
// these, so the loader has to read JSON objects nested inside an array field.
struct Pose {
    Vector3 at;
    float weight = 1;
    static void Reflect(TypeBuilder<Pose>& t) { t.Field("at", &Pose::at).Field("weight", &Pose::weight); }
};

// The target of most event tests. Hit takes nothing and adds one, Add takes its amount from the
// data, so the value of hits tells which call arrived and how often.
struct Counter : Component {
    int hits = 0;
    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
    static void Reflect(TypeBuilder<Counter>& t) { t.Field("hits", &Counter::hits).Method("Hit", &Counter::Hit).Method("Add", &Counter::Add); }
};

// Carries a field for each kind of value the tests load: plain values, containers, references, a
// list of structs, an event and a bounded number. The strings given in Reflect are the keys used
// in the JSON texts.
struct Holder : Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vector3 offset;
    Color tint;
    Mode mode = Mode::Walk;
    std::vector<int> list;
    std::map<std::string, float> table;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Counter> counter;
    Ref<Settings> settings;
    Ref<GameObject> prefab;
    std::vector<Ref<GameObject>> others;
    std::vector<Pose> poses;
    Event onFire;
    int slots = 1;  // sizes something: bounded in data
    Vector2Int cell;
    // Range applies to the field registered just before it, here slots, so the two calls must stay
    // next to each other. The bounds 1 and 64 come back in the error messages and in the clamping
    // test.
    static void Reflect(TypeBuilder<Holder>& t) {
        t.Field("flag", &Holder::flag)
            .Field("count", &Holder::count)
            .Field("speed", &Holder::speed)
            .Field("label", &Holder::label)
            .Field("offset", &Holder::offset)
            .Field("tint", &Holder::tint)
            .Field("mode", &Holder::mode)
            .Field("list", &Holder::list)
            .Field("table", &Holder::table)
            .Field("target", &Holder::target)
            .Field("anchor", &Holder::anchor)
            .Field("counter", &Holder::counter)
            .Field("settings", &Holder::settings)
            .Field("prefab", &Holder::prefab)
            .Field("others", &Holder::others)
            .Field("poses", &Holder::poses)
            .Field("onFire", &Holder::onFire)
            .Field("slots", &Holder::slots)
            .Range(1, 64)
            .Field("cell", &Holder::cell);
    }
};

// A one-argument event and the methods it can reach.
struct Sensor : Component {
    // Raised with a Counter. A bound method can receive it if it takes Counter or a base of it,
    // which is what the three methods of Listener are for.
    ArgEvent<Counter> onCount;
    static void Reflect(TypeBuilder<Sensor>& t) { t.Field("onCount", &Sensor::onCount); }
};
// Counted takes the event's exact type, Any takes its base class, and Holders takes an unrelated
// component so that binding it must fail. The list heard keeps the calls in the order they arrive.
struct Listener : Component {
    std::vector<std::string> heard;
    void Counted(Counter* c) { heard.push_back("Counted:" + (c ? c->gameObject()->name() : "null")); }
    void Any(Component* c) { heard.push_back("Any:" + (c ? c->gameObject()->name() : "null")); }
    void Holders(Holder*) {}
    static void Reflect(TypeBuilder<Listener>& t) {
        t.Method("Counted", &Listener::Counted).Method("Any", &Listener::Any).Method("Holders", &Listener::Holders);
    }
};

struct Survivor : Component {
    // Static, so it counts across objects, scene loads and worlds. A test that reads it has to set
    // it back to zero first.
    static int awakes;
    void Awake() override {
        ++awakes;
        world().DontDestroyOnLoad(gameObject());
    }
};
int Survivor::awakes = 0;

// Runs before every test of the fixture, so the same types are registered under the same names
// many times in one process.
void Register() {
    RegisterCoreTypes();
    RegisterType<Settings>("Settings");
    RegisterType<Counter>("Counter");
    RegisterType<Holder>("Holder");
    RegisterType<Survivor>("Survivor");
    RegisterType<Sensor>("Sensor");
    RegisterType<Listener>("Listener");
}

}  // namespace fixture

using fixture::Holder;

// Every test works on a temporary asset folder holding two resources: Rules, an asset of type
// Settings, and Bomb, a template whose references all point to itself or to its child Fuse.
class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::Register();
        Resources::SetAssetRoot(assets.root());
        assets.Write("resources/Rules.json", R"({"type": "Settings", "rate": 30, "names": ["a", "b"]})");
        // Bomb mixes the ways to point at an object: a path of names from the root, as in
        // "Bomb/Fuse", and "." for the object that owns the component. A copy has to redirect all
        // of them.
        assets.Write("resources/Bomb.json", R"({"template": {"name": "Bomb",
            "components": [{"type": "Holder", "target": "Bomb/Fuse", "counter": "Bomb", "anchor": ".",
                            "onFire": [{"target": "Bomb", "component": "Counter", "method": "Hit"}]},
                           {"type": "Counter"}],
            "children": [{"name": "Fuse", "position": [0, 1, 0]}]}})");
    }
    test::TempAssets assets;
};

TEST_F(Loader, ReadsEveryKindOfFieldAndResolvesReferences) {
    // The data refers forward: Level names Other, which comes later in the list. References can
    // therefore only be resolved once all the objects of the scene exist.
    assets.Write("scenes/main.json", R"({
      "settings": {"fixedStep": 0.01, "layers": {"9": "Ground"}},
      "objects": [
        {"name": "Level", "layer": "Ground", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Holder", "flag": true, "count": 4, "speed": 2.5, "label": "减速",
                         "offset": {"x": 1, "z": 2}, "tint": "#FF000080", "mode": "Fly", "list": [1, 2],
                         "table": {"x": 0.5}, "target": "Level/Child", "anchor": "./Child",
                         "counter": "Other", "settings": "Rules", "prefab": {"template": "Bomb"},
                         "others": ["Other", null], "poses": [{"at": [1, 1, 1], "weight": 0.5}],
                         "onFire": [{"target": "Other", "component": "Counter", "method": "Add", "arg": 5},
                                    {"target": "Other", "method": "SetActive", "arg": false}]}],
         "children": [{"name": "Child", "active": false}]},
        {"name": "Other", "components": [{"type": "Counter"}]}
      ]})");
    World world;
    InstallSceneLoader(world, BuildList{{"main"}});
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    GameObject* level = world.Find("Level");
    ASSERT_NE(level, nullptr);
    auto* h = level->GetComponent<Holder>();
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->count, 4);
    EXPECT_EQ(h->label, "减速");
    // The data gives only x and z. A part that is left out keeps its default, here 0 for y.
    EXPECT_EQ(h->offset, Vector3(1, 0, 2));
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(h->mode, fixture::Mode::Fly);
    EXPECT_EQ(h->list, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(h->table["x"], 0.5f);
    // "Level/Child" and "./Child" lead to the same child, one from the scene root and one from the
    // owning object. The child is inactive, so a path must find inactive objects as well.
    EXPECT_EQ(h->target.get(), level->transform().GetChild(0)->gameObject());
    EXPECT_EQ(h->anchor.get(), level->transform().GetChild(0));
    EXPECT_EQ(h->settings->rate, 30);
    EXPECT_TRUE(h->prefab->isTemplate());
    EXPECT_EQ(h->others.size(), 2u);
    // A null in the data takes a place in the list as an empty reference; it is not dropped, which
    // is why the size is 2.
    EXPECT_FALSE(h->others[1]);
    EXPECT_EQ(h->poses.at(0).weight, 0.5f);
    // The settings give the name Ground to layer 9, and the object uses that name, so the settings
    // have to be applied before the objects are read.
    EXPECT_EQ(level->layer(), 9);
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.01f);
    EXPECT_EQ(world.activeSceneName(), "main");

    GameObject* other = h->counter->gameObject();
    // One Invoke runs both bound calls: Add with 5 on the Counter, and SetActive with false. The
    // second names no component, so its method is looked up on the GameObject itself.
    h->onFire.Invoke();
    EXPECT_EQ(h->counter->hits, 5);
    EXPECT_FALSE(other->activeSelf());
}

TEST_F(Loader, InstantiateRemapsReferencesInsideTheCopyOnly) {
    World world;
    GameObject* tpl = Resources::LoadTemplate("Bomb");
    ASSERT_NE(tpl, nullptr);
    GameObject* outside = world.CreateGameObject("Outside");
    // Puts a reference to an object outside the template into the template itself. Every copy
    // takes it along, and it must go on pointing at the same object.
    tpl->GetComponent<Holder>()->others.push_back(outside);

    GameObject* a = Instantiate(tpl, Vector3(5, 0, 0), Quaternion::identity());
    // Copied from the first copy, not from the template, so remapping must also work from a live
    // object. It is made before any event fires, so its counter still starts at 0.
    GameObject* b = Instantiate(a);
    for (GameObject* copy : {a, b}) {
        auto* h = copy->GetComponent<Holder>();
        EXPECT_EQ(h->target.get(), copy->transform().GetChild(0)->gameObject());
        EXPECT_EQ(h->anchor.get(), &copy->transform());
        EXPECT_EQ(h->counter.get(), copy->GetComponent<fixture::Counter>());
        EXPECT_EQ(h->others.back().get(), outside) << "references outside the copy stay";
        // If b's event still pointed at a's counter, b's own count would stay 0 and the next check
        // would fail on the second round.
        h->onFire.Invoke();
        EXPECT_EQ(copy->GetComponent<fixture::Counter>()->hits, 1) << "event targets follow the copy";
    }
    // A call that still led back to the template would have raised this count, damaging every
    // later copy of it.
    EXPECT_EQ(tpl->GetComponent<fixture::Counter>()->hits, 0);
    EXPECT_FALSE(tpl->activeInHierarchy()) << "templates stay inert";
    // Instantiate without a position keeps that of its original, and a was placed at (5, 0, 0).
    EXPECT_EQ(b->transform().position(), Vector3(5, 0, 0));
}

TEST_F(Loader, TemplateInstancesTakeOverrides) {
    assets.Write("scenes/main.json", R"({"objects": [
        {"template": "Bomb", "name": "B1", "position": [0, 0, 9],
         "components": [{"type": "Counter", "hits": 7}],
         "overrides": [{"path": "Fuse", "active": false, "position": [0, 3, 0]}]}]})");
    World world;
    InstallSceneLoader(world, BuildList{{"main"}});
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    GameObject* b1 = world.Find("B1");
    ASSERT_NE(b1, nullptr);
    // The template already has a Counter, so the scene's entry of that type changes the existing
    // one. Adding a second would leave the template's event bound to a counter that never got the
    // 7.
    EXPECT_EQ(b1->GetComponents<fixture::Counter>().size(), 1u) << "override edits the template's component";
    EXPECT_EQ(b1->GetComponent<fixture::Counter>()->hits, 7);
    GameObject* fuse = b1->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(fuse->activeSelf());
    // The override path "Fuse" starts below the root of the instance, so it does not depend on the
    // instance being renamed to B1.
    EXPECT_EQ(fuse->transform().localPosition(), Vector3(0, 3, 0));
    EXPECT_EQ(b1->GetComponent<Holder>()->target.get(), fuse);
}

TEST_F(Loader, SurvivingObjectsOutliveASceneReload) {
    assets.Write("scenes/main.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Survivor"}]},
                                                    {"name": "Plain"}]})");
    fixture::Survivor::awakes = 0;
    World world;
    InstallSceneLoader(world, BuildList{{"main"}});
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    // Ref turns false once its object is destroyed, so it can be asked after the reload. A raw
    // pointer would dangle for Plain.
    Ref<GameObject> keeper = world.Find("Keeper");
    Ref<GameObject> plain = world.Find("Plain");
    // The reload is only asked for here; the Frame call that follows gives the world the chance to
    // carry it out, and the checks come after that.
    world.LoadScene(0);
    world.Frame(0.02f);
    EXPECT_TRUE(keeper) << "kept across the load";
    EXPECT_FALSE(plain) << "the rest is destroyed";
    EXPECT_NE(world.Find("Plain"), nullptr) << "and made again";
    // One Awake comes from the first load and one from the new Keeper of the second load. A total
    // of 3 would mean that the kept object had been woken again.
    EXPECT_EQ(fixture::Survivor::awakes, 2) << "the scene's own copy is made again too";
}

// Two worlds alive at once: what a load or a copy does lands in the world it works in, not in the
// one made last (which the game's shortcuts act on).
TEST_F(Loader, LayerNamesResourcesAndCopiesBelongToTheirOwnWorld) {
    const char* scene = R"({"settings": {"layers": {"9": "Ground"}},
        "objects": [{"name": "Level", "layer": "Ground", "components": [
            {"type": "Holder", "settings": "Rules", "prefab": {"template": "Bomb"}}]}]})";
    World first;
    World second;  // the current world from here on
    // When a test calls LoadSceneText itself it opens and closes the batch around the call. Tests
    // that go through LoadSceneNow do not have to.
    first.BeginBatch();
    LoadSceneText(first, scene, "first.json");
    first.EndBatch();
    EXPECT_EQ(first.layers().NameToLayer("Ground"), 9);
    EXPECT_EQ(second.layers().NameToLayer("Ground"), -1) << "a scene names the layers of its own world";
    EXPECT_EQ(second.layers().LayerToName(9), "");
    EXPECT_EQ(second.layers().LayerToName(0), "Default") << "every world starts with the built-in names";
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1) << "the game's lookups read the current world";

    GameObject* level = first.Find("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->layer(), 9);
    auto* h = level->GetComponent<Holder>();
    ASSERT_TRUE(h->prefab);
    EXPECT_EQ(h->prefab->world(), &first);
    // The second world has not even created its resource cache, so nothing in this load went to
    // the current world by mistake.
    EXPECT_EQ(second.GetSystem<Resources>(), nullptr) << "the references came from the first world's cache";
    // Compares addresses: asking the first world for Rules again must give the very object the
    // scene was given, not a second one read from the file.
    EXPECT_EQ(h->settings.get(), Resources::Of(first).AssetOrThrow("Rules", typeid(fixture::Settings)));

    const size_t before = second.ObjectCount();
    GameObject* copy = Instantiate(h->prefab.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->world(), &first) << "a copy without a parent joins its original's world";
    // Finding the copy by name also shows that the template, which bears the same name, is not
    // found as a normal object of the world.
    EXPECT_EQ(first.Find("Bomb"), copy);
    EXPECT_EQ(second.ObjectCount(), before);

    second.BeginBatch();
    // The name Ground was given to a layer in the first world only. Loading without an exception
    // would mean that layer names are shared between worlds.
    try {
        LoadSceneText(second, R"({"objects": [{"name": "A", "layer": "Ground"}]})", "second.json");
        ADD_FAILURE() << "the second world has no layer named Ground";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown layer \"Ground\""), std::string::npos) << e.what();
    }
    second.EndBatch();
}

TEST_F(Loader, BadDataGivesOneLineNamingFileObjectAndField) {
    using namespace std::string_literals;
    // Each row is a whole scene and a part of the message it must give. Rows with a NUL byte use
    // the s suffix, which keeps the full length; a plain C string would end at that byte.
    struct Case {
        std::string scene;
        const char* expected;
    } cases[] = {
        {R"({"objects": [)", "not valid JSON"},
        {R"({"objects": [], "extra": 1})", "unknown key 'extra'"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "A: unknown key 'colour'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "A: unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "sped": 1}]}]})", "A: Holder.sped: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "x"}]}]})",
         "A: Holder.count: expected an integer, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mode": "Swim"}]}]})",
         "Holder.mode: unknown value \"Swim\" (one of Walk, Ride, Fly)"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "target": "A/C"}]}]}]})",
         "A/B: Holder.target: no object at path 'A/C'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "counter": "A"}]}]})",
         "Holder.counter: 'A' has no component of the referenced type"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "settings": "Missing"}]}]})",
         "resource \"Missing\" not found"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "settings": "../build"}]}]})",
         "rejected"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "settings": "/etc/passwd"}]}]})",
         "rejected"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "prefab": {"template": "Rules"}}]}]})",
         "template resource"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "onFire": [{"target": "A", "method": "Nope"}]}]}]})",
         "Holder.onFire: no method 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Listener"}, {"type": "Holder", "onFire": [
             {"target": "A", "component": "Listener", "method": "Counted", "arg": "A"}]}]}]})",
         "Holder.onFire: no Counter on 'A'"},
        {R"({"objects": [{"template": "Bomb", "overrides": [{"path": "Wick"}]}]})", "no object at path 'Wick'"},
        {R"({"objects": [{"name": "A", "layer": "Lava"}]})", "A: layer: unknown layer \"Lava\""},
        // Numbers beyond what the parser or the field can hold.
        {R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})", "not valid JSON: number overflow"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speed": 1e300}]}]})",
         "A: Holder.speed: 1e+300 is out of range (a float)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": 2147483648}]}]})",
         "A: Holder.count: 2147483648 is out of range (-2147483648..2147483647)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": -3e12}]}]})", "is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "cell": [1e10, 0]}]}]})",
         "Holder.cell: [10000000000.0,0] is out of range (integers)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mode": 4294967299}]}]})",
         "Holder.mode: no enum value 4294967299"},
        {R"({"objects": [{"name": "A", "layer": 4294967304}]})", "A: layer: expected a layer name or a number 0..31"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter"}, {"type": "Holder", "onFire": [
             {"target": "A", "component": "Counter", "method": "Add", "arg": 9999999999}]}]}]})",
         "A: Holder.onFire: 9999999999 is out of range (-2147483648..2147483647)"},
        // Counts that size something have their own bounds.
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "slots": 2000000000}]}]})",
         "A: Holder.slots: 2000000000 is out of range (1..64)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "slots": 0}]}]})", "out of range (1..64)"},
        // A step that would make one frame run for ever.
        {R"({"settings": {"fixedStep": 1e-30}, "objects": []})", "settings: fixedStep: expected a step of 0.0001"},
        {R"({"settings": {"layers": {"": "Ground"}}, "objects": []})", "bad layer entry ''"},
        // Text after a NUL byte, and names that would break the line or reach the terminal.
        {"{\"objects\": []}\0{\"objects\": 5}"s, "not valid JSON: a NUL byte at offset 15"},
        {R"({"objects": [{"name": "A\u001b[2J\nB", "colour": 1}]})", "A\\x1b[2J\\x0aB: unknown key 'colour'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "settings": "x\u0000y"}]}]})",
         "resource name \"x\\0y.json\" rejected: it contains a NUL byte"},
    };
    // Some numbers are chosen to look valid once cut to 32 bits: 4294967299 is 2^32 + 3 and would
    // become the enum value Ride, and 4294967304 is 2^32 + 8 and would become layer 8. Both must
    // be refused before any narrowing.
    for (const Case& c : cases) {
        std::filesystem::path file = assets.Write("scenes/bad.json", c.scene);
        World world;
        InstallSceneLoader(world, BuildList{{"bad"}});
        std::string error;
        EXPECT_FALSE(world.LoadSceneNow(0, error)) << c.scene;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        // In the row about the NUL byte, the text {"objects": []} fills offsets 0 to 14, so the
        // message has to say 15.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << "no escape codes";
        // Many rows fail only after their first object was made. The loader must take such objects
        // away again, so that a failed load leaves the world empty.
        EXPECT_TRUE(world.RootObjects().empty()) << "nothing half-built is left: " << c.scene;
    }
}

TEST_F(Loader, NestingIsBoundedWithOneLineAndNoCrash) {
    // One object with `levels` levels of "children" below and including it, innermost last.
    auto tree = [](int levels, const std::string& innermost = "{}") {
        std::string text = innermost;
        // Starts at 1 because the innermost text is already one level: tree(3) wraps it twice, and
        // tree(1) returns it unchanged.
        for (int i = 1; i < levels; ++i) text = R"({"name": "n", "children": [)" + text + "]}";
        return text;
    };
    // The object limit is met well before the text limit. With 101 object levels the JSON is 2 +
    // 101 + 100 = 203 levels deep, under 512, so the message is about objects; with 5000 the
    // parser refuses first.
    auto chain = [&](int levels, const std::string& innermost = "{}") {
        return R"({"objects": [)" + tree(levels, innermost) + "]}";
    };
    // The limit counts a template's own levels on top of the place where it is used. Chain(41) has
    // 40 levels above the instance, and 40 + 60 = 100 just fits; chain(42) gives 101 and fails.
    assets.Write("resources/Tall.json", R"({"template": )" + tree(60) + "}");
    struct Case {
        std::string scene;
        const char* expected;  // nullptr: loads
    } cases[] = {
        {chain(kMaxObjectNesting), nullptr},
        {chain(kMaxObjectNesting + 1), "objects nested deeper than 100 levels"},
        {chain(5000), "nested deeper than 512 levels"},  // the text alone is too deep
        {chain(41, R"({"template": "Tall"})"), nullptr},   // 40 levels above a template 60 tall
        {chain(42, R"({"template": "Tall"})"), "nested deeper than 100 levels (with template 'Tall')"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "list": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}]}]}",
         "nested deeper than 512 levels"},
    };
    for (const Case& c : cases) {
        std::filesystem::path file = assets.Write("scenes/deep.json", c.scene);
        World world;
        InstallSceneLoader(world, BuildList{{"deep"}});
        std::string error;
        bool loaded = world.LoadSceneNow(0, error);
        if (!c.expected) {
            EXPECT_TRUE(loaded) << error;
            continue;
        }
        // Reaching this line at all is part of the test: recursing once per level through 100000
        // brackets could use up the stack before any message was made.
        EXPECT_FALSE(loaded);
        EXPECT_NE(error.find(file.string() + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(world.RootObjects().empty());
    }
}

// A world's first scene load parses the resource files ahead on helper threads: it must build the
// same objects and report a broken resource file in the same words as a load that reads each file
// when it gets to it.
TEST_F(Loader, ReadingResourcesAheadChangesNeitherObjectsNorMessages) {
    using namespace std::string_literals;
    assets.Write("resources/parts/Crate.json", R"({"template": {"name": "Crate", "position": [1, 2, 3],
        "components": [{"type": "Holder", "settings": "Rules", "count": 5}]}})");
    // These fail at different stages. The first three are refused as text, while the last is good
    // JSON whose field has the wrong type, so it fails only when the asset is built.
    const std::pair<std::string, const char*> broken[] = {
        {R"({"template": {"name": "Cut")", "not valid JSON"},
        {"{\"type\": \"Settings\"}\0{}"s, "a NUL byte at offset 20"},
        {std::string(600, '[') + std::string(600, ']'), "nested deeper than 512 levels"},
        {R"({"type": "Settings", "rate": "fast"})", "Settings.rate: expected an integer"},
    };
    // Loads the same scene file in a new world by one of two ways: through the build list, or
    // directly with LoadSceneFile. Returns true only if the load worked and Crate is there, and
    // leaves the message in error otherwise.
    auto load = [&](bool throughBuildList, std::string& error) {
        World world;
        bool ok = true;
        if (throughBuildList) {
            InstallSceneLoader(world, BuildList{{"main"}});
            ok = world.LoadSceneNow(0, error);
        } else {
            try {
                world.BeginBatch();
                LoadSceneFile(world, assets.root() / "scenes" / "main.json");
                world.EndBatch();
            } catch (const LoadError& e) {
                error = e.what();
                ok = false;
            }
        }
        // Looked up only after a successful load. The field checks that follow also show that a
        // resource used by another one, Rules inside Crate, arrived intact.
        GameObject* crate = ok ? world.Find("Crate") : nullptr;
        if (ok && crate) {
            EXPECT_EQ(crate->transform().localPosition(), Vector3(1, 2, 3));
            EXPECT_EQ(crate->GetComponent<Holder>()->count, 5);
            EXPECT_EQ(crate->GetComponent<Holder>()->settings->rate, 30);
        }
        return ok && crate;
    };
    assets.Write("scenes/main.json", R"({"objects": [{"template": "parts/Crate"}]})");
    std::string error;
    EXPECT_TRUE(load(true, error)) << error;
    for (const auto& [text, problem] : broken) {
        SCOPED_TRACE(problem);
        std::filesystem::path file = assets.Write("resources/parts/Bad.json", text);
        // The good resource comes first and the broken one is used by the second object, so a load
        // that reads files in turn meets the error only after Crate has been built.
        assets.Write("scenes/main.json", R"({"objects": [{"template": "parts/Crate"},
            {"name": "B", "components": [{"type": "Holder", "settings": "parts/Bad"}]}]})");
        std::string ahead, direct;
        EXPECT_FALSE(load(true, ahead));
        EXPECT_FALSE(load(false, direct));
        // The two messages must match completely. The next two checks are still needed, since both
        // ways could give the same wrong message.
        EXPECT_EQ(ahead, direct);
        EXPECT_NE(ahead.find(file.string() + ": "), std::string::npos) << ahead;
        EXPECT_NE(ahead.find(problem), std::string::npos) << ahead;
    }
}

TEST_F(Loader, BuildListNamesStayInsideTheScenesFolder) {
    std::filesystem::create_directories(assets.root() / "outside");
    assets.Write("outside/secret.json", R"({"objects": []})");
    // The link lies inside the scenes folder but leads out of it, and secret.json does exist there
    // with valid content. The refusal can then not come from a missing or broken file.
    std::filesystem::create_directory_symlink(assets.root() / "outside", assets.root() / "scenes" / "linked");
    // The raw string puts two backslashes into the JSON text, which the parser reads as one, so
    // the name to be checked is a\b.
    for (const char* name : {R"(../outside/secret)", R"(/etc/passwd)", R"(linked/secret)", R"(a\\b)"}) {
        assets.Write("build.json", std::string(R"({"scenes": [")") + name + "\"]}");
        try {
            BuildList::Load(assets.root());
            ADD_FAILURE() << name << " was accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("build.json: scenes: resource name"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("rejected"), std::string::npos) << e.what();
        }
    }
    // A list made in code is checked again when a scene of it loads.
    World world;
    // Building the list directly skips BuildList::Load and its check. Installing it gives no error
    // yet; the bad name is reported by LoadSceneNow.
    InstallSceneLoader(world, BuildList{{"../outside/secret"}});
    std::string error;
    EXPECT_FALSE(world.LoadSceneNow(0, error));
    EXPECT_NE(error.find("rejected"), std::string::npos) << error;
}

TEST_F(Loader, TextInMemoryReadsLikeAFile) {
    World world;
    world.BeginBatch();
    // The last argument stands where a file path would in messages, so text from memory can be
    // traced as well.
    LoadSceneText(world, R"({"objects": [{"name": "M", "components": [{"type": "Holder", "count": 2}]}]})", "<mem>");
    world.EndBatch();
    ASSERT_NE(world.Find("M"), nullptr);
    EXPECT_EQ(world.Find("M")->GetComponent<Holder>()->count, 2);
    GameObject* tpl = LoadTemplateText(world, R"({"template": {"name": "T", "children": [{"name": "U"}]}})", "<mem>");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isTemplate());
    auto asset = LoadAssetText(world, R"({"type": "Settings", "rate": 5})", "<mem>", "S");
    // The cast is valid because the text names the type Settings. The name "S" becomes the asset's
    // resourceName and is separate from the label used in messages.
    EXPECT_EQ(static_cast<fixture::Settings*>(asset.get())->rate, 5);
    EXPECT_EQ(asset->resourceName(), "S");
    try {
        LoadAssetText(world, R"({"type": "Settings", "rate": 1e400})", "memory #2", "S");
        ADD_FAILURE();
    } catch (const LoadError& e) {
        // Position 0 makes this a prefix test: the message must begin with the label that was
        // passed in, not merely contain it. 1e400 is too large even for a double.
        EXPECT_EQ(std::string(e.what()).rfind("memory #2: not valid JSON: number overflow", 0), 0u) << e.what();
    }
}

TEST_F(Loader, FieldsRoundTripThroughJsonText) {
    fixture::Settings s;
    s.rate = 12;
    s.names = {"x"};
    const TypeInfo* info = TypeRegistry::Get().Of(s);
    std::string text = WriteFieldsJson(s, *info);
    // Starts with rate 60 and no names, both different from what was written, so the values
    // checked below can only have come from the text.
    fixture::Settings back;
    std::string error;
    ASSERT_TRUE(ReadFieldsJson(back, *info, text, error)) << error;
    EXPECT_EQ(back.rate, 12);
    EXPECT_EQ(back.names, (std::vector<std::string>{"x"}));
    // A boolean is not taken as the number 1, and the error names the type and the field just as
    // it does when a file is loaded.
    EXPECT_FALSE(ReadFieldsJson(back, *info, R"({"rate": true})", error));
    EXPECT_NE(error.find("Settings.rate: expected an integer"), std::string::npos) << error;
}

// A call bound without an argument receives the object the event is raised with, through a
// method taking its type or a base; with an "arg" it keeps that fixed object. A method taking an
// unrelated type cannot be bound.
TEST_F(Loader, OneArgumentEventsHandTheirObjectToBoundMethods) {
    // Only the first of the three calls depends on the parameter, so the same scene can be loaded
    // with a method that fits and, at the end, with one that does not.
    auto scene = [](const std::string& method) {
        return R"({"objects": [
            {"name": "Ears", "components": [{"type": "Listener"}]},
            {"name": "Fixed", "components": [{"type": "Counter"}]},
            {"name": "Eye", "components": [{"type": "Sensor", "onCount": [
                {"target": "Ears", "component": "Listener", "method": ")" + method + R"("},
                {"target": "Ears", "component": "Listener", "method": "Any"},
                {"target": "Ears", "component": "Listener", "method": "Counted", "arg": "Fixed"}]}]}]})";
    };
    assets.Write("scenes/main.json", scene("Counted"));
    World world;
    InstallSceneLoader(world, BuildList{{"main"}});
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    auto* sensor = world.Find("Eye")->GetComponent<fixture::Sensor>();
    auto* ears = world.Find("Ears")->GetComponent<fixture::Listener>();
    GameObject* hit = world.CreateGameObject("Hit");
    auto* counter = hit->AddComponent<fixture::Counter>();
    fixture::Counter* fromCode = nullptr;
    sensor->onCount.AddListener([&](fixture::Counter* c) { fromCode = c; });
    sensor->onCount.Invoke(counter);
    // The fixed argument names an object; a method taking a component gets that component of it.
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"Counted:Hit", "Any:Hit", "Counted:Fixed"}));
    EXPECT_EQ(fromCode, counter);
    // A copy keeps the bound calls, not the code listener.
    fixture::Sensor copy;
    // Assigning the event copies its three bound calls, but the lambda added above stays with the
    // original. A copied component therefore never runs code that was registered on another one.
    copy.onCount = sensor->onCount;
    EXPECT_EQ(copy.onCount.calls().size(), 3u);
    EXPECT_EQ(copy.onCount.listenerCount(), 0u);

    assets.Write("scenes/main.json", scene("Holders"));
    World other;
    InstallSceneLoader(other, BuildList{{"main"}});
    // The mismatch is found while the scene loads, so a wrongly bound method never waits for the
    // event to be raised.
    EXPECT_FALSE(other.LoadSceneNow(0, error));
    EXPECT_NE(error.find("Sensor.onCount: method 'Holders' cannot take this event's Counter"), std::string::npos)
        << error;
}

TEST_F(Loader, LenientReadKeepsWhatReadsBackAndClampsNumbers) {
    const TypeInfo* info = TypeRegistry::Get().Find("Holder");
    struct Case {
        const char* text;
        int count;
        int slots;
        float speed;
        std::vector<int> list;
        // Parts of the messages in the order they are reported. The order is part of the check: in
        // the second row bogus comes before count, although the text has them the other way round.
        std::vector<const char*> problems;
    } cases[] = {
        {R"({"count": 3, "slots": 9, "speed": 2, "list": [4]})", 3, 9, 2, {4}, {}},
        {R"({"count": "x", "slots": 9, "bogus": 1, "list": [1, "y"]})", 0, 9, 0, {7},
         {"Holder.bogus: unknown field", "Holder.count: expected an integer", "Holder.list[1]: expected an integer"}},
        {R"({"count": 2147483648, "slots": -5, "speed": -1e300})", 2147483647, 1, -3.4028235e38f, {7},
         {"Holder.count: 2147483648 is out of range (-2147483648..2147483647), clamped to 2147483647",
          "Holder.slots: -5 is out of range (1..64), clamped to 1", "Holder.speed: -1e+300 is out of range (a float)"}},
    };
    // In the last row the values move to the nearest bound: 2147483648 becomes 2147483647, -5
    // becomes 1, and -1e300 becomes the lowest float. A value of the wrong type has no nearest
    // bound, so count stays 0 in the second row.
    for (const Case& c : cases) {
        Holder h;
        // A starting value that occurs in no row. It tells a list left alone from one that was
        // emptied, and from one holding just the 1 read before the bad "y".
        h.list = {7};
        std::vector<std::string> problems;
        // Single bad fields do not make the read fail: it still returns true and reports them in
        // problems. False is kept for text such as the array below, which is no object at all.
        EXPECT_TRUE(ReadFieldsJsonLenient(h, *info, c.text, problems, "save.json")) << c.text;
        EXPECT_EQ(h.count, c.count) << c.text;
        EXPECT_EQ(h.slots, c.slots) << c.text;
        EXPECT_EQ(h.speed, c.speed) << c.text;
        EXPECT_EQ(h.list, c.list) << "a list that fails half-way is left as it was: " << c.text;
        // An ASSERT, because the loop below uses the same index in both lists and would run past
        // the end of the shorter one if their sizes differed.
        ASSERT_EQ(problems.size(), c.problems.size()) << c.text;
        for (size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(problems[i].rfind("save.json: ", 0), 0u) << problems[i];
            EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
        }
    }
    Holder h;
    std::vector<std::string> problems;
    EXPECT_FALSE(ReadFieldsJsonLenient(h, *info, "[1, 2]", problems, "save.json"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("expected a JSON object, got an array"), std::string::npos) << problems[0];
}
