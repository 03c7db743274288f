// PropertyBlock: named overrides and their mapping onto the mesh shader's inputs.
#include "engine/render/PropertyBlock.h"

namespace engine {

// Lookups return the stored value or the caller's fallback, and the draw form is built by trying
// each accepted spelling of a property in turn.
float PropertyBlock::GetFloat(std::string_view name, float fallback) const {
    const float* v = Find(floats_, name);
    return v ? *v : fallback;
}

Color PropertyBlock::GetColor(std::string_view name, Color fallback) const {
    const Color* v = Find(colors_, name);
    return v ? *v : fallback;
}

MaterialPropertyBlock PropertyBlock::ToDrawOverrides() const {
    MaterialPropertyBlock out;
    // A later spelling overwrites an earlier one, so _BaseColor beats _Color, which beats color.
    for (const char* n : {"color", "_Color", "_BaseColor"})
        if (const Color* c = Find(colors_, n)) out.SetColor(*c);
    for (const char* n : {"emission", "_EmissionColor"})
        if (const Color* c = Find(colors_, n)) out.SetEmission(*c);
    // Set after the colour, whose alpha it replaces.
    for (const char* n : {"alpha", "_Alpha"})
        if (const float* a = Find(floats_, n)) out.SetAlpha(*a);
    return out;
}

}  // namespace engine
