// Damage number: random start and drift, drag, lifetime and fade.
#include "ui/UIDamageNum.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIGame.h"

using namespace engine;

namespace cuff {

namespace {
// A point inside the unit circle, normalised; a draw at (or next to) the centre has no direction,
// so it is drawn again rather than divided by zero.
Vector2 Direction(Random::Stream& rnd) {
    // Rejecting points outside the circle keeps the directions evenly spread; normalising points
    // of the whole square would favour its diagonals.
    for (;;) {
        Vector2 p{rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f)};
        float m = p.magnitude();
        if (m <= 1.0f && m > 1e-4f) return p * (1.0f / m);
    }
}
}  // namespace

// On false the start position, drift and age have not been set, so the caller has to discard the
// object, as UIDamageNumArea::Add does.
bool UIDamageNum::Set(int damage, const Vector3& worldPos, bool critical) {
    if (Text* label = text.get()) label->text = std::to_string(damage);
    UIGame* ui = UIGame::instance.get();
    Vector2 at;
    if (!ui || !ui->WorldToCanvas(worldPos, at)) return false;
    Random::Stream& rnd = Random::Cosmetic();
    uiPos = at + Direction(rnd) * rnd.Range(radius.x, radius.y);
    // A second, independent direction: the number may drift back across the point as well as away
    // from it.
    curSpeedEmit = Direction(rnd) * rnd.Range(emitSpeed.x, emitSpeed.y);
    rectTransform = GetComponent<RectTransform>();
    if (RectTransform* rt = rectTransform.get()) rt->anchoredPosition(uiPos);
    if (Text* label = text.get()) {
        if (critical) label->color = kCriticalColor;
        // Read after the critical colour is applied, so the fade scales the alpha actually in use.
        baseAlpha_ = label->color.a;
    }
    age_ = 0;
    return true;
}

void UIDamageNum::Update() {
    float dt = Time::deltaTime();
    // Share of the speed lost this frame: drag 4 with dt 0.02 takes 8%. The cap at 1 lets a long
    // frame stop the number instead of reversing it.
    float k = std::min(drag * dt, 1.0f);
    curSpeedEmit = curSpeedEmit + (Vector2{0, 0} - curSpeedEmit) * k;
    uiPos = uiPos + curSpeedEmit * dt;
    if (RectTransform* rt = rectTransform.get()) rt->anchoredPosition(uiPos);
    age_ += dt;
    // With lifetime 1.2 and fadeTime 0.4, the clamp holds full alpha until age 0.8, and age 1.0
    // gives half. A fadeTime of 0 skips the division.
    if (Text* label = text.get(); label && fadeTime > 0)
        label->color.a = baseAlpha_ * std::clamp((lifetime - age_) / fadeTime, 0.0f, 1.0f);
    if (age_ >= lifetime) world().Destroy(gameObject());
}

void UIDamageNum::Reflect(TypeBuilder<UIDamageNum>& t) {
    t.Field(CUFF_MEMBER(UIDamageNum, text))
        .Field(CUFF_MEMBER(UIDamageNum, radius))
        .Field(CUFF_MEMBER(UIDamageNum, emitSpeed))
        .Field(CUFF_MEMBER(UIDamageNum, drag))
        .Field(CUFF_MEMBER(UIDamageNum, lifetime))
        .Field(CUFF_MEMBER(UIDamageNum, fadeTime));
}

}  // namespace cuff
