// Small builders for physics tests: one body with one shape, and a readable contact log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine::test {

inline ShapeDesc BoxDesc(Vector3 size, bool trigger = false, uint64_t user = 0) {
    ShapeDesc d;
    d.kind = ShapeDesc::Box;
    d.size = size;
    d.isTrigger = trigger;
    d.userId = user;
    return d;
}

inline ShapeDesc SphereDesc(float radius, bool trigger = false, uint64_t user = 0) {
    ShapeDesc d;
    d.kind = ShapeDesc::Sphere;
    d.radius = radius;
    d.isTrigger = trigger;
    d.userId = user;
    return d;
}

struct Single {
    BodyId body;
    ShapeId shape;
};

inline Single Make(PhysicsWorld& w, BodyType type, Vector3 pos, const ShapeDesc& d, float mass = 1, int layer = 0) {
    Single s;
    s.body = w.CreateBody(type, pos, Quaternion::identity(), mass, layer, 1000 + d.userId);
    s.shape = w.AddShape(s.body, d);
    return s;
}

inline const char* PhaseName(ContactEvent::Phase p) {
    return p == ContactEvent::Enter ? "Enter" : (p == ContactEvent::Stay ? "Stay" : "Exit");
}

// Phases of one pair over the steps so far, runs of equal phases written once:
// "Enter Stay Exit" for a pass through.
class PairLog {
public:
    PairLog(ShapeId a, ShapeId b) : a_(std::min(a, b)), b_(std::max(a, b)) {}
    void Read(const PhysicsWorld& w) {
        for (const ContactEvent& e : w.Contacts()) {
            if (e.a != a_ || e.b != b_) continue;
            last = e;
            std::string name = PhaseName(e.phase);
            if (runs.empty() || runs.back() != name) runs.push_back(name);
        }
    }
    std::string Text() const {
        std::string s;
        for (const auto& r : runs) s += (s.empty() ? "" : " ") + r;
        return s;
    }
    std::vector<std::string> runs;
    ContactEvent last;

private:
    ShapeId a_, b_;
};

}  // namespace engine::test
