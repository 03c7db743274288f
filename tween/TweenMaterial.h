// TweenMaterial: swaps the material of the mesh renderer on its object between two material assets
// behind the two-state operations. Every change is instant and raises nothing; ForceIn passes
// through valueOut to valueIn within the call. Without a mesh renderer (looked up again while none
// has been found) only the state changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/io/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tween/TargetLookup.h"

namespace cuff {

class TweenMaterial : public engine::Component {
public:
    engine::Ref<engine::Material> valueIn;
    engine::Ref<engine::Material> valueOut;
    bool startState = true;
    bool state = false;  // read through State(); code never writes it

    bool State() const { return state; }
    // Assigns the state's material when v differs from the state; writing the current one does nothing.
    void State(bool v);
    void In();
    void Out();
    // The state and its material at once, also when s is the current state.
    void ForceSetState(bool s);
    void ForceIn();
    void ForceOut();
    void Switch();

    static void Reflect(engine::TypeBuilder<TweenMaterial>& t);

protected:
    void Start() override;

private:
    void Assign(bool in);

    TargetLookup<engine::MeshRenderer> renderer;
};

}  // namespace cuff
