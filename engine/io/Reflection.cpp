// Type registry and the reference walker used by copies and scene loading.
#include "engine/io/Reflection.h"

#include <cstdlib>
#include <cstring>

#include "engine/io/Event.h"

namespace engine {

// Holds the table of registered types and answers from it: lookup by name or C++ type, fields and
// methods along the base chain, and whether an argument suits a parameter. RegisterType and
// RegisterStruct fill the table, and a base has to be registered before its derived type, since
// the link is looked up once. VisitObjectRefs and VisitRefs then use those descriptions to walk a
// live value and swap the objects it refers to.
bool ArgumentFits(std::type_index given, std::type_index param) {
    if (given == param || param == std::type_index(typeid(Object))) return true;
    const TypeRegistry& reg = TypeRegistry::Get();
    const TypeInfo* info = reg.Find(given);
    // The flag answers for Component, so Component itself needs no entry; an unregistered given
    // type does not fit.
    if (param == std::type_index(typeid(Component))) return info && info->isComponent;
    for (; info; info = info->base)
        if (info->type == param) return true;
    return false;
}

// Searches the type itself before its bases, so a derived field hides a base field with the same
// data name.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

// Matches by name alone: of two overloads registered under one name in a type, the first added is
// found.
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

// Hidden base fields are visited too, unlike in FindField.
void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base->ForEachField(fn);
    for (const auto& f : fields) fn(f);
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry r;
    return r;
}

// Does not look for duplicates, so callers try Find first. Each entry has its own heap allocation,
// which keeps the returned reference and the map pointers valid as types_ grows.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_[raw->name] = raw;
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

namespace detail {

// For "A, B = 3, C" the result is A 0, B 3, C 4: an explicit value resets the counter, which then
// counts on.
std::vector<std::pair<std::string, int>> ParseEnumList(const char* text) {
    std::vector<std::pair<std::string, int>> out;
    int next = 0;
    std::string s(text);
    size_t pos = 0;
    auto trim = [](std::string v) {
        size_t a = v.find_first_not_of(" \t\n");
        size_t b = v.find_last_not_of(" \t\n");
        return a == std::string::npos ? std::string() : v.substr(a, b - a + 1);
    };
    while (pos <= s.size()) {
        size_t comma = s.find(',', pos);
        std::string item = trim(s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        // A trailing comma leaves an empty item, which is skipped and uses up no value.
        if (!item.empty()) {
            size_t eq = item.find('=');
            std::string name = trim(item.substr(0, eq));
            // atoi reads plain decimal only, so an explicit value must be written as a number, not
            // as another enumerator's name.
            if (eq != std::string::npos) next = std::atoi(trim(item.substr(eq + 1)).c_str());
            out.emplace_back(name, next++);
        }
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return out;
}

const TypeInfo* StructInfo(std::type_index t) { return TypeRegistry::Get().Find(t); }

// The entry is added before fill runs, so a struct that holds a list of itself finds its own entry
// and the recursion ends.
const TypeInfo* RegisterStruct(std::type_index t, std::string name, const std::function<void(TypeInfo&)>& fill) {
    auto& reg = TypeRegistry::Get();
    if (const TypeInfo* existing = reg.Find(t)) return existing;
    TypeInfo& info = reg.Add(std::move(name), t);
    fill(info);
    return &info;
}

}  // namespace detail

void VisitRefs(void* value, const TypeDesc* type, const std::function<Object*(Object*)>& remap) {
    switch (type->kind) {
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef:
        case FieldKind::AssetRef: {
            Object* cur = type->refGet(value);
            // Empty references are skipped, so remap never receives null.
            if (!cur) return;
            Object* next = remap(cur);
            if (next != cur) {
                // A transform reference maps through its object; a component through its type.
                if (type->kind == FieldKind::ComponentRef) {
                    // remap may answer with a whole object; the reference then takes that object's
                    // component of the wanted type, or becomes null if it has none.
                    if (auto* go = dynamic_cast<GameObject*>(next)) next = type->componentOn(go);
                }
                type->refSet(value, next);
            }
            return;
        }
        case FieldKind::List: {
            // The size is read once, so remap must not resize the list being walked.
            size_t n = type->listSize(value);
            for (size_t i = 0; i < n; ++i) VisitRefs(type->listAt(value, i), type->element, remap);
            return;
        }
        case FieldKind::Dict:
            type->dictForEach(value, [&](const std::string&, void* v) { VisitRefs(v, type->element, remap); });
            return;
        case FieldKind::Struct:
            if (type->structInfo)
                type->structInfo->ForEachField(
                    [&](const FieldInfo& f) { VisitRefs(f.address(value), f.type, remap); });
            return;
        case FieldKind::Event: {
            // Both the bound target and an object argument are remapped; a null answer from remap
            // is stored as it is.
            EventCalls* ev = type->eventCalls(value);
            for (auto& call : ev->calls()) {
                if (Object* t = call.target.get()) call.target = remap(t);
                if (Object* a = call.arg.object.get()) call.arg.object = remap(a);
            }
            return;
        }
        default:
            return;
    }
}

// `info` must describe obj's own type or a base of it, because field addresses come from an
// unchecked cast.
void VisitObjectRefs(Object& obj, const TypeInfo& info, const std::function<Object*(Object*)>& remap) {
    info.ForEachField([&](const FieldInfo& f) { VisitRefs(f.address(&obj), f.type, remap); });
}

}  // namespace engine
