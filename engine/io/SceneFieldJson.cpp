// The JSON form of reflected fields: reading values (with their references and events) and
// writing plain data, and the parser every loader file goes through.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/io/Event.h"
#include "engine/io/ResourcePath.h"
#include "engine/io/Resources.h"
#include "engine/io/TextSafety.h"
#include "engine/io/internal/JsonPrefetch.h"
#include "engine/io/internal/SceneJson.h"

namespace engine {

namespace io_internal {

namespace {
// Deeper than any authored file needs; keeps every recursive walk over a document far from the
// stack's end, with the sanitizers' larger frames too.
constexpr int kMaxJsonDepth = kMaxJsonNesting;
// A text this long (a level) is parsed in pieces side by side.
constexpr size_t kPiecesFrom = 128 * 1024;
}  // namespace

std::string ShortReason(const std::string& what) {
    auto pos = what.find("] ");
    return what.front() == '[' && pos != std::string::npos ? what.substr(pos + 2) : what;
}

// The checks for NUL bytes and nesting run on the raw text, before any document exists, so their
// messages can give a byte offset. Bad text leaves here as a LoadError that starts with `file`,
// whichever check or parser found it.
json ParseText(std::string_view text, const std::string& file) {
    // The parser would stop at a NUL and take what follows for nothing.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw LoadError(file + ": not valid JSON: a NUL byte at offset " + std::to_string(nul));
    if (size_t at = 0; !JsonNestingWithin(text, kMaxJsonDepth, at))
        throw LoadError(file + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (at offset " +
                        std::to_string(at) + ")");
    // Parsing in pieces is a shortcut only. When it returns false, control falls through to the
    // ordinary parse below, which either succeeds or supplies the error message. A text of 131072
    // bytes tries the shortcut, one of 131071 doesn't.
    if (text.size() >= kPiecesFrom) {
        json doc;
        if (ParseInPieces(text, doc, LoadHelperThreads())) return doc;
    }
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // Parse errors and numbers beyond double range alike.
        throw LoadError(file + ": not valid JSON: " + ShortReason(e.what()));
    }
}

// An active prefetch may hand over this file's document already parsed. When it has none to give,
// the file is read and parsed here, and both a failed read and bad JSON come out as LoadError, so
// callers have one type to handle.
json ParseFile(const std::filesystem::path& file) {
    if (JsonPrefetch* ahead = JsonPrefetch::Active()) {
        json doc;
        if (ahead->Take(file, doc)) return doc;
    }
    std::string text, problem;
    if (!ReadRegularFile(file, text, problem)) throw LoadError(file.string() + ": " + problem);
    return ParseText(text, file.string());
}

// Supplies the "got ..." half of type errors. Signed and unsigned integers share a wording because
// the split is the parser's: it stores 5 as unsigned and -5 as signed, which means nothing to
// someone editing a file.
std::string Describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "a value";
    }
}

// Empty parts are dropped, so "a//b/" gives {"a", "b"}, and both "" and "/" give an empty list,
// which ResolvePath reports as an error. A leading "." is kept as a part: "./gun" gives {".",
// "gun"}.
std::vector<std::string> SplitPath(std::string_view p) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound is <= because after a trailing slash `start` equals the size. substr accepts that
    // position and returns an empty part, which is dropped, and the missing next slash then ends
    // the loop.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string part(p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Follows `parts` from index `first` down the tree and returns null as soon as a name is missing.
// With nothing left to follow it returns `from` itself. At each level the first child of that name
// is taken with no going back: if two children are called "A" and only the second has a "B", "A/B"
// isn't found.
GameObject* WalkChildren(GameObject* from, const std::vector<std::string>& parts, size_t first) {
    GameObject* cur = from;
    for (size_t i = first; i < parts.size() && cur; ++i) {
        GameObject* next = nullptr;
        for (Transform* c : cur->transform().children())
            if (c->gameObject()->name() == parts[i]) {
                next = c->gameObject();
                break;
            }
        cur = next;
    }
    return cur;
}

// Builds "file: object path: field: problem", leaving out the middle parts that are empty. It
// never returns, and the readers rely on that: code after a failed check goes on as if the check
// had held.
[[noreturn]] void Fail(const Ctx& c, const std::string& problem) {
    std::string msg = *c.file;
    if (!c.objectPath.empty()) msg += ": " + c.objectPath;
    if (!c.field.empty()) msg += ": " + c.field;
    throw LoadError(msg + ": " + problem);
}

namespace {

// The lower bound is inclusive and the upper one exclusive: -2147483648 is an int, 2147483648 is
// one too many. Converting a floating value outside this range to int is undefined behaviour, so
// this has to be asked before the cast.
bool FitsInt(double d) { return d >= -2147483648.0 && d < 2147483648.0; }

// Out of range: an error, or in a record that must load, the nearest end of the range and a note.
template <class T>
T OutOfRange(const Ctx& c, const json& v, T nearest, const std::string& range) {
    // `clampNotes` decides between the two outcomes: null means strict reading and a throw.
    // Otherwise the caller gets `nearest` and carries on, and the note holds both the value found
    // and the value used.
    if (!c.clampNotes) Fail(c, v.dump() + " is out of range (" + range + ")");
    std::string where = *c.file + ": " + (c.field.empty() ? std::string() : c.field + ": ");
    c.clampNotes->push_back(where + v.dump() + " is out of range (" + range + "), clamped to " +
                            json(nearest).dump());
    return nearest;
}

// An int from an integer, or from a number with nothing after the point, within lo..hi.
int IntFrom(const Ctx& c, const json& v, int lo = INT_MIN, int hi = INT_MAX) {
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    // The unsigned test must come first, since is_number_integer() is true for unsigned values as
    // well, and reading a huge one as int64_t would turn it negative. Example: 4294967296 is
    // stored unsigned, exceeds the default `hi` of 2147483647, and so is reported or clamped to
    // 2147483647.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return OutOfRange(c, v, hi, range);
        if (static_cast<long long>(u) < lo) return OutOfRange(c, v, lo, range);
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < lo) return OutOfRange(c, v, lo, range);
        if (i > hi) return OutOfRange(c, v, hi, range);
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 3.0 passes and becomes 3, while 3.5 falls through to the type error at the end. Integers
        // too long for 64 bits also arrive here, because the parser stores them as doubles; they
        // are whole numbers and end in one of the range branches.
        if (std::isfinite(d) && d == std::trunc(d)) {
            if (d < lo) return OutOfRange(c, v, lo, range);
            if (d > hi) return OutOfRange(c, v, hi, range);
            return static_cast<int>(d);
        }
    }
    Fail(c, "expected an integer, got " + Describe(v));
}

// A float from any number that a float can hold (the parser reads doubles).
float FloatFrom(const Ctx& c, const json& v) {
    if (!v.is_number()) Fail(c, "expected a number, got " + Describe(v));
    double d = v.get<double>();
    // The range is checked on the double, before narrowing: 1e39 is a valid double but beyond
    // FLT_MAX. Digits a float can't hold are simply rounded away without a note.
    if (d > FLT_MAX) return OutOfRange(c, v, FLT_MAX, "a float");
    if (d < -FLT_MAX) return OutOfRange(c, v, -FLT_MAX, "a float");
    return static_cast<float>(d);
}

}  // namespace

// True only for JSON integers, so 3.0 is refused here although IntFrom takes it. The comparison is
// made at full 64-bit width, which means a caller can narrow the value afterwards without it
// wrapping.
bool IntegerIn(const json& v, long long lo, long long hi) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        // `hi` is tested for being negative before it is cast, as a negative bound would turn into
        // a huge unsigned one and let everything through. `lo` gets the same care: at zero or
        // below, an unsigned value can't be under it.
        return hi >= 0 && u <= static_cast<uint64_t>(hi) && (lo <= 0 || u >= static_cast<uint64_t>(lo));
    }
    if (v.is_number_integer()) return v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
    return false;
}

namespace {

// Three forms: "." is the owner, "./a/b" starts at the owner's children, and "a/b" starts at a
// root of the file named "a". The last one needs `roots`, so in a context without them such a path
// ends in "no object at path".
GameObject* ResolvePath(const Ctx& c, const std::string& path) {
    if (path == ".") return c.owner;
    auto parts = SplitPath(path);
    if (parts.empty()) Fail(c, "empty object path");
    GameObject* found = nullptr;
    // The first part is the "." itself, so the walk begins at index 1. "./" alone leaves nothing
    // to walk and yields the owner.
    if (path.rfind("./", 0) == 0) {
        if (c.owner) found = WalkChildren(c.owner, parts, 1);
    } else if (c.roots) {
        if (c.rootIndex) {
            auto range = c.rootIndex->equal_range(parts[0]);
            // Same-named roots: the first in file order whose path resolves wins.
            std::vector<std::pair<size_t, GameObject*>> hits;
            for (auto it = range.first; it != range.second; ++it) hits.push_back(it->second);
            // An unordered_multimap doesn't hand out equal keys in file order, so the position
            // stored beside each root restores it. Unlike WalkChildren, this does try the next
            // candidate: with two roots "A" of which only the second has a child "B", "A/B" finds
            // the second one's.
            std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
            for (auto& [order, r] : hits)
                if ((found = WalkChildren(r, parts, 1))) break;
        } else {
            for (GameObject* r : *c.roots)
                if (r->name() == parts[0] && (found = WalkChildren(r, parts, 1))) break;
        }
    }
    if (!found) Fail(c, "no object at path '" + path + "'");
    return found;
}

float NumberAt(const Ctx& c, const json& v, size_t i, const char* what) {
    if (!v[i].is_number()) Fail(c, std::string("expected numbers in ") + what + ", got " + Describe(v[i]));
    return FloatFrom(c, v[i]);
}

}  // namespace

// Takes either an array of exactly `n` numbers or an object keyed by the letters in `keys`. The
// object form may be partial and leaves the other entries of `out` as they were: {"y": 2} with
// "xyz" writes only out[1]. Callers therefore decide what a missing letter means by what they put
// in `out` beforehand.
void ReadFloats(const Ctx& c, const json& v, float* out, size_t n, const char* what, const char* keys) {
    if (v.is_array()) {
        if (v.size() != n) Fail(c, std::string("expected ") + std::to_string(n) + " numbers for " + what);
        for (size_t i = 0; i < n; ++i) out[i] = NumberAt(c, v, i, what);
        return;
    }
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            // The letter's position in `keys` is the index to write. A key that isn't one
            // character long searches for '\0', and strchr does find the terminator, so a non-null
            // result isn't enough: the length and the index are checked as well.
            const char* k = std::strchr(keys, it.key().size() == 1 ? it.key()[0] : '\0');
            if (!k || it.key().size() != 1 || static_cast<size_t>(k - keys) >= n)
                Fail(c, "unknown key '" + it.key() + "' in " + what);
            if (!it->is_number()) Fail(c, std::string("expected numbers in ") + what);
            out[k - keys] = FloatFrom(c, *it);
        }
        return;
    }
    Fail(c, std::string("expected ") + what + ", got " + Describe(v));
}

namespace {

// Without "component" the call goes to the GameObject itself. `go` is set as soon as the path
// resolves.
Object* ReadCallTarget(const json& call, const Ctx& c, GameObject*& go) {
    if (!call.contains("target") || !call["target"].is_string()) Fail(c, "an event call needs a \"target\" path");
    go = ResolvePath(c, call["target"].get<std::string>());
    if (!call.contains("component")) return go;
    if (!call["component"].is_string()) Fail(c, "\"component\" must be a type name");
    std::string typeName = call["component"].get<std::string>();
    const TypeInfo* want = TypeRegistry::Get().Find(typeName);
    if (!want) Fail(c, "unknown component type '" + typeName + "'");
    // Each component's type is followed up through its bases, so naming a base type finds a
    // component derived from it. The first match in the object's component order is used.
    for (auto& comp : go->components())
        for (const TypeInfo* ti = TypeRegistry::Get().Of(*comp); ti; ti = ti->base)
            if (ti == want) return comp.get();
    Fail(c, "no " + typeName + " on '" + call["target"].get<std::string>() + "'");
}

// The object a path names, as a method taking `param` wants it: a method taking a component gets
// that component of the object (the object itself would reach it as none).
Object* ReadObjectArg(const Ctx& c, const std::string& path, std::type_index param) {
    // Only a registered component type leads to a search among the object's components. For any
    // other parameter type the object itself is the argument.
    GameObject* go = ResolvePath(c, path);
    const TypeInfo* want = TypeRegistry::Get().Find(param);
    if (!go || !want || !want->isComponent) return go;
    for (auto& comp : go->components())
        for (const TypeInfo* ti = TypeRegistry::Get().Of(*comp); ti; ti = ti->base)
            if (ti == want) return comp.get();
    Fail(c, "no " + want->name + " on '" + path + "'");
}

// `eventArg` is the type of the object the event is raised with (void for none).
void ReadEvent(EventCalls& ev, std::type_index eventArg, const json& v, const Ctx& c) {
    if (!v.is_array()) Fail(c, "expected an array of calls, got " + Describe(v));
    // The JSON replaces the event's calls instead of adding to them, so an empty array leaves an
    // event that calls nothing. Calls are added one at a time, and a failure part-way leaves those
    // already added.
    ev.calls().clear();
    for (const json& call : v) {
        if (!call.is_object()) Fail(c, "an event call must be an object");
        // Keys are checked before anything is resolved, so a misspelt "args" is reported as such
        // and not as a missing argument.
        for (auto it = call.begin(); it != call.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
                Fail(c, "unknown key '" + it.key() + "' in an event call");
        GameObject* go = nullptr;
        Object* target = ReadCallTarget(call, c, go);
        if (!call.contains("method") || !call["method"].is_string()) Fail(c, "an event call needs a \"method\"");
        std::string method = call["method"].get<std::string>();
        // The method is looked up on the target's actual type, not on the type named in
        // "component". When "component" names a base, methods of the derived type can be bound
        // too.
        const TypeInfo* ti = TypeRegistry::Get().Of(*target);
        const MethodInfo* m = ti ? ti->FindMethod(method) : nullptr;
        if (!m) Fail(c, "no method '" + method + "' on " + (ti ? ti->name : std::string("that object")));
        BoundCall bc{target, method, {}};
        bc.arg.kind = m->arg;
        const json* arg = call.contains("arg") ? &call["arg"] : nullptr;
        // Callers must write the condition as `arg && ...`, since it is evaluated before `need`
        // runs. Once `need` returns, `arg` is non-null and of the right JSON type, and the lines
        // after each use depend on that.
        auto need = [&](bool ok, const char* what) {
            if (!arg || !ok) Fail(c, "method '" + method + "' takes " + what);
        };
        switch (m->arg) {
            case CallArg::Kind::None:
                if (arg) Fail(c, "method '" + method + "' takes no argument");
                break;
            case CallArg::Kind::Bool:
                need(arg && arg->is_boolean(), "a bool");
                bc.arg.b = arg->get<bool>();
                break;
            case CallArg::Kind::Int:
                // Stricter than an int field: 3.0 is refused here before IntFrom sees it. IntFrom
                // still does the range check, with the full int range.
                need(arg && arg->is_number_integer(), "an integer");
                bc.arg.i = IntFrom(c, *arg);
                break;
            case CallArg::Kind::Float:
                need(arg && arg->is_number(), "a number");
                bc.arg.f = FloatFrom(c, *arg);
                break;
            case CallArg::Kind::String:
                need(arg && arg->is_string(), "a string");
                bc.arg.s = arg->get<std::string>();
                break;
            case CallArg::Kind::Object:
                // Without an argument of its own the call takes the event's.
                if (!arg && eventArg != std::type_index(typeid(void))) {
                    // The match between the event's argument type and the method's parameter is
                    // settled while loading, so a bad pairing is an error naming the file and
                    // field instead of a surprise when the event is raised.
                    if (!ArgumentFits(eventArg, m->objectParam)) {
                        const TypeInfo* given = TypeRegistry::Get().Find(eventArg);
                        Fail(c, "method '" + method + "' cannot take this event's " +
                                    (given ? given->name : std::string("argument")));
                    }
                    // The object isn't known yet, so the call only records that it wants whatever
                    // the event is raised with. An event of type void has nothing to pass, and
                    // there a missing "arg" ends in the "takes an object path" error below.
                    bc.passArgument = true;
                    break;
                }
                need(arg && arg->is_string(), "an object path");
                bc.arg.object = ReadObjectArg(c, arg->get<std::string>(), m->objectParam);
                break;
        }
        ev.AddCall(std::move(bc));
    }
}

// A scene's references name its world's resources; a record read outside any scene (a save, a
// tool) has no world of its own and uses the current one's, as the game's own loads do.
Resources& ResourcesFor(const Ctx& c) { return c.world ? Resources::Of(*c.world) : Resources::Get(); }

void ReadRef(void* dst, const TypeDesc* t, const json& v, const Ctx& c) {
    // null is a valid value for every kind of reference and clears it.
    if (v.is_null()) {
        t->refSet(dst, nullptr);
        return;
    }
    Object* target = nullptr;
    if (t->kind == FieldKind::AssetRef) {
        if (!v.is_string()) Fail(c, "expected a resource name, got " + Describe(v));
        // The resource may itself fail to load, with a message about its own file. Passing that
        // message through Fail puts this file and field in front, so the error shows which
        // reference led there.
        try {
            target = ResourcesFor(c).AssetOrThrow(v.get<std::string>(), t->assetType);
        } catch (const LoadError& e) {
            Fail(c, e.what());
        }
    } else {
        GameObject* go = nullptr;
        if (v.is_string()) {
            go = ResolvePath(c, v.get<std::string>());
        } else if (v.is_object() && v.size() == 1 && v.contains("template") && v["template"].is_string()) {
            // {"template": name} refers to the template object itself; nothing is cloned into the
            // scene here. The size check on both object forms means an extra key is an error and
            // isn't silently ignored.
            try {
                go = ResourcesFor(c).TemplateOrThrow(v["template"].get<std::string>());
            } catch (const LoadError& e) {
                Fail(c, e.what());
            }
        } else if (v.is_object() && v.size() == 1 && v.contains("path") && v["path"].is_string()) {
            go = ResolvePath(c, v["path"].get<std::string>());
        } else {
            Fail(c, "expected an object path or {\"template\": name}, got " + Describe(v));
        }
        target = go;
        // The path names an object, but the field wants a component, so the descriptor picks the
        // matching one from that object.
        if (t->kind == FieldKind::ComponentRef) {
            target = t->componentOn(go);
            if (!target) Fail(c, "'" + go->name() + "' has no component of the referenced type");
        }
    }
    // refSet has the last word on the type, which catches an object that was found but can't be
    // stored in this field.
    if (!t->refSet(dst, target)) Fail(c, "the referenced object is of the wrong type");
}

}  // namespace

// `dst` must point to a live value of the type `t` describes, as every case casts it unchecked.
// Lists, dictionaries and structs recurse with a copy of the context whose `field` has grown,
// giving messages such as "Type.items[2].name". `field` is passed for a declared field and carries
// its integer limits; list and dictionary elements have none and get the full int range.
void ReadValue(void* dst, const TypeDesc* t, const json& v, const Ctx& c, const FieldInfo* field) {
    switch (t->kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) Fail(c, "expected a bool, got " + Describe(v));
            *static_cast<bool*>(dst) = v.get<bool>();
            return;
        case FieldKind::Int:
            *static_cast<int*>(dst) = field ? IntFrom(c, v, field->minValue, field->maxValue) : IntFrom(c, v);
            return;
        case FieldKind::Float:
            *static_cast<float*>(dst) = FloatFrom(c, v);
            return;
        case FieldKind::String:
            if (!v.is_string()) Fail(c, "expected a string, got " + Describe(v));
            *static_cast<std::string*>(dst) = v.get<std::string>();
            return;
        case FieldKind::Vector2:
            ReadFloats(c, v, &static_cast<Vector2*>(dst)->x, 2, "a 2D vector", "xy");
            return;
        case FieldKind::Vector2Int: {
            // Starts at zero, so a letter left out of the object form becomes 0 here, whereas the
            // float vectors keep their previous component.
            float f[2] = {0, 0};
            ReadFloats(c, v, f, 2, "a 2D integer vector", "xy");
            int n[2];
            for (int i = 0; i < 2; ++i)
                n[i] = FitsInt(f[i]) ? static_cast<int>(f[i]) : OutOfRange(c, v, f[i] < 0 ? INT_MIN : INT_MAX, "integers");
            *static_cast<Vector2Int*>(dst) = {n[0], n[1]};
            return;
        }
        case FieldKind::Vector3:
            ReadFloats(c, v, &static_cast<Vector3*>(dst)->x, 3, "a 3D vector", "xyz");
            return;
        case FieldKind::Vector4:
            ReadFloats(c, v, &static_cast<Vector4*>(dst)->x, 4, "a 4D vector", "xyzw");
            return;
        case FieldKind::Quaternion: {
            // Three numbers in an array are Euler angles. Four numbers, or an object keyed x, y,
            // z, w, are the quaternion's own components and are stored as given.
            if (v.is_array() && v.size() == 3) {
                Vector3 e;
                ReadFloats(c, v, &e.x, 3, "Euler angles", "xyz");
                *static_cast<Quaternion*>(dst) = Quaternion::Euler(e);
                return;
            }
            ReadFloats(c, v, &static_cast<Quaternion*>(dst)->x, 4, "a quaternion", "xyzw");
            return;
        }
        case FieldKind::Color: {
            auto* col = static_cast<Color*>(dst);
            if (v.is_string()) {
                auto parsed = Color::FromHex(v.get<std::string>());
                if (!parsed) Fail(c, "expected a colour \"#RRGGBB[AA]\", got \"" + v.get<std::string>() + "\"");
                *col = *parsed;
                return;
            }
            // Three numbers make the colour opaque by setting alpha to 1. The object form doesn't:
            // {"r": 1} changes red and leaves alpha and the rest alone.
            if (v.is_array() && v.size() == 3) {
                ReadFloats(c, v, &col->r, 3, "a colour", "rgb");
                col->a = 1;
                return;
            }
            ReadFloats(c, v, &col->r, 4, "a colour", "rgba");
            return;
        }
        case FieldKind::Rect:
            ReadFloats(c, v, &static_cast<Rect*>(dst)->x, 4, "a rect [x, y, width, height]", "xywh");
            return;
        case FieldKind::Enum: {
            if (v.is_string()) {
                for (auto& [name, value] : t->enumValues)
                    if (name == v.get<std::string>()) {
                        t->enumSet(dst, value);
                        return;
                    }
                std::string names;
                for (auto& [name, value] : t->enumValues) names += (names.empty() ? "" : ", ") + name;
                Fail(c, "unknown value \"" + v.get<std::string>() + "\" (one of " + names + ")");
            }
            if (v.is_number_integer()) {
                // A number is accepted only if it equals one of the listed values. The comparison
                // isn't narrowed to int first, so 4294967297 doesn't pass for 1.
                for (auto& [name, value] : t->enumValues)
                    if (IntegerIn(v, value, value)) {
                        t->enumSet(dst, value);
                        return;
                    }
                Fail(c, "no enum value " + v.dump());
            }
            Fail(c, "expected an enum name, got " + Describe(v));
        }
        case FieldKind::List: {
            if (!v.is_array()) Fail(c, "expected an array, got " + Describe(v));
            // Sizes the list to the array first, so surplus old elements go. Elements that stay
            // aren't reset here, and a partial object read into one keeps whatever it doesn't
            // mention.
            t->listResize(dst, v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                Ctx ci = c;
                ci.field = c.field + "[" + std::to_string(i) + "]";
                ReadValue(t->listAt(dst, i), t->element, v[i], ci);
            }
            return;
        }
        case FieldKind::Dict: {
            if (!v.is_object()) Fail(c, "expected an object, got " + Describe(v));
            // Old entries go first: the result holds the keys in the JSON and no others, unlike a
            // struct, where unmentioned fields keep their values.
            t->dictClear(dst);
            for (auto it = v.begin(); it != v.end(); ++it) {
                Ctx ci = c;
                ci.field = c.field + "[\"" + it.key() + "\"]";
                ReadValue(t->dictInsert(dst, it.key()), t->element, *it, ci);
            }
            return;
        }
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef:
        case FieldKind::AssetRef:
            ReadRef(dst, t, v, c);
            return;
        case FieldKind::Event:
            ReadEvent(*t->eventCalls(dst), t->eventArg, v, c);
            return;
        case FieldKind::Struct: {
            if (!v.is_object()) Fail(c, "expected an object, got " + Describe(v));
            const TypeInfo* si = t->structInfo;
            for (auto it = v.begin(); it != v.end(); ++it) {
                // `structInfo` may be null, in which case each key counts as unknown and only {}
                // can be read.
                const FieldInfo* f = si ? si->FindField(it.key()) : nullptr;
                if (!f) Fail(c, "unknown field '" + it.key() + "'");
                Ctx ci = c;
                ci.field = c.field + "." + it.key();
                ReadValue(f->address(dst), f->type, *it, ci, f);
            }
            // Runs once after all keys, when the struct's fields are consistent with each other;
            // an error in any field skips it.
            if (t->afterRead) t->afterRead(dst);
            return;
        }
    }
}

// Sets only the fields that `j` names, leaving the others as they are. The first bad one throws,
// and fields read before it keep their new values; callers that can't accept that must read into
// an object they can throw away.
void ReadFields(Object& obj, const TypeInfo& info, const json& j, const Ctx& base,
                const std::unordered_set<std::string>& skip) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Keys in `skip` belong to the caller, such as "type" in a component entry. Without this
        // they would be reported as unknown fields.
        if (skip.count(it.key())) continue;
        const FieldInfo* f = info.FindField(it.key());
        Ctx c = base;
        c.field = info.name + "." + it.key();
        if (!f) Fail(c, "unknown field");
        ReadValue(f->address(&obj), f->type, *it, c, f);
    }
}

namespace {

// Produces the forms ReadValue accepts: vectors as arrays, enums by name, assets by resource name.
// A kind added to one of the two needs its counterpart in the other.
void WriteValue(json& out, const void* src, const TypeDesc* t) {
    switch (t->kind) {
        case FieldKind::Bool: out = *static_cast<const bool*>(src); return;
        case FieldKind::Int: out = *static_cast<const int*>(src); return;
        // The float is widened to a double, so 0.1f is written as 0.10000000149011612. The extra
        // digits are what make it read back as exactly the same float.
        case FieldKind::Float: out = *static_cast<const float*>(src); return;
        case FieldKind::String: out = *static_cast<const std::string*>(src); return;
        case FieldKind::Vector2: {
            auto* p = static_cast<const Vector2*>(src);
            out = json::array({p->x, p->y});
            return;
        }
        case FieldKind::Vector2Int: {
            auto* p = static_cast<const Vector2Int*>(src);
            out = json::array({p->x, p->y});
            return;
        }
        case FieldKind::Vector3: {
            auto* p = static_cast<const Vector3*>(src);
            out = json::array({p->x, p->y, p->z});
            return;
        }
        case FieldKind::Vector4:
        case FieldKind::Quaternion:
        case FieldKind::Rect:
        case FieldKind::Color: {
            // These four types are read as four floats in a row, in the same order as the key
            // letters ReadValue uses for them: xyzw, xywh or rgba. Reordering the members of one
            // would change the meaning of data already written.
            auto* p = static_cast<const float*>(src);
            out = json::array({p[0], p[1], p[2], p[3]});
            return;
        }
        case FieldKind::Enum: {
            int v = t->enumGet(src);
            // If two names share a value, the first listed is written. A value with no name is
            // written as its number.
            for (auto& [name, value] : t->enumValues)
                if (value == v) {
                    out = name;
                    return;
                }
            out = v;
            return;
        }
        case FieldKind::List: {
            out = json::array();
            // The descriptor's list functions take a non-const pointer, hence the cast; this
            // function itself only reads through it.
            void* p = const_cast<void*>(src);
            for (size_t i = 0; i < t->listSize(p); ++i) {
                json e;
                WriteValue(e, t->listAt(p, i), t->element);
                out.push_back(std::move(e));
            }
            return;
        }
        case FieldKind::Dict: {
            out = json::object();
            t->dictForEach(const_cast<void*>(src), [&](const std::string& k, void* v) { WriteValue(out[k], v, t->element); });
            return;
        }
        case FieldKind::AssetRef: {
            // An asset can be written only by its resource name, so one without a name, like an
            // empty reference, becomes null.
            auto* a = dynamic_cast<Asset*>(t->refGet(src));
            out = a && !a->resourceName().empty() ? json(a->resourceName()) : json(nullptr);
            return;
        }
        case FieldKind::Struct: {
            out = json::object();
            if (t->structInfo)
                t->structInfo->ForEachField([&](const FieldInfo& f) {
                    WriteValue(out[f.name], f.address(const_cast<void*>(src)), f.type);
                });
            return;
        }
        default:
            out = nullptr;  // scene references and events have no meaning outside their scene
            return;
    }
}

}  // namespace

}  // namespace io_internal

using namespace io_internal;

std::string WriteFieldsJson(const Object& obj, const TypeInfo& info) {
    json out = json::object();
    info.ForEachField([&](const FieldInfo& f) {
        // References and events that are fields of the object itself are left out entirely, not
        // written as null. Reading the text back therefore leaves them as they are, where a null
        // would clear a reference.
        if (f.type->kind == FieldKind::ObjectRef || f.type->kind == FieldKind::TransformRef ||
            f.type->kind == FieldKind::ComponentRef || f.type->kind == FieldKind::Event)
            return;
        WriteValue(out[f.name], f.address(const_cast<Object*>(&obj)), f.type);
    });
    return out.dump();
}

// Stops at the first problem and returns false with `error` set; fields read up to then stay
// changed. `error` isn't touched on success. ReadFieldsJsonLenient is the variant that goes on
// past a bad field.
bool ReadFieldsJson(Object& obj, const TypeInfo& info, std::string_view text, std::string& error,
                    std::string_view fileForMessages) {
    std::string file = fileForMessages.empty() ? std::string("<data>") : std::string(fileForMessages);
    try {
        Guarded(file, [&] {
            json j = ParseText(text, file);
            // There is no owner, root list or world here. Asset and template names are therefore
            // looked up in the current world's resources, and a path that starts at a root object
            // can't be resolved.
            Ctx c{&file, "", "", nullptr, nullptr};
            if (!j.is_object()) Fail(c, "expected a JSON object");
            ReadFields(obj, info, j, c, {});
        });
        return true;
    } catch (const LoadError& e) {
        error = e.what();
    }
    return false;
}

// Returns false only if the text can't be parsed or isn't an object. True doesn't mean that
// everything was read: each field that failed or was clamped has an entry in `problems`, and the
// rest were applied.
bool ReadFieldsJsonLenient(Object& obj, const TypeInfo& info, std::string_view text,
                           std::vector<std::string>& problems, std::string_view fileForMessages) {
    problems.clear();
    std::string file = fileForMessages.empty() ? std::string("<data>") : std::string(fileForMessages);
    json j;
    try {
        j = ParseText(text, file);
    } catch (const LoadError& e) {
        problems.push_back(e.what());
        return false;
    }
    Ctx c{&file, "", "", nullptr, nullptr};
    // Turns range errors into clamping: an int field limited to 0..10 that finds 25 is set to 10
    // and a note is added. Errors of type still throw and cost that one field.
    c.clampNotes = &problems;
    if (!j.is_object()) {
        problems.push_back(file + ": expected a JSON object, got " + Describe(j));
        return false;
    }
    // Each field is read into a scratch copy first, so a list or struct that fails half-way leaves
    // the field as it was.
    std::unique_ptr<Object> scratch = info.create ? info.create() : nullptr;
    // Each field is tried on its own, so one failure doesn't keep later fields from being read.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info.FindField(it.key());
        c.field = info.name + "." + it.key();
        if (!f) {
            problems.push_back(PrintableText(file + ": " + c.field + ": unknown field"));
            continue;
        }
        try {
            Guarded(file, [&] {
                if (scratch) {
                    // The current value is copied in first because reading can be partial: a
                    // struct that names one field must keep the object's values for the others.
                    // Only after ReadValue returns is the result copied back.
                    f->type->copy(f->address(scratch.get()), f->address(&obj));
                    ReadValue(f->address(scratch.get()), f->type, *it, c, f);
                    f->type->copy(f->address(&obj), f->address(scratch.get()));
                } else {
                    // A type without `create` has no scratch object, so the value is read in place
                    // and a failure half-way can leave it partly changed.
                    ReadValue(f->address(&obj), f->type, *it, c, f);
                }
            });
        } catch (const LoadError& e) {
            problems.push_back(e.what());
        }
    }
    // Clamp notes are added by OutOfRange as raw text that includes values from the file, so the
    // whole list is passed through PrintableText at the end.
    for (std::string& p : problems) p = PrintableText(p);
    return true;
}

}  // namespace engine
