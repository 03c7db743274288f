// TweenMaterial: instant material swaps.
#include "tween/TweenMaterial.h"

#include "tween/TargetLookup.h"

namespace cuff {

// Goes straight to Assign because State() would return early when startState equals the stored
// state, leaving the renderer's authored material in place. The startState also replaces any state
// set before this runs.
void TweenMaterial::Start() {
    state = startState;
    Assign(state);
}

void TweenMaterial::Assign(bool in) {
    if (engine::MeshRenderer* r = renderer.Get(*this)) r->material = in ? valueIn : valueOut;
}

void TweenMaterial::State(bool v) {
    if (v == state) return;
    state = v;
    Assign(v);
}

void TweenMaterial::In() {
    if (!state) State(true);
}

void TweenMaterial::Out() {
    if (state) State(false);
}

void TweenMaterial::ForceSetState(bool s) {
    state = s;
    Assign(s);
}

// Setting the state to false first lets In() pass its check, so valueIn is assigned even when the
// state was already in.
void TweenMaterial::ForceIn() {
    ForceSetState(false);
    In();
}

// The mirror of ForceIn: the state goes to true first, so Out() and the check in State() both let
// the change to valueOut through.
void TweenMaterial::ForceOut() {
    ForceSetState(true);
    Out();
}

void TweenMaterial::Switch() { State(!state); }

// State is overloaded as getter and setter, so a lambda picks the setter and hands it the call's
// bool.
void TweenMaterial::Reflect(engine::TypeBuilder<TweenMaterial>& t) {
    t.Field(CUFF_MEMBER(TweenMaterial, valueIn))
        .Field(CUFF_MEMBER(TweenMaterial, valueOut))
        .Field(CUFF_MEMBER(TweenMaterial, startState))
        .Field(CUFF_MEMBER(TweenMaterial, state))
        .Method(CUFF_MEMBER(TweenMaterial, In))
        .Method(CUFF_MEMBER(TweenMaterial, Out))
        .Method(CUFF_MEMBER(TweenMaterial, ForceIn))
        .Method(CUFF_MEMBER(TweenMaterial, ForceOut))
        .Method(CUFF_MEMBER(TweenMaterial, ForceSetState))
        .Method(CUFF_MEMBER(TweenMaterial, Switch))
        .Call("State", engine::CallArg::Kind::Bool,
              [](TweenMaterial& m, const engine::CallArg& a) { m.State(a.b); });
}

}  // namespace cuff
