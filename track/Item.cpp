// Collectible item: scale-in, random facing, spin, rejection period.
#include "track/Item.h"

#include "engine/core/Layers.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "track/ItemCollector.h"
#include "tween/TweenScale.h"

using namespace engine;

namespace cuff {

namespace {
// Frame times are float sums (fifty frames of 0.02 s add up to a hair under 1 s): a period that
// has run its full length to within this must count as over, on the frame that completes it.
constexpr float kTimeTolerance = 1e-4f;
}  // namespace

bool Item::IsRejecting() const { return rejectTimer < REJECT_TIME - kTimeTolerance; }

void Item::Start() {
    if (TweenScale* scale = GetComponent<TweenScale>()) scale->In();
    transform().rotation(Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0));
}

void Item::Update() {
    float dt = Time::deltaTime();
    if (IsRejecting()) rejectTimer += dt;
    if (Transform* mesh = meshArea.get()) mesh->Rotate({0, kSpinSpeed * dt, 0});
}

void Item::OnTriggerEnter(Collider& other) { OnTriggerStay(other); }

void Item::OnTriggerStay(Collider& other) {
    if (collected) return;
    GameObject* go = other.gameObject();
    // The crowd's wide pickup zone gathers bystanders, not items: only the crowd's own body and its
    // members (layer "Player") reach them, so a bigger crowd sweeps more of the track.
    if (!go || go->layer() != LayerMask::NameToLayer("Player")) return;
    if (ItemCollector* collector = go->GetComponentInParent<ItemCollector>()) collector->Collect(*this);
}

}  // namespace cuff
