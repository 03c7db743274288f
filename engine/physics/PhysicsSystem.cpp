// PhysicsSystem: keeps the physics world in step with the scene and hands contacts to components.
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f; }
bool Near(const Vector3& a, const Vector3& b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
bool Near(const Quaternion& a, const Quaternion& b) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::fabs(dot) >= 1.0f - 1e-6f;
}

// Whether the world needs the new description; poses within float noise are the same pose.
bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
    return a.kind == b.kind && Near(a.center, b.center) && Near(a.size, b.size) && Near(a.radius, b.radius) &&
           Near(a.height, b.height) && a.direction == b.direction && Near(a.localPosition, b.localPosition) &&
           Near(a.localRotation, b.localRotation) && Near(a.scale, b.scale) && a.isTrigger == b.isTrigger &&
           a.enabled == b.enabled && a.layer == b.layer;
}

// A hint to start loading the line; volatile, as the compiler would drop a bare hint whose
// result nothing reads.
void Prefetch(const void* p) {
    if (!p) return;
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world), gravity_(world.gravity()) {
    physics_.SetGravity(gravity_);
}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the system (none in a normal teardown) must not call back.
    for (Collider* c : colliders_) c->system_ = nullptr;
    for (Rigidbody* rb : bodies_) rb->system_ = nullptr;
    for (auto& [id, ref] : byUserId_)
        if (Collider* c = ref.get()) c->system_ = nullptr;
}

PhysicsSystem& PhysicsSystem::Get() { return Of(World::Current()); }

PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (PhysicsSystem* s = world.GetSystem<PhysicsSystem>()) return *s;
    return *world.AddSystem(std::make_unique<PhysicsSystem>(world));
}

Collider* PhysicsSystem::ColliderOf(uint64_t userId) const {
    auto it = byUserId_.find(userId);
    return it == byUserId_.end() ? nullptr : it->second.get();
}

Collider* PhysicsSystem::ColliderOf(ShapeId shape) const {
    const ShapeDesc* d = physics_.Shape(shape);
    return d ? ColliderOf(d->userId) : nullptr;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                                    bool includeTriggers) {
    SyncTransforms();
    std::vector<Collider*> out;
    for (ShapeId id : physics_.OverlapSphere(centre, radius, layerMask, includeTriggers))
        if (Collider* c = ColliderOf(id)) out.push_back(c);
    return out;
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                            float maxDistance, uint32_t layerMask, bool includeTriggers) {
    SyncTransforms();
    ShapeRaycastHit h;
    if (!physics_.Raycast(origin, direction, maxDistance, layerMask, h, includeTriggers)) return false;
    Collider* c = ColliderOf(h.shape);
    if (!c) return false;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return true;
}

// ---------------------------------------------------------------- membership

Rigidbody* PhysicsSystem::FindBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->body_ && rb->system_ == this) return rb;
        }
    }
    return nullptr;
}

ShapeDesc PhysicsSystem::MakeDesc(Collider& c, const Rigidbody* rb) const {
    ShapeDesc d;
    c.DescribeShape(d);
    const Transform& t = c.transform();
    d.center = c.center_;
    d.isTrigger = c.isTrigger_;
    d.friction = c.friction_;
    d.bounciness = c.bounciness_;
    d.scale = t.lossyScale();
    d.userId = c.GetInstanceID();
    d.userPointer = &c;
    d.layer = c.gameObject()->layer();
    if (rb && rb->gameObject() != c.gameObject()) {
        const Transform& bt = rb->transform();
        Quaternion inv = Quaternion::Inverse(bt.rotation());
        d.localPosition = inv * (t.position() - bt.position());
        d.localRotation = (inv * t.rotation()).normalized();
    }
    return d;
}

void PhysicsSystem::Attach(Collider& c) {
    Detach(c);
    Rigidbody* rb = FindBody(c);
    ShapeDesc d = MakeDesc(c, rb);
    const Transform& t = c.transform();
    if (rb) {
        c.shape_ = physics_.AddShape(rb->body_, d);
    } else {
        c.ownBody_ = physics_.CreateBody(BodyType::Static, t.position(), t.rotation(), 1.0f, d.layer);
        c.shape_ = physics_.AddShape(c.ownBody_, d);
    }
    c.body_ = rb;
    c.viewStale_ = true;
    c.desc_ = d;
    c.seenVersion_ = t.version();
}

void PhysicsSystem::Detach(Collider& c) {
    if (c.ownBody_)
        physics_.DestroyBody(c.ownBody_);
    else if (c.shape_)
        physics_.RemoveShape(c.shape_);
    c.ownBody_ = {};
    c.shape_ = {};
    c.body_ = nullptr;
    c.viewStale_ = true;
}

void PhysicsSystem::Add(Collider& c) {
    c.system_ = this;
    byUserId_[c.GetInstanceID()] = Ref<Collider>(&c);
    // One waiting in leaving_ is still listed.
    if (!c.shape_ && std::erase(leaving_, &c) == 0) colliders_.push_back(&c);
    Attach(c);
}

void PhysicsSystem::Remove(Collider& c) {
    if (!c.shape_ && std::erase(leaving_, &c) == 0) return;
    Detach(c);
    std::erase(colliders_, &c);
}

void PhysicsSystem::Forget(Collider& c) {
    Remove(c);
    byUserId_.erase(c.GetInstanceID());
}

void PhysicsSystem::Reshape(Collider& c) {
    ShapeDesc d = MakeDesc(c, c.body_);
    physics_.UpdateShape(c.shape_, d);
    c.desc_ = d;
    c.seenVersion_ = c.transform().version();
}

void PhysicsSystem::Add(Rigidbody& rb) {
    if (rb.body_) return;
    rb.system_ = this;
    Transform& t = rb.transform();
    rb.seenLayer_ = rb.gameObject()->layer();
    BodyDesc d;
    d.type = rb.isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
    d.position = t.position();
    d.rotation = t.rotation();
    d.mass = rb.mass_;
    d.layer = rb.seenLayer_;
    d.userId = rb.GetInstanceID();
    d.drag = rb.drag_;
    d.angularDrag = rb.angularDrag_;
    d.useGravity = rb.useGravity_;
    d.constraints = rb.constraints();
    d.detection = rb.collisionDetectionMode_;
    d.velocity = rb.velocity_;
    d.angularVelocity = rb.angularVelocity_;
    rb.body_ = physics_.CreateBody(d);
    rb.seenVersion_ = t.version();
    rb.depth_ = Depth(t);
    rb.moved_ = false;
    bodies_.push_back(&rb);
    orderDirty_ = true;
    // Colliders below that now belong to this body leave their old one.
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->system_ == this && c->shape_ && FindBody(*c) != c->body_) Attach(*c);
}

void PhysicsSystem::Remove(Rigidbody& rb) {
    if (!rb.body_) return;
    rb.velocity_ = physics_.Velocity(rb.body_);
    rb.angularVelocity_ = physics_.AngularVelocity(rb.body_);
    std::vector<Collider*> orphans;
    for (Collider* c : colliders_)
        if (c->body_ == &rb) orphans.push_back(c);
    physics_.DestroyBody(rb.body_);  // its shapes go with it
    rb.body_ = {};
    std::erase(bodies_, &rb);
    // Switched off with the body (its object is going inactive or being destroyed), the colliders
    // below are about to leave too: building them a body each only to take it down a moment later
    // costs more than the body's own removal. They wait for the next sync instead, which attaches
    // any a callback kept on.
    const bool leaving = !rb.gameObject()->activeInHierarchy();
    for (Collider* c : orphans) {
        c->shape_ = {};
        c->body_ = nullptr;
        c->viewStale_ = true;
        if (leaving)
            leaving_.push_back(c);
        else
            Attach(*c);  // the next body up, or static where it stands
    }
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::SyncTransforms() {
    for (Collider* c : leaving_) Attach(*c);
    leaving_.clear();
    if (!(world_.gravity() == gravity_)) {
        gravity_ = world_.gravity();
        physics_.SetGravity(gravity_);
    }
    if (orderDirty_) {
        for (Rigidbody* rb : bodies_) rb->depth_ = Depth(rb->transform());
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
        orderDirty_ = false;
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (i + 8 < bodies_.size()) Prefetch(bodies_[i + 8]);
        if (i + 4 < bodies_.size()) Prefetch(bodies_[i + 4]->gameObject());
        Rigidbody* rb = bodies_[i];
        Transform& t = rb->transform();
        if (t.version() != rb->seenVersion_) {
            physics_.SetPose(rb->body_, t.position(), t.rotation());
            rb->seenVersion_ = t.version();
            rb->moved_ = false;  // the transform's pose wins over an older MovePosition
            int depth = Depth(t);
            if (depth != rb->depth_) orderDirty_ = true;
        }
        int layer = rb->gameObject()->layer();
        if (layer != rb->seenLayer_) {
            physics_.SetLayer(rb->body_, layer);
            rb->seenLayer_ = layer;
        }
    }
    // Index loop: re-attaching never adds or removes entries, but stay safe.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        // Most colliders have nothing new; the cost is reaching them and their objects.
        if (i + 8 < colliders_.size()) Prefetch(colliders_[i + 8]);
        if (i + 4 < colliders_.size()) Prefetch(colliders_[i + 4]->gameObject());
        Collider& c = *colliders_[i];
        const Transform& t = c.transform();
        const int layer = c.gameObject()->layer();
        if (layer == c.desc_.layer) {
            if (t.version() == c.seenVersion_) continue;
            // Only the body's own pose write-back since the last look: the shape is as it was.
            const Rigidbody* own = c.body_ && c.body_->gameObject() == c.gameObject() ? c.body_ : nullptr;
            if (own && c.seenVersion_ == own->writtenFrom_ && t.version() == own->writtenTo_) {
                c.seenVersion_ = t.version();
                continue;
            }
        }
        c.seenVersion_ = t.version();
        // A moved collider may have moved to another parent.
        // Still below the body it had: that body, without a component search up the chain (a body
        // added in between takes its colliders over itself when it is enabled).
        Rigidbody* rb =
            (c.body_ && (c.body_->gameObject() == c.gameObject() || t.IsChildOf(&c.body_->transform())))
                ? c.body_
                : FindBody(c);
        if (rb != c.body_) {
            Attach(c);
            continue;
        }
        if (!rb) {
            physics_.SetPose(c.ownBody_, t.position(), t.rotation());
            if (layer != c.desc_.layer) physics_.SetLayer(c.ownBody_, layer);
        }
        if (rb && rb->gameObject() != c.gameObject()) {
            // Below its body the shape changes only with a transform in between or the body's
            // scale: a crowd's members ride along with every step of its root for free.
            const Transform& bt = rb->transform();
            const uint32_t between = c.seenVersion_ - bt.version();
            const Vector3 bodyScale = bt.lossyScale();
            if (layer == c.desc_.layer && between == c.seenBetween_ && bodyScale == c.seenBodyScale_)
                continue;
            c.seenBetween_ = between;
            c.seenBodyScale_ = bodyScale;
        }
        ShapeDesc d = MakeDesc(c, rb);
        if (!SameShape(d, c.desc_)) {
            physics_.UpdateShape(c.shape_, d);
            c.desc_ = d;
        }
    }
}

void PhysicsSystem::WriteBack() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (i + 8 < bodies_.size()) Prefetch(bodies_[i + 8]);
        if (i + 4 < bodies_.size()) Prefetch(bodies_[i + 4]->gameObject());
        Rigidbody* rb = bodies_[i];
        if (!rb->body_) continue;
        bool dynamic = !rb->isKinematic_;
        if (!(dynamic && !physics_.IsSleeping(rb->body_)) && !rb->moved_) continue;
        Transform& t = rb->transform();
        Vector3 p;
        Quaternion q;
        physics_.GetPositionAndRotation(rb->body_, p, q);
        rb->writtenFrom_ = t.version();
        t.SetPositionAndRotation(p, q);
        rb->writtenTo_ = rb->seenVersion_ = t.version();
        rb->moved_ = false;
    }
}

void PhysicsSystem::FixedStep(float dt) {
    SyncTransforms();
    physics_.Step(dt);
    WriteBack();
    DeliverContacts();
}

// ---------------------------------------------------------------- contacts

namespace {

// Bucket of an event in the delivery order: trigger enter, stay, exit, then collision ones.
int DeliveryBucket(const ContactEvent& e) { return (e.trigger ? 0 : 3) + static_cast<int>(e.phase); }

}  // namespace

// Delivering one event is a chain of loads through objects spread over the heap (collider, its
// life block, its object and the object's components), which would wait on memory at every
// link. So the events ahead are fetched a link at a time: the further ahead, the nearer the
// start of the chain. Only addresses are read; nothing is assumed about what they hold.
void PhysicsSystem::PrefetchContact(const ContactEvent& e, int link) const {
    for (void* side : {e.userPointerA, e.userPointerB}) {
        const auto* c = static_cast<const Collider*>(side);
        if (!c) continue;
        if (link == 0) {
            for (size_t at = 0; at < sizeof(Collider); at += 64)
                Prefetch(reinterpret_cast<const char*>(c) + at);
            continue;
        }
        const GameObject* go = c->gameObject();
        const GameObject* bodyGo = c->body_ ? c->body_->gameObject() : nullptr;
        for (const GameObject* g : {go, bodyGo != go ? bodyGo : nullptr}) {
            if (!g) continue;
            if (link == 1) {
                Prefetch(c->lifeBlock().get());
                Prefetch(g);
                Prefetch(&g->components());
            } else {
                Prefetch(g->lifeBlock().get());
                Prefetch(g->components().data());
            }
        }
    }
}

void PhysicsSystem::DeliverContacts() {
    // Read in place: only the step rebuilds the list, and no callback can step this world
    // (FixedStep runs from the frame loop alone), whatever else it changes.
    const std::vector<ContactEvent>& events = physics_.Contacts();
    if (events.empty()) return;
    // One pass sorts the events into the delivery order, keeping the world's order in a bucket.
    size_t start[7] = {};
    for (const ContactEvent& e : events) ++start[DeliveryBucket(e) + 1];
    for (int k = 1; k < 7; ++k) start[k] += start[k - 1];
    deliveryOrder_.resize(events.size());
    for (size_t i = 0; i < events.size(); ++i)
        deliveryOrder_[start[DeliveryBucket(events[i])]++] = static_cast<uint32_t>(i);
    constexpr size_t kAhead[] = {9, 6, 3};  // events ahead, for each link of the chain
    const size_t n = deliveryOrder_.size();
    for (size_t k = 0; k < n; ++k) {
        for (int link = 0; link < 3; ++link)
            if (k + kAhead[link] < n) PrefetchContact(events[deliveryOrder_[k + kAhead[link]]], link);
        Deliver(events[deliveryOrder_[k]]);
    }
}

namespace {

void Call(Component& comp, bool trigger, ContactEvent::Phase phase, Collider& other, const Collision* c) {
    if (trigger) {
        switch (phase) {
            case ContactEvent::Enter:
                comp.OnTriggerEnter(other);
                break;
            case ContactEvent::Stay:
                comp.OnTriggerStay(other);
                break;
            case ContactEvent::Exit:
                comp.OnTriggerExit(other);
                break;
        }
    } else {
        switch (phase) {
            case ContactEvent::Enter:
                comp.OnCollisionEnter(*c);
                break;
            case ContactEvent::Stay:
                comp.OnCollisionStay(*c);
                break;
            case ContactEvent::Exit:
                comp.OnCollisionExit(*c);
                break;
        }
    }
}

}  // namespace

// Raw pointers are safe across the callbacks: the world frees destroyed things only at the end
// of the frame. Whether a thing is still there is asked of its life block, as a Ref would.
void PhysicsSystem::SendTo(GameObject* target, const ContactEvent& e, Collider& other, const Collision* c) {
    if (!target || !target->IsAlive() || !target->activeInHierarchy()) return;
    // The components as they are now; ones added by the callbacks hear from the next contact on.
    const size_t first = receivers_.size();
    const unsigned bit = static_cast<unsigned>(DeliveryBucket(e));
    for (const auto& comp : target->components())
        if (!comp->skipsContact(bit) && comp->IsAlive()) receivers_.push_back(comp.get());
    const size_t end = receivers_.size();
    for (size_t k = first; k < end; ++k) {
        Component* comp = receivers_[k];
        // Earlier callbacks may have destroyed or deactivated either side.
        if (!comp->IsAlive() || !other.IsAlive() || !target->IsAlive() || !target->activeInHierarchy())
            continue;
        Call(*comp, e.trigger, e.phase, other, c);
    }
    receivers_.resize(first);
}

// What the other side of a collision is told about this collider. Kept on the collider and
// refreshed only when its body changes, so a contact does not build (and count references to)
// three handles per side; the contact's own values are written in for each event.
Collision& PhysicsSystem::SeenByOthers(Collider& c) {
    if (c.viewStale_) {
        c.view_.collider = &c;
        c.view_.rigidbody = c.body_;
        c.view_.gameObject = c.gameObject();
        c.viewStale_ = false;
    }
    return c.view_;
}

void PhysicsSystem::Deliver(const ContactEvent& e) {
    // A shape still in the world hands back its collider; one removed since goes by its id.
    Collider* colliders[2] = {e.userPointerA ? static_cast<Collider*>(e.userPointerA) : ColliderOf(e.userA),
                              e.userPointerB ? static_cast<Collider*>(e.userPointerB) : ColliderOf(e.userB)};
    for (Collider* c : colliders)
        if (!c || !c->IsAlive()) return;  // a side that is gone has nothing to report
    // Everything both sides need, captured before any callback runs.
    GameObject* objects[2];
    GameObject* bodyObjects[2];
    for (int i = 0; i < 2; ++i) {
        const Collider* c = colliders[i];
        objects[i] = c->gameObject();
        bodyObjects[i] = c->body_ && c->body_->gameObject() != objects[i] ? c->body_->gameObject() : nullptr;
    }
    Collision* col[2] = {nullptr, nullptr};
    if (!e.trigger) {
        for (int i = 0; i < 2; ++i) {
            const float sign = i == 0 ? 1.0f : -1.0f;  // the event's normal points from b to a
            Collision& c = SeenByOthers(*colliders[1 - i]);
            c.point = e.point;
            c.normal = e.normal * sign;
            c.relativeVelocity = e.relativeVelocity * -sign;
            c.impulse = c.normal * e.impulse;
            col[i] = &c;
        }
    }
    for (int i = 0; i < 2; ++i) {
        Collider& other = *colliders[1 - i];
        const Collision* cp = col[i];
        SendTo(objects[i], e, other, cp);
        SendTo(bodyObjects[i], e, other, cp);
    }
}

}  // namespace engine
