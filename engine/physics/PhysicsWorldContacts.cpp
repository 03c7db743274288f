// PhysicsWorld contacts: touching pairs of shapes from the step's manifolds, one record per pair,
// and their Enter, Stay and Exit against the last step's.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using namespace physics_internal;

void* PhysicsWorld::Impl::PointerOf(ShapeId id) const {
    const ShapeRec* s = shapes.Find(id.value);
    return s ? s->desc.userPointer : nullptr;
}

void PhysicsWorld::Impl::GatherContacts() {
    pairs.clear();
    order.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        auto* w0 = static_cast<const Owner*>(m->getBody0()->getUserPointer());
        auto* w1 = static_cast<const Owner*>(m->getBody1()->getUserPointer());
        if (!w0 || !w1) continue;
        const size_t firstOfManifold = pairs.size();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Near points are kept for now: a pair already touching stays touching within
            // kKeepTouching (below), so a resting contact does not flicker out and back in.
            const float distance = pt.getDistance();
            if (distance > kKeepTouching) continue;
            physics_internal::ContactSide side0, side1;
            const BodyRec* body0 = w0->body;
            const BodyRec* body1 = w1->body;
            if (w0->single) {
                side0 = w0->side;
            } else {
                const ShapeRec* s = ShapeFor(*w0, pt.m_index0);
                if (!s) continue;
                side0 = SideOf(*s);
            }
            if (w1->single) {
                side1 = w1->side;
            } else {
                const ShapeRec* s = ShapeFor(*w1, pt.m_index1);
                if (!s) continue;
                side1 = SideOf(*s);
            }
            if (side0.shape == side1.shape) continue;
            // Bullet's normal points from body 1 to body 0; ours from b to a.
            btVector3 n = pt.m_normalWorldOnB;
            if (side0.order > side1.order) {
                std::swap(side0, side1);
                std::swap(body0, body1);
                n = -n;
            }
            const uint64_t key = (static_cast<uint64_t>(side0.order) << 32) | side1.order;
            const float impulse = pt.getAppliedImpulse();
            // A manifold is one pair of objects, so at most a few pairs of shapes: fold its
            // points in here, in point order, keeping the sort short.
            ContactPairRec* kept = nullptr;
            for (size_t k = firstOfManifold; k < pairs.size(); ++k)
                if (pairs[k].key == key) kept = &pairs[k];
            if (kept) {
                ContactEvent& e = kept->event;
                if (!e.trigger) e.impulse += impulse;
                if (distance < kept->depth) {
                    kept->depth = distance;
                    e.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                    e.normal = FromBt(n);
                }
                continue;
            }
            order.emplace_back(key, static_cast<uint32_t>(pairs.size()));
            ContactPairRec& r = pairs.emplace_back();
            r.key = key;
            r.depth = distance;
            ContactEvent& e = r.event;
            e.trigger = side0.trigger || side1.trigger;
            e.a = ShapeId{side0.shape};
            e.b = ShapeId{side1.shape};
            e.bodyA = BodyId{side0.body};
            e.bodyB = BodyId{side1.body};
            e.userA = side0.user;
            e.userB = side1.user;
            e.bodyUserA = side0.bodyUser;
            e.bodyUserB = side1.bodyUser;
            e.userPointerA = side0.userPointer;
            e.userPointerB = side1.userPointer;
            e.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            e.normal = FromBt(n);
            e.relativeVelocity = FromBt(body0->stepVelocity - body1->stepVelocity);
            e.impulse = e.trigger ? 0.0f : impulse;
        }
    }
    // Small keys sort faster than records; ties (none in practice) keep manifold order.
    std::sort(order.begin(), order.end());
    // One record per pair: the deepest point, the impulses summed.
    merged.clear();
    for (const auto& [key, index] : order) {
        if (!merged.empty() && pairs[merged.back()].key == key) {
            ContactPairRec& kept = pairs[merged.back()];
            const float impulse = kept.event.impulse + pairs[index].event.impulse;
            if (pairs[index].depth < kept.depth) kept = pairs[index];
            kept.event.impulse = impulse;
        } else {
            merged.push_back(index);
        }
    }

    // A new pair touches at distance <= 0; a pair that touched last step keeps touching until
    // its points are further apart than kKeepTouching.
    contacts.clear();
    nowTouching.clear();
    auto emit = [&](const ContactPairRec& r, ContactEvent::Phase phase) {
        contacts.push_back(r.event);
        contacts.back().phase = phase;
    };
    size_t i = 0, j = 0;
    while (i < touching.size() || j < merged.size()) {
        const ContactPairRec* was = i < touching.size() ? &touchingPairs[touching[i]] : nullptr;
        const ContactPairRec* is = j < merged.size() ? &pairs[merged[j]] : nullptr;
        if (!is || (was && was->key < is->key)) {
            emit(*was, ContactEvent::Exit);
            // Its shapes may have gone since: then only their ids are left to go by.
            contacts.back().userPointerA = PointerOf(was->event.a);
            contacts.back().userPointerB = PointerOf(was->event.b);
            ++i;
        } else if (!was || is->key < was->key) {
            if (is->depth <= 0) {
                emit(*is, ContactEvent::Enter);
                nowTouching.push_back(merged[j]);
            }
            ++j;
        } else {
            emit(*is, ContactEvent::Stay);
            nowTouching.push_back(merged[j]);
            ++i;
            ++j;
        }
    }
    std::swap(touchingPairs, pairs);
    std::swap(touching, nowTouching);
}

const std::vector<ContactEvent>& PhysicsWorld::Contacts() const { return impl_->contacts; }
}  // namespace engine
