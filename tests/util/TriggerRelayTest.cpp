// ColliderTriggerEventReceiver wired in a data file: the entering and leaving collider reach a
// method bound without an argument, colliders of other layers are not relayed, and a bound method
// that cannot take a collider is a load error naming the method.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/SceneLoader.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "support/TempAssets.h"
#include "util/ColliderTriggerEventReceiver.h"
#include "util/UtilTypes.h"

namespace {

using namespace engine;

// What reached the bound methods: "Entered:Member", "Left:Member".
class TouchLog : public Component {
public:
    std::vector<std::string> seen;
    // A null collider is logged as "null", so a call that arrives without its argument shows up as
    // a failed comparison instead of a crash.
    void Entered(Collider* c) { seen.push_back("Entered:" + (c ? c->gameObject()->name() : "null")); }
    void Left(Collider* c) { seen.push_back("Left:" + (c ? c->gameObject()->name() : "null")); }
    // Takes a Rigidbody, so binding it to a Collider event has to be refused at load; the body
    // stays empty because no test expects it to run.
    void Bodies(Rigidbody*) {}
    // The scene text names its bound methods by these strings, so each one must match the "method"
    // values that Scene writes.
    static void Reflect(TypeBuilder<TouchLog>& t) {
        t.Method("Entered", &TouchLog::Entered).Method("Left", &TouchLog::Left).Method("Bodies", &TouchLog::Bodies);
    }
};

// Only the enter binding varies; leaving is bound to Left in every scene. Both movers start at z
// -8 and differ in name, x and layer, so a missing "Stranger" in the log comes down to the layer
// mask.
std::string Scene(const std::string& enterMethod) {
    auto mover = [](const char* name, const char* layer, int x) {
        return std::string(R"({"name": ")") + name + R"(", "layer": ")" + layer + R"(", "position": [)" +
               std::to_string(x) +
               R"(, 0, -8], "components": [{"type": "Rigidbody", "isKinematic": true},
                {"type": "SphereCollider", "radius": 0.5}]})";
    };
    return R"({"settings": {"layers": {"11": "Player", "12": "Crowd Edge"}}, "objects": [
        {"name": "Area", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [10, 4, 4]},
            {"type": "ColliderTriggerEventReceiver", "layerMask": ["Player"],
             "onTriggerEnter": [{"target": "Listener", "component": "TouchLog", "method": ")" +
           enterMethod + R"("}],
             "onTriggerExit": [{"target": "Listener", "component": "TouchLog", "method": "Left"}]}]},
        {"name": "Listener", "components": [{"type": "TouchLog"}]},
        )" + mover("Member", "Player", -2) +
           "," + mover("Stranger", "Crowd Edge", 2) + "]}";
}

struct TriggerRelay : ::testing::Test {
    test::TempAssets assets;
    World world;
    void SetUp() override {
        RegisterCoreTypes();
        RegisterPhysicsTypes();
        cuff::RegisterUtilTypes();
        RegisterType<TouchLog>("TouchLog");
        PhysicsSystem::Of(world);
        // Equal to the step MoveTo passes to Frame, so a frame advances time by one fixed step.
        world.time().fixedDeltaTime = 0.02f;
    }
    void Load(const std::string& text) {
        world.BeginBatch();
        try {
            LoadSceneFile(world, assets.Write("scenes/relay.json", text));
        } catch (...) {
            // The batch is closed on failure too, then the error travels on to the test that
            // expects it.
            world.EndBatch();
            throw;
        }
        world.EndBatch();
        // Starts run only once the batch is closed, and before a test moves anything.
        world.RunPendingStarts();
    }
    // Both movers to z, then a few steps.
    void MoveTo(float z) {
        for (const char* name : {"Member", "Stranger"}) {
            Transform& t = world.Find(name)->transform();
            // Keeps x, so the movers stay apart at -2 and 2 and never share a spot.
            t.position({t.position().x, 0, z});
        }
        for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    }
};

TEST_F(TriggerRelay, HandsTheColliderOfARelayedLayerToTheBoundMethod) {
    Load(Scene("Entered"));
    auto* log = world.Find("Listener")->GetComponent<TouchLog>();
    // From -8 to 0 puts both spheres inside the box, which is 4 deep in z; 8 is well past it.
    // Comparing the whole list also catches duplicate calls and any entry from Stranger.
    MoveTo(0);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Entered:Member"}));
    MoveTo(8);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Entered:Member", "Left:Member"}));
    // Code listeners hear the same, after the bound calls.
    auto* relay = world.Find("Area")->GetComponent<cuff::ColliderTriggerEventReceiver>();
    std::string heard;
    relay->onTriggerEnter.AddListener([&](Collider* c) { heard = c->gameObject()->name(); });
    MoveTo(0);
    EXPECT_EQ(heard, "Member");
    // The last entry was "Left:Member" before this move, so this proves the bound method ran again
    // beside the listener.
    EXPECT_EQ(log->seen.back(), "Entered:Member");
}

TEST_F(TriggerRelay, AMethodThatCannotTakeAColliderIsALoadError) {
    try {
        // Bodies is a registered method, so the load fails over its parameter type and not over an
        // unknown name.
        Load(Scene("Bodies"));
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("method 'Bodies' cannot take this event's Collider"), std::string::npos)
            << e.what();
    }
}

}  // namespace
