// The physics world's Bullet world steps exactly as Bullet's own: the same scene in both, every
// pose and velocity compared bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/internal/DynamicsWorld.h"

namespace engine::test {
namespace {

// A floor and a wall, a kinematic paddle sweeping across the floor, a stack of tumbling boxes
// (no sweep threshold) and fast balls thrown at the wall (with one), so the narrowed pass has
// bodies to skip and bodies to keep.
template <class World>
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btBoxShape wallShape{btVector3(0.1f, 3, 20)};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ball{0.2f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* paddle = nullptr;

    btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& t, int flags = 0) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = t;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() | flags);
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    Scene() {
        Add(&floorShape, 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        Add(&wallShape, 0, btTransform(btQuaternion::getIdentity(), btVector3(8, 3, 0)));
        paddle = Add(&box, 0, btTransform(btQuaternion::getIdentity(), btVector3(-6, 0.5f, 0)),
                     btCollisionObject::CF_KINEMATIC_OBJECT);
        paddle->setActivationState(DISABLE_DEACTIVATION);
        for (int i = 0; i < 6; ++i)
            Add(&box, 1, btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f * i), btVector3(-3, 0.5f + 1.01f * i, 0.1f * i)));
        for (int i = 0; i < 3; ++i) {
            btRigidBody* b = Add(&ball, 0.2f, btTransform(btQuaternion::getIdentity(), btVector3(0, 1 + i, -1 + i)));
            b->setLinearVelocity(btVector3(60, 0, 0));  // 1.2 m a step against a 0.2 m wall
            b->setCcdMotionThreshold(0.1f);
            b->setCcdSweptSphereRadius(0.15f);
        }
    }

    void Step() {
        btTransform t = paddle->getWorldTransform();
        t.getOrigin() += btVector3(0.05f, 0, 0);
        paddle->setWorldTransform(t);
        world.stepSimulation(0.02f, 0, 0.02f);
    }
};

TEST(DynamicsWorld, StepsBitForBitAsBulletsOwn) {
    Scene<btDiscreteDynamicsWorld> bullet;
    Scene<physics_internal::DynamicsWorld> ours;
    for (int n = 0; n < 240; ++n) {
        bullet.Step();
        ours.Step();
        for (size_t i = 0; i < bullet.bodies.size(); ++i) {
            const btRigidBody& a = *bullet.bodies[i];
            const btRigidBody& b = *ours.bodies[i];
            ASSERT_EQ(std::memcmp(&a.getWorldTransform(), &b.getWorldTransform(), sizeof(btTransform)), 0)
                << "body " << i << " at step " << n;
            ASSERT_EQ(std::memcmp(&a.getLinearVelocity(), &b.getLinearVelocity(), sizeof(btVector3)), 0)
                << "body " << i << " at step " << n;
            ASSERT_EQ(std::memcmp(&a.getAngularVelocity(), &b.getAngularVelocity(), sizeof(btVector3)), 0)
                << "body " << i << " at step " << n;
        }
    }
    // The scene did what it is for: the balls stopped at the wall, the paddle pushed the stack.
    for (size_t i = 9; i < 12; ++i) EXPECT_LT(ours.bodies[i]->getWorldTransform().getOrigin().x(), 8.0f);
    EXPECT_GT(ours.bodies[3]->getWorldTransform().getOrigin().x(), -2.5f);
}

}  // namespace
}  // namespace engine::test
