// Animator parameters.
#include "engine/render/Animator.h"

#include "engine/core/Time.h"

namespace engine {

namespace {
// A pose driver asks for a few names every frame of a handful of parameters: a scan of those
// beats building a key string for the tree search.
template <class M>
typename M::mapped_type Lookup(const M& map, std::string_view name, typename M::mapped_type fallback) {
    for (const auto& [key, value] : map)
        if (key == name) return value;
    return fallback;
}
// The same scan for a write: a key string is built only for a name the map does not have yet.
template <class M>
typename M::mapped_type& Slot(M& map, std::string_view name) {
    for (auto& [key, value] : map)
        if (key == name) return value;
    return map[std::string(name)];
}
}  // namespace

void Animator::SetBool(std::string_view name, bool v) { Slot(bools, name) = v; }
void Animator::SetFloat(std::string_view name, float v) { Slot(floats, name) = v; }
void Animator::SetInteger(std::string_view name, int v) { Slot(integers, name) = v; }

bool Animator::GetBool(std::string_view name, bool fallback) const { return Lookup(bools, name, fallback); }
float Animator::GetFloat(std::string_view name) const { return Lookup(floats, name, 0.0f); }
int Animator::GetInteger(std::string_view name) const { return Lookup(integers, name, 0); }

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers.find(name); it != triggers.end()) triggers.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers.find(name) != triggers.end(); }

bool Animator::ConsumeSetTrigger(std::string_view name) {
    auto it = triggers.find(name);
    if (it == triggers.end()) return false;
    triggers.erase(it);
    return true;
}

float Animator::PlaybackDelta() const { return Time::deltaTime() * (speed > 0 ? speed : 0.0f); }

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field(CUFF_MEMBER(Animator, speed))
        .Field(CUFF_MEMBER(Animator, bools))
        .Field(CUFF_MEMBER(Animator, floats))
        .Field(CUFF_MEMBER(Animator, integers))
        .Call("SetTrigger", CallArg::Kind::String, [](Animator& a, const CallArg& v) { a.SetTrigger(v.s); })
        .Call("ResetTrigger", CallArg::Kind::String,
              [](Animator& a, const CallArg& v) { a.ResetTrigger(v.s); });
}

}  // namespace engine
