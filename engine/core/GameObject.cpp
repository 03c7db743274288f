// GameObject activation and component attachment.
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World* world, std::string n) : world_(world), transform_(this) { name(std::move(n)); }

GameObject::~GameObject() {
    // Components go first, while the object is still there for their destructors to look at.
    for (auto& c : components_) c->MarkDeadFor();
    components_.clear();
    MarkDead();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    if (isTemplate_) return raw;
    world_->RegisterComponent(raw);
    if (activeInHierarchy_) raw->Activate();
    return raw;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (isTemplate_ || world_->InBatch() || destroying_) return;
    Transform* p = transform_.parent();
    bool parentActive = !p || p->gameObject()->activeInHierarchy_;
    PropagateActive(parentActive);
}

void GameObject::PropagateActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !isTemplate_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Index loops: callbacks may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) {
            if (!activeInHierarchy_) return;  // a callback deactivated us again
            components_[i]->Activate();
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->Deactivate();
    }
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        if (activeInHierarchy_ != now) return;
        transform_.children()[i]->gameObject()->PropagateActive(now);
    }
}

}  // namespace engine
