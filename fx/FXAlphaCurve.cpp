// FXAlphaCurve: canvas group and image opacity from a curve.
#include "fx/FXAlphaCurve.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace cuff {

void FXAlphaCurve::Awake() {
    canvasGrounp = GetComponent<CanvasGroup>();
    image = GetComponent<Image>();
    // The image's alpha wins when both are there.
    if (canvasGrounp) originValue_ = canvasGrounp->alpha;
    if (image) originValue_ = image->color.a;
}

void FXAlphaCurve::Apply() {
    const float a = curValue_ * (mutiplier ? originValue_ : 1.0f);
    if (CanvasGroup* g = canvasGrounp.get()) g->alpha = a;
    if (Image* i = image.get()) i->color.a = a;
}

void FXAlphaCurve::OnComplete() {
    if (destroyWhenComplete) world().Destroy(gameObject());
}

}  // namespace cuff
