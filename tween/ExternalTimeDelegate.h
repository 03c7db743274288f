// ExternalTimeDelegate: a duration provider bound in data, asked for a transition's length at the
// moment the transition starts. Written like an event call, without an argument:
//
//   "externalTimeOut": {"target": "Root/Voice", "component": "AudioData", "method": "Length"}
//
// Only methods registered here can be named (float-returning, taking nothing):
//   ExternalTimeDelegate::RegisterMethod<AudioData>("Length", &AudioData::Length);
// "component" may be left out: the first component on the target with such a method answers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/io/Reflection.h"

namespace cuff {

struct ExternalTimeDelegate {
    engine::Ref<engine::GameObject> target;
    std::string component;  // registered type name (a base's name also matches); optional
    std::string method;     // empty: nothing bound

    bool IsBound() const { return !method.empty(); }
    // The provider's answer; none when nothing is bound or the target is gone (the caller then uses
    // its own time). A binding that names no registered method logs one error line, once.
    std::optional<float> Invoke() const;

    template <class T>
    static void RegisterMethod(std::string name, float (T::*fn)() const) {
        Add(typeid(T), std::move(name), [fn](engine::Object* o) { return (static_cast<T*>(o)->*fn)(); });
    }
    template <class T>
    static void RegisterMethod(std::string name, float (T::*fn)()) {
        Add(typeid(T), std::move(name), [fn](engine::Object* o) { return (static_cast<T*>(o)->*fn)(); });
    }

    static void Reflect(engine::TypeBuilder<ExternalTimeDelegate>& t) {
        t.Field(CUFF_MEMBER(ExternalTimeDelegate, target))
            .Field(CUFF_MEMBER(ExternalTimeDelegate, component))
            .Field(CUFF_MEMBER(ExternalTimeDelegate, method));
    }

private:
    static void Add(std::type_index type, std::string name, std::function<float(engine::Object*)> fn);
    mutable bool reported_ = false;
};

}  // namespace cuff
