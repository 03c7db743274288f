// FXAlphaCurve: plays its curve into the opacity of the canvas group and of the UI image on its
// own object (both when both are there), times their alpha at creation when `mutiplier` is set;
// with destroyWhenComplete a holding effect removes its object at the end of its pass.
#pragma once

#include "fx/FXCurve.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace cuff {

class FXAlphaCurve : public FXCurve {
public:
    bool mutiplier = true;  // multiplier: the curve scales the start value
    bool destroyWhenComplete = false;

    float originValue() const { return originValue_; }

    static void Reflect(engine::TypeBuilder<FXAlphaCurve>& t) {
        t.Field(CUFF_MEMBER(FXAlphaCurve, mutiplier)).Field(CUFF_MEMBER(FXAlphaCurve, destroyWhenComplete));
    }

protected:
    void Awake() override;
    void Apply() override;
    void OnComplete() override;

private:
    engine::Ref<engine::CanvasGroup> canvasGrounp;
    engine::Ref<engine::Image> image;
    float originValue_ = 0;
};

}  // namespace cuff
