// Probe: a component that records every lifecycle call it receives, for lifecycle tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace test {

using CallLog = std::vector<std::string>;

// Lifecycle calls other than the updates are appended as "tag:what" to a log the test supplies, so
// probes sharing one log show their order relative to each other; the three update calls only
// raise counters. A hook runs after its entry or count is made, so what it sets off is logged
// later.
class Probe : public engine::Component {
public:
    Probe() = default;
    Probe(CallLog* l, std::string t) : log(l), tag(std::move(t)) {}
    // Not owned, and still written to by OnDestroy, so it must outlive the probe; null turns
    // logging off.
    CallLog* log = nullptr;
    std::string tag = "p";
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onStart;
    std::function<void(Probe&)> onAwake;
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;

protected:
    void Rec(const char* what) {
        if (log) log->push_back(tag + ":" + what);
    }
    void Awake() override {
        Rec("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override {
        Rec("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
};

}  // namespace test
