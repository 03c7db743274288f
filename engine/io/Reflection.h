// Reflection: each component, asset and plain struct type registers its fields (name -> member,
// type) and callable methods. Scene loading, template copies and scene-bound events all work
// from these tables, so a type that is not registered cannot appear in data.
//
//   CUFF_ENUM(Face, Front, Back);             // enums are read by name
//   struct Sign : Component {
//       Face face = Face::Front;
//       float height = 1;
//       void Flip();
//       static void Reflect(TypeBuilder<Sign>& t) {
//           t.Field(CUFF_MEMBER(Sign, face))      // "face" in data, the member's own name
//               .Field("size", &Sign::height)      // a data name of its own
//               .Method(CUFF_MEMBER(Sign, Flip));  // callable from scene-bound events
//       }
//   };
//   RegisterType<Sign>("Sign");  // once at start-up, from the module's Register...Types()
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

class Event;
class EventCalls;
template <class A>
class ArgEvent;
struct TypeInfo;

enum class FieldKind {
    Bool, Int, Float, String, Vector2, Vector2Int, Vector3, Vector4, Quaternion, Color, Rect,
    Enum, List, Dict, ObjectRef, TransformRef, ComponentRef, AssetRef, Event, Struct
};

// How one value type is stored; shared by every field of that type.
struct TypeDesc {
    FieldKind kind;
    std::string name;
    void (*copy)(void* dst, const void* src) = nullptr;
    // Enum
    std::vector<std::pair<std::string, int>> enumValues;
    int (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, int) = nullptr;
    // List / Dict
    const TypeDesc* element = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;
    void (*dictClear)(void*) = nullptr;
    void* (*dictInsert)(void*, const std::string&) = nullptr;
    void (*dictForEach)(void*, const std::function<void(const std::string&, void*)>&) = nullptr;
    // References: read the target, and assign one (false when the object is of the wrong type).
    Object* (*refGet)(const void*) = nullptr;
    bool (*refSet)(void*, Object*) = nullptr;
    // ComponentRef: the component of the wanted type on an object (none when absent).
    Object* (*componentOn)(GameObject*) = nullptr;
    // AssetRef: the asset type's name, for loading by resource name.
    std::type_index assetType = typeid(void);
    // Struct
    const TypeInfo* structInfo = nullptr;
    // Event: its bound calls, and the type of the object it is raised with (void: none).
    EventCalls* (*eventCalls)(void*) = nullptr;
    std::type_index eventArg = typeid(void);
    // Struct: called once a data file has written its fields (a struct's void OnAfterRead()).
    void (*afterRead)(void*) = nullptr;
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type;
    std::function<void*(void*)> address;
    // An int field that sizes something (a count, a resolution) names the values data may give it;
    // anything outside is a load error. Others take any int.
    int minValue = std::numeric_limits<int>::min();
    int maxValue = std::numeric_limits<int>::max();
};

// An argument of a scene-bound call.
struct CallArg {
    enum class Kind { None, Bool, Int, Float, String, Object } kind = Kind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Ref<Object> object;
};

struct MethodInfo {
    std::string name;
    CallArg::Kind arg;
    std::function<void(Object*, const CallArg&)> call;
    std::type_index objectParam = typeid(Object);  // for CallArg::Kind::Object: what it takes
};

// Whether an object of type `given` may be passed where `param` is taken: the same type, a
// registered base of it, or Object / Component / GameObject's own kinds by C++ rules.
bool ArgumentFits(std::type_index given, std::type_index param);

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    bool isAsset = false;
    std::function<std::unique_ptr<Object>()> create;  // components and assets
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    // Every field, base type first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    TypeInfo& Add(std::string name, std::type_index type);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The registered type of a live object (its most derived registered type).
    const TypeInfo* Of(const Object& obj) const { return Find(std::type_index(typeid(obj))); }

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// ---------------------------------------------------------------- enums by name

namespace detail {
// Parses "A, B = 3, C" into names and values (values count up from the last explicit one).
std::vector<std::pair<std::string, int>> ParseEnumList(const char* text);
template <class E>
concept HasEnumNames = requires(E* e) { CuffEnumNames(e); };
}  // namespace detail

// Names an enum for data files; place it in the enum's own namespace (found by argument lookup).
#define CUFF_ENUM_NAMES(E, ...)                                                              \
    [[maybe_unused]] inline const std::vector<std::pair<std::string, int>>& CuffEnumNames(E*) { \
        static const auto v = ::engine::detail::ParseEnumList(#__VA_ARGS__);                 \
        return v;                                                                            \
    }

// Declares an enum class and its names in one go.
#define CUFF_ENUM(E, ...)         \
    enum class E { __VA_ARGS__ }; \
    CUFF_ENUM_NAMES(E, __VA_ARGS__)

// The name a named enum gives a value; empty for a value it does not name.
template <class E>
    requires detail::HasEnumNames<E>
const std::string& EnumName(E value) {
    static const std::string none;
    for (const auto& [name, v] : CuffEnumNames(static_cast<E*>(nullptr)))
        if (v == static_cast<int>(value)) return name;
    return none;
}

// The value of a named enum that has this name, if any.
template <class E>
    requires detail::HasEnumNames<E>
std::optional<E> EnumValue(std::string_view name) {
    for (const auto& [n, v] : CuffEnumNames(static_cast<E*>(nullptr)))
        if (n == name) return static_cast<E>(v);
    return std::nullopt;
}

// ---------------------------------------------------------------- TypeOf<T>

template <class T>
const TypeDesc* TypeOf();

template <class T>
class TypeBuilder;

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsDict : std::false_type {};
template <class T>
struct IsDict<std::map<std::string, T>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsDict<std::unordered_map<std::string, T>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsArgEvent : std::false_type {};
template <class A>
struct IsArgEvent<ArgEvent<A>> : std::true_type {
    using Arg = A;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };
template <class T>
concept HasAfterRead = requires(T& v) { v.OnAfterRead(); };

template <class T>
void CopyValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

const TypeDesc* BasicType(FieldKind kind);
const TypeInfo* StructInfo(std::type_index t);
const TypeInfo* RegisterStruct(std::type_index t, std::string name,
                               const std::function<void(TypeInfo&)>& fill);

template <class T>
const TypeDesc* MakeTypeDesc() {
    static TypeDesc d = [] {
        TypeDesc t{};
        t.copy = &CopyValue<T>;
        if constexpr (std::is_same_v<T, bool>) {
            t.kind = FieldKind::Bool;
        } else if constexpr (std::is_same_v<T, int>) {
            t.kind = FieldKind::Int;
        } else if constexpr (std::is_same_v<T, float>) {
            t.kind = FieldKind::Float;
        } else if constexpr (std::is_same_v<T, std::string>) {
            t.kind = FieldKind::String;
        } else if constexpr (std::is_same_v<T, Vector2>) {
            t.kind = FieldKind::Vector2;
        } else if constexpr (std::is_same_v<T, Vector2Int>) {
            t.kind = FieldKind::Vector2Int;
        } else if constexpr (std::is_same_v<T, Vector3>) {
            t.kind = FieldKind::Vector3;
        } else if constexpr (std::is_same_v<T, Vector4>) {
            t.kind = FieldKind::Vector4;
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            t.kind = FieldKind::Quaternion;
        } else if constexpr (std::is_same_v<T, Color>) {
            t.kind = FieldKind::Color;
        } else if constexpr (std::is_same_v<T, Rect>) {
            t.kind = FieldKind::Rect;
        } else if constexpr (std::is_same_v<T, Event>) {
            t.kind = FieldKind::Event;
            t.eventCalls = [](void* p) -> EventCalls* { return static_cast<T*>(p); };
        } else if constexpr (IsArgEvent<T>::value) {
            t.kind = FieldKind::Event;
            t.eventCalls = [](void* p) -> EventCalls* { return static_cast<T*>(p); };
            t.eventArg = std::type_index(typeid(typename IsArgEvent<T>::Arg));
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(HasEnumNames<T>, "declare the enum's names with CUFF_ENUM_NAMES");
            t.kind = FieldKind::Enum;
            t.enumValues = CuffEnumNames(static_cast<T*>(nullptr));
            t.enumGet = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
            t.enumSet = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Elem;
            t.kind = FieldKind::List;
            t.element = TypeOf<E>();
            t.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
            t.listResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            t.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (IsDict<T>::value) {
            using E = typename IsDict<T>::Elem;
            t.kind = FieldKind::Dict;
            t.element = TypeOf<E>();
            t.dictClear = [](void* p) { static_cast<T*>(p)->clear(); };
            t.dictInsert = [](void* p, const std::string& k) -> void* { return &(*static_cast<T*>(p))[k]; };
            t.dictForEach = [](void* p, const std::function<void(const std::string&, void*)>& fn) {
                for (auto& [k, v] : *static_cast<T*>(p)) fn(k, &v);
            };
        } else if constexpr (IsRef<T>::value) {
            using U = typename IsRef<T>::Target;
            t.refGet = [](const void* p) -> Object* {
                if constexpr (std::is_same_v<U, Transform>) {
                    Transform* tr = static_cast<const T*>(p)->get();
                    return tr ? tr->gameObject() : nullptr;
                } else {
                    return static_cast<const T*>(p)->get();
                }
            };
            t.refSet = [](void* p, Object* o) -> bool {
                if (!o) {
                    *static_cast<T*>(p) = nullptr;
                    return true;
                }
                if constexpr (std::is_same_v<U, Transform>) {
                    auto* go = dynamic_cast<GameObject*>(o);
                    if (!go) return false;
                    *static_cast<T*>(p) = &go->transform();
                    return true;
                } else {
                    auto* u = dynamic_cast<U*>(o);
                    if (!u) return false;
                    *static_cast<T*>(p) = u;
                    return true;
                }
            };
            if constexpr (std::is_same_v<U, GameObject>) {
                t.kind = FieldKind::ObjectRef;
            } else if constexpr (std::is_same_v<U, Transform>) {
                t.kind = FieldKind::TransformRef;
            } else if constexpr (std::is_base_of_v<Component, U>) {
                t.kind = FieldKind::ComponentRef;
                t.componentOn = [](GameObject* go) -> Object* { return go->GetComponent<U>(); };
            } else if constexpr (std::is_base_of_v<Asset, U>) {
                t.kind = FieldKind::AssetRef;
                t.assetType = std::type_index(typeid(U));
            } else {
                static_assert(sizeof(U) == 0, "Ref field of an unsupported type");
            }
            t.name = typeid(U).name();
        } else if constexpr (HasReflect<T>) {
            t.kind = FieldKind::Struct;
            t.structInfo = nullptr;  // filled below, once the builder exists
            if constexpr (HasAfterRead<T>) t.afterRead = [](void* p) { static_cast<T*>(p)->OnAfterRead(); };
        } else {
            static_assert(sizeof(T) == 0, "field type is not reflectable");
        }
        return t;
    }();
    return &d;
}
}  // namespace detail

// The arguments of a Field or Method entry whose data name is the member's own name, so that the
// two cannot drift apart: Field(CUFF_MEMBER(Door, kind)) is Field("kind", &Door::kind).
#define CUFF_MEMBER(T, member) #member, &T::member

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        info_.fields.push_back({std::move(name), TypeOf<M>(),
                                [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); }});
        return *this;
    }
    // Limits the field just added (an int) to lo..hi in data: counts that allocate or loop get one.
    TypeBuilder& Range(int lo, int hi) {
        info_.fields.back().minValue = lo;
        info_.fields.back().maxValue = hi;
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*fn)()) {
        info_.methods.push_back(
            {std::move(name), CallArg::Kind::None, [fn](Object* o, const CallArg&) { (static_cast<T*>(o)->*fn)(); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(bool)) {
        info_.methods.push_back({std::move(name), CallArg::Kind::Bool,
                                 [fn](Object* o, const CallArg& a) { (static_cast<T*>(o)->*fn)(a.b); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(int)) {
        info_.methods.push_back({std::move(name), CallArg::Kind::Int,
                                 [fn](Object* o, const CallArg& a) { (static_cast<T*>(o)->*fn)(a.i); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(float)) {
        info_.methods.push_back({std::move(name), CallArg::Kind::Float,
                                 [fn](Object* o, const CallArg& a) { (static_cast<T*>(o)->*fn)(a.f); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(const std::string&)) {
        info_.methods.push_back({std::move(name), CallArg::Kind::String,
                                 [fn](Object* o, const CallArg& a) { (static_cast<T*>(o)->*fn)(a.s); }});
        return *this;
    }
    // A method taking an engine object: bound with an object path, or handed the argument of a
    // one-argument event. An object of another type arrives as null.
    template <class U>
    requires std::is_base_of_v<Object, U> TypeBuilder& Method(std::string name, void (T::*fn)(U*)) {
        MethodInfo m{std::move(name), CallArg::Kind::Object, [fn](Object* o, const CallArg& a) {
                         (static_cast<T*>(o)->*fn)(dynamic_cast<U*>(a.object.get()));
                     }};
        m.objectParam = std::type_index(typeid(U));
        info_.methods.push_back(std::move(m));
        return *this;
    }
    // Any callable taking (T&) or (T&, const CallArg&): for overloads and free helpers.
    TypeBuilder& Call(std::string name, CallArg::Kind arg, std::function<void(T&, const CallArg&)> fn) {
        info_.methods.push_back(
            {std::move(name), arg, [fn](Object* o, const CallArg& a) { fn(*static_cast<T*>(o), a); }});
        return *this;
    }
    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

// Registers a component or asset type T (with its registered base B, if any). Idempotent.
template <class T, class B = void>
const TypeInfo* RegisterType(std::string name) {
    auto& reg = TypeRegistry::Get();
    if (const TypeInfo* existing = reg.Find(std::type_index(typeid(T)))) return existing;
    TypeInfo& info = reg.Add(std::move(name), std::type_index(typeid(T)));
    if constexpr (!std::is_void_v<B>) info.base = reg.Find(std::type_index(typeid(B)));
    info.isComponent = std::is_base_of_v<Component, T>;
    info.isAsset = std::is_base_of_v<Asset, T>;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Object>(new T()); };
    if constexpr (detail::HasReflect<T>) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
    return &info;
}

template <class T>
const TypeDesc* TypeOf() {
    const TypeDesc* d = detail::MakeTypeDesc<T>();
    if constexpr (!std::is_enum_v<T> && detail::HasReflect<T> && !std::is_base_of_v<Object, T>) {
        if (!d->structInfo) {
            const TypeInfo* si = detail::RegisterStruct(std::type_index(typeid(T)), typeid(T).name(),
                                                        [](TypeInfo& info) {
                                                            TypeBuilder<T> b(info);
                                                            T::Reflect(b);
                                                        });
            const_cast<TypeDesc*>(d)->structInfo = si;
        }
    }
    return d;
}

// Visits every reference stored in a value of the given type (recursing into lists, dicts,
// structs and event targets); the visitor may replace the target.
void VisitRefs(void* value, const TypeDesc* type, const std::function<Object*(Object*)>& remap);
void VisitObjectRefs(Object& obj, const TypeInfo& info, const std::function<Object*(Object*)>& remap);

}  // namespace engine
