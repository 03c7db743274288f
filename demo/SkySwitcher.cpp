/*
 * Holds an index into the built-in presets; the start, the keys and outside calls all change it
 * through Apply, which updates the settings, sun, name and label together. An unknown starting
 * name logs the valid ones and falls back to the first.
 */
#include "demo/SkySwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Input.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyPreset.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace cuff {

void SkySwitcher::Start() {
    auto presets = SkyPreset::BuiltIn();
    size_t start = 0;
    if (const SkyPreset* p = SkyPreset::Find(preset)) {
        // Pointer distance gives the index, so Find must return an element of the array that
        // BuiltIn exposes.
        start = static_cast<size_t>(p - presets.data());
    } else {
        std::string names;
        for (const SkyPreset& q : presets) names += (names.empty() ? "" : ", ") + q.name;
        Log::Warning("SkySwitcher on \"" + gameObject()->name() + "\": no sky preset \"" + preset +
                     "\" (one of " + names + "); starting with " + presets[0].name);
    }
    Apply(start);
}

void SkySwitcher::Apply(size_t index) {
    auto presets = SkyPreset::BuiltIn();
    if (presets.empty()) return;
    // Wrapping here lets Next pass index_ + 1 unchecked: with 5 presets, 5 becomes 0.
    index_ = index % presets.size();
    const SkyPreset& p = presets[index_];
    if (auto* settings = GetComponent<RenderSettings>()) p.ApplyTo(*settings, sun.get());
    current_ = p.name;
    if (Text* t = label.get()) t->text = "Sky: " + p.name;
}

void SkySwitcher::Next() { Apply(index_ + 1); }

void SkySwitcher::Update() {
    if (Input::GetKeyDown(Key::K) || Input::GetKeyDown(Key::Tab)) Next();
}

}  // namespace cuff
