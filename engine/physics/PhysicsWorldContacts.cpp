// PhysicsWorld contacts: touching pairs of shapes from the step's manifolds, one record per pair,
// and their Enter, Stay and Exit against the last step's.
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using namespace physics_internal;

void* PhysicsWorld::Impl::PointerOf(ShapeId id) const {
    const ShapeRec* s = shapes.Find(id.value);
    return s ? s->desc.userPointer : nullptr;
}

// Keys are two places in the making order, so they use few of their 64 bits: a stable radix
// sort over the bits in use beats a comparison sort for the thousand-odd pairs of a step, and
// orders ties by index as the comparison of (key, index) would.
void PhysicsWorld::Impl::SortByKey() {
    uint64_t used = 0;
    for (const auto& [key, index] : order) used |= key;
    const int bits = 64 - std::countl_zero(used | 1);
    constexpr int kDigit = 11;
    const int passes = (bits + kDigit - 1) / kDigit;
    if (order.size() < 64 || passes > 4) {
        std::sort(order.begin(), order.end());
        return;
    }
    sortScratch.resize(order.size());
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = pass * kDigit;
        uint32_t count[(1u << kDigit) + 1] = {};
        for (const auto& item : order) ++count[((item.first >> shift) & ((1u << kDigit) - 1)) + 1];
        for (uint32_t d = 1; d <= (1u << kDigit); ++d) count[d] += count[d - 1];
        for (const auto& item : order) sortScratch[count[(item.first >> shift) & ((1u << kDigit) - 1)]++] = item;
        std::swap(order, sortScratch);
    }
}

namespace {

// The side of a contact on object o (its owner), for a compound child by index.
ContactSide SideAt(const btCollisionObject* o, int child) {
    const auto* w = static_cast<const Owner*>(o->getUserPointer());
    return w->single ? w->side : SideOf(*ShapeFor(*w, child));
}

}  // namespace

// Runs over every contact point of the step, so it asks only what the collision objects hold in
// the line Bullet has just read (the user pointer and indices: a single shape's place in the
// making order, the body's slot). Which shapes, bodies and user values a pair names is looked
// up once, when it enters; a pair that stays keeps them from the step before, as they cannot
// change without a new key, or without identityEpoch moving on.
void PhysicsWorld::Impl::GatherContacts() {
    pairs.clear();
    order.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->getUserPointer() || !o1->getUserPointer()) continue;
        const uint32_t single0 = static_cast<uint32_t>(o0->getUserIndex());
        const uint32_t single1 = static_cast<uint32_t>(o1->getUserIndex());
        const btVector3& velocity0 = stepVelocities[o0->getUserIndex2()];
        const btVector3& velocity1 = stepVelocities[o1->getUserIndex2()];
        const size_t firstOfManifold = pairs.size();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Near points are kept for now: a pair already touching stays touching within
            // kKeepTouching (below), so a resting contact does not flicker out and back in.
            const float distance = pt.getDistance();
            if (distance > kKeepTouching) continue;
            uint32_t order0 = single0, order1 = single1;
            if (!order0) {
                const ShapeRec* s = ShapeFor(*static_cast<const Owner*>(o0->getUserPointer()), pt.m_index0);
                if (!s) continue;
                order0 = s->order;
            }
            if (!order1) {
                const ShapeRec* s = ShapeFor(*static_cast<const Owner*>(o1->getUserPointer()), pt.m_index1);
                if (!s) continue;
                order1 = s->order;
            }
            if (order0 == order1) continue;
            // Bullet's normal points from body 1 to body 0; ours from b to a.
            btVector3 n = pt.m_normalWorldOnB;
            const bool swapped = order0 > order1;
            if (swapped) {
                std::swap(order0, order1);
                n = -n;
            }
            const uint64_t key = (static_cast<uint64_t>(order0) << 32) | order1;
            const float impulse = pt.getAppliedImpulse();
            // A manifold is one pair of objects, so at most a few pairs of shapes: fold its
            // points in here, in point order, keeping the sort short.
            ContactPairRec* kept = nullptr;
            for (size_t k = firstOfManifold; k < pairs.size(); ++k)
                if (pairs[k].key == key) kept = &pairs[k];
            if (kept) {
                ContactEvent& e = kept->event;
                e.impulse += impulse;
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
            r.objectA = swapped ? o1 : o0;
            r.objectB = swapped ? o0 : o1;
            r.childA = swapped ? pt.m_index1 : pt.m_index0;
            r.childB = swapped ? pt.m_index0 : pt.m_index1;
            ContactEvent& e = r.event;
            e.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            e.normal = FromBt(n);
            e.relativeVelocity = FromBt(swapped ? velocity1 - velocity0 : velocity0 - velocity1);
            e.impulse = impulse;
        }
    }
    // Small keys sort faster than records; ties (none in practice) keep manifold order.
    SortByKey();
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

    // What the pair names: the shapes, bodies and user values (and a trigger pair's impulse).
    auto name = [](ContactPairRec& r) {
        const ContactSide a = SideAt(r.objectA, r.childA), b = SideAt(r.objectB, r.childB);
        ContactEvent& e = r.event;
        e.trigger = a.trigger || b.trigger;
        e.a = ShapeId{a.shape};
        e.b = ShapeId{b.shape};
        e.bodyA = BodyId{a.body};
        e.bodyB = BodyId{b.body};
        e.userA = a.user;
        e.userB = b.user;
        e.bodyUserA = a.bodyUser;
        e.bodyUserB = b.bodyUser;
        e.userPointerA = a.userPointer;
        e.userPointerB = b.userPointer;
    };
    auto keepName = [](ContactPairRec& r, const ContactEvent& was) {
        ContactEvent& e = r.event;
        e.trigger = was.trigger;
        e.a = was.a;
        e.b = was.b;
        e.bodyA = was.bodyA;
        e.bodyB = was.bodyB;
        e.userA = was.userA;
        e.userB = was.userB;
        e.bodyUserA = was.bodyUserA;
        e.bodyUserB = was.bodyUserB;
        e.userPointerA = was.userPointerA;
        e.userPointerB = was.userPointerB;
    };
    const bool renamed = identityEpoch != gatheredEpoch;
    gatheredEpoch = identityEpoch;

    // A new pair touches at distance <= 0; a pair that touched last step keeps touching until
    // its points are further apart than kKeepTouching.
    contacts.clear();
    nowTouching.clear();
    auto emit = [&](ContactPairRec& r, ContactEvent::Phase phase) {
        if (r.event.trigger) r.event.impulse = 0;
        contacts.push_back(r.event);
        contacts.back().phase = phase;
    };
    // The pairs that touch now are copied out in key order while at hand, so the next step
    // walks them in memory order.
    size_t i = 0, j = 0;
    while (i < touchingPairs.size() || j < merged.size()) {
        ContactPairRec* was = i < touchingPairs.size() ? &touchingPairs[i] : nullptr;
        ContactPairRec* is = j < merged.size() ? &pairs[merged[j]] : nullptr;
        if (!is || (was && was->key < is->key)) {
            emit(*was, ContactEvent::Exit);
            // Its shapes may have gone since: then only their ids are left to go by.
            contacts.back().userPointerA = PointerOf(was->event.a);
            contacts.back().userPointerB = PointerOf(was->event.b);
            ++i;
        } else if (!was || is->key < was->key) {
            if (is->depth <= 0) {
                name(*is);
                emit(*is, ContactEvent::Enter);
                nowTouching.push_back(*is);
            }
            ++j;
        } else {
            if (renamed)
                name(*is);
            else
                keepName(*is, was->event);
            emit(*is, ContactEvent::Stay);
            nowTouching.push_back(*is);
            ++i;
            ++j;
        }
    }
    std::swap(touchingPairs, nowTouching);
}

const std::vector<ContactEvent>& PhysicsWorld::Contacts() const { return impl_->contacts; }
}  // namespace engine
