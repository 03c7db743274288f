// Animator: the named parameters (bool, trigger, float, int) and playback speed that game code
// drives, read by a pose driver on the same object (CharacterPose, VehiclePose). There is no state
// graph: the driver decides what each parameter means.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {

class Animator : public Component {
public:
    // Playback speed: 1 plays at the authored rate, 0 freezes the pose. Negative reads as 0.
    float speed = 1.0f;
    // Starting values for data files; parameters not listed appear on first write.
    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    std::map<std::string, int> integers;

    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const { return GetBool(name, false); }
    // The value, or fallback when the parameter has never been given one.
    bool GetBool(std::string_view name, bool fallback) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int v);
    int GetInteger(std::string_view name) const;

    // A trigger stays set until a pose driver consumes it or ResetTrigger clears it.
    void SetTrigger(std::string_view name) { triggers.emplace(name); }
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // True once per SetTrigger: clears the trigger as it reports it.
    bool ConsumeTrigger(std::string_view name) {
        return !triggers.empty() && ConsumeSetTrigger(name);  // pose drivers ask for several every frame
    }

    // Scaled frame time times the playback speed: what a pose driver advances by this frame.
    float PlaybackDelta() const;

    static void Reflect(TypeBuilder<Animator>& t);

private:
    bool ConsumeSetTrigger(std::string_view name);
    std::set<std::string, std::less<>> triggers;
};

}  // namespace engine
