// PropertyBlock: named overrides and their mapping onto the mesh shader's inputs.
#include "engine/render/PropertyBlock.h"

namespace engine {

float PropertyBlock::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

Color PropertyBlock::GetColor(std::string_view name, Color fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

MaterialPropertyBlock PropertyBlock::ToDrawOverrides() const {
    MaterialPropertyBlock out;
    for (const char* n : {"color", "_Color", "_BaseColor"})
        if (auto it = colors_.find(std::string_view(n)); it != colors_.end()) out.SetColor(it->second);
    for (const char* n : {"emission", "_EmissionColor"})
        if (auto it = colors_.find(std::string_view(n)); it != colors_.end()) out.SetEmission(it->second);
    for (const char* n : {"alpha", "_Alpha"})
        if (auto it = floats_.find(std::string_view(n)); it != floats_.end()) out.SetAlpha(it->second);
    return out;
}

}  // namespace engine
