// Transform hierarchy: world and local values, reparenting with and without keeping the world pose.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

using namespace engine;

namespace {
// Builds small hierarchies in a World and compares their poses with values worked out by hand,
// within a tolerance because rotations leave rounding errors. The setters and getters are two
// views of one pose: a test writes world values and reads local ones, or the reverse, so both
// directions of the conversion are covered. The order of calls matters, since a world value set
// before SetParent is what the keep-world form must preserve. Component lookup is tested here too,
// as it walks the same parent and child links.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, WorldValuesComposeThroughParents) {
    World world;
    GameObject* p = world.CreateGameObject("P");
    GameObject* c = world.CreateGameObject("C", &p->transform());
    p->transform().position({10, 0, 0});
    p->transform().rotation(Quaternion::Euler(0, 90, 0));
    p->transform().localScale({2, 2, 2});
    c->transform().localPosition({0, 0, 1});
    // +z of a parent turned 90 degrees about y points along +x; scale 2 doubles the offset.
    ExpectNear(c->transform().position(), {12, 0, 0});
    ExpectNear(c->transform().forward(), {1, 0, 0});
    ExpectNear(c->transform().lossyScale(), {2, 2, 2});
    // Setting a world position solves for the local one: the offset from the parent is (0, 0, -4),
    // the parent's +x points along world -z, and scale 2 halves the length, giving (2, 0, 0).
    c->transform().position({10, 0, -4});
    ExpectNear(c->transform().localPosition(), {2, 0, 0});
    ExpectNear(p->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
    World world;
    GameObject* p = world.CreateGameObject("P");
    p->transform().position({0, 5, 0});
    p->transform().eulerAngles({0, 180, 0});
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    a->transform().position({1, 0, 0});
    b->transform().position({1, 0, 0});
    // Keeping the world pose rewrites the local values: the offset (1, -5, 0) turned back by 180
    // degrees about y is (-1, -5, 0).
    a->transform().SetParent(&p->transform(), true);
    // Keeping the local values moves the object instead: (1, 0, 0) turned by 180 degrees is (-1,
    // 0, 0), and the parent's height makes it (-1, 5, 0).
    b->transform().SetParent(&p->transform(), false);
    ExpectNear(a->transform().position(), {1, 0, 0});
    ExpectNear(a->transform().localPosition(), {-1, -5, 0});
    ExpectNear(b->transform().localPosition(), {1, 0, 0});
    ExpectNear(b->transform().position(), {-1, 5, 0});
    EXPECT_EQ(p->transform().GetChild(0), &a->transform());
    EXPECT_EQ(p->transform().GetChild(1), &b->transform());
    // Children are indexed in the order they were attached, and an index past the last gives null.
    EXPECT_EQ(p->transform().GetChild(2), nullptr);
    EXPECT_EQ(p->transform().Find("B"), &b->transform());
    // No cycles.
    p->transform().SetParent(&a->transform());
    EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST(Transform, ComponentLookupInChildrenAndParents) {
    World world;
    struct Marker : Component {};
    GameObject* root = world.CreateGameObject("R");
    GameObject* mid = world.CreateGameObject("M", &root->transform());
    GameObject* leaf = world.CreateGameObject("L", &mid->transform());
    auto* deep = leaf->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), deep);
    mid->SetActive(false);
    // leaf was not switched off itself; its inactive parent is enough to hide it unless inactive
    // objects are asked for.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), deep);
    auto* top = root->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(true), deep) << "nearest first: the object itself";
    leaf->GetComponent<Marker>()->enabled(false);
    // A disabled component still counts: the two found are root's own Marker and the disabled one
    // on leaf.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentInParent<Marker>(), top);
}

TEST(Transform, ReparentingUnderAScaledParentKeepsTheWorldPose) {
    struct Case {
        const char* name;
        Vector3 parentScale;
        Vector3 parentEuler;
    };
    const Case cases[] = {
        {"uniform scale, turned", {2, 2, 2}, {0, 90, 0}},
        {"uneven scale, square", {2, 1, 4}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        World world;
        GameObject* p = world.CreateGameObject("P");
        p->transform().position({4, 1, -3});
        p->transform().eulerAngles(c.parentEuler);
        p->transform().localScale(c.parentScale);
        GameObject* child = world.CreateGameObject("C");
        // The child has no parent yet, so these are world values, and the checks after SetParent
        // compare against them.
        child->transform().position({1, 2, 3});
        child->transform().eulerAngles({0, 30, 0});
        child->transform().localScale({1, 1, 1});
        Quaternion before = child->transform().rotation();
        child->transform().SetParent(&p->transform(), true);
        // Names the case in failure messages, since a failure inside ExpectNear reports only the
        // helper's own lines.
        SCOPED_TRACE(c.name);
        ExpectNear(child->transform().position(), {1, 2, 3});
        ExpectNear(child->transform().lossyScale(), {1, 1, 1});
        // q and -q are the same rotation, so the sign of the dot product is dropped. 0.9999 allows
        // a difference of about 1.6 degrees.
        EXPECT_GT(std::fabs(Quaternion::Dot(child->transform().rotation(), before)), 0.9999f);
        // Moving the parent now carries the child along at the parent's scale.
        p->transform().position(p->transform().position() + Vector3(0, 1, 0));
        // The parent's step of 1 in world y reaches the child unscaled, so y goes from 2 to 3 in
        // both cases.
        ExpectNear(child->transform().position(), {1, 3, 3});
    }
}

TEST(Transform, RotateTurnsAboutOwnAxesUnlessAskedForWorldAxes) {
    World world;
    GameObject* self = world.CreateGameObject("Self");
    GameObject* worldAxes = world.CreateGameObject("World");
    for (GameObject* g : {self, worldAxes}) g->transform().eulerAngles({0, 90, 0});  // facing +x
    self->transform().Rotate({90, 0, 0});
    worldAxes->transform().Rotate({90, 0, 0}, true);
    // About its own x (now world -z) the nose pitches down; about world x the +x heading stays.
    ExpectNear(self->transform().forward(), {0, -1, 0});
    ExpectNear(worldAxes->transform().forward(), {1, 0, 0});
    // The forward vector lies on the turning axis and would pass even without a turn; up moving
    // from +y to +z shows that the rotation took place.
    ExpectNear(worldAxes->transform().up(), {0, 0, 1});
}
