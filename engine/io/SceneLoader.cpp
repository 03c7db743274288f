// Scene, template and data-asset files: the object tree built from a file in two passes (objects,
// then the fields that may refer to any of them), a scene's settings, and the entry points.
#include "engine/io/SceneLoader.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/PrintableText.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/io/internal/SceneJson.h"

namespace engine {

// Messages quote keys, names and values from the files being loaded. Filtering them in the
// constructor covers each LoadError, wherever it is thrown.
LoadError::LoadError(const std::string& message) : std::runtime_error(PrintableText(message)) {}

namespace {

using namespace io_internal;

// Deeper than any authored file needs; keeps every recursive walk over the object tree built from
// a file far from the stack's end.
constexpr int kMaxObjectDepth = kMaxObjectNesting;

// Use it in this order: Build for each root, then ApplyFields once, or Discard if either throws.
// Build keeps pointers into the JSON it is given, so that document must outlive ApplyFields.
// Contexts made by At point into the builder and mustn't outlive it.
class Builder {
public:
    Builder(World& w, std::string file, bool asTemplate) : world_(w), file_(std::move(file)), asTemplate_(asTemplate) {}

    // depth: 1 for a root of the file, one more per level of "children".
    GameObject* Build(const json& j, Transform* parent, const std::string& parentPath, int depth = 1) {
        // Until the entry's own name is known, errors are reported against the parent's path.
        Ctx c = At(parentPath, nullptr);
        if (depth > kMaxObjectDepth)
            Fail(c, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        if (!j.is_object()) Fail(c, "an object entry must be a JSON object");
        // Name the object itself in messages about its own keys when it has a name.
        if (j.contains("name") && j["name"].is_string())
            c.objectPath = parentPath.empty() ? j["name"].get<std::string>() : parentPath + "/" + j["name"].get<std::string>();
        static const std::unordered_set<std::string> keys = {"name", "layer", "active", "tag", "position",
                                                             "rotation", "scale", "components", "children",
                                                             "template", "overrides"};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!keys.count(it.key())) Fail(c, "unknown key '" + it.key() + "'");
        GameObject* go = nullptr;
        bool instance = j.contains("template");
        if (instance) {
            if (!j["template"].is_string()) Fail(c, "\"template\" must be a resource name");
            GameObject* tpl = nullptr;
            try {
                tpl = Resources::Of(world_).TemplateOrThrow(j["template"].get<std::string>());
            } catch (const LoadError& e) {
                Fail(c, e.what());
            }
            // The clone brings its whole tree along, so its height counts towards the limit before
            // anything is cloned. An instance at depth 3 of a template two levels high reaches
            // level 4 (3 - 1 + 2); the -1 is there because the template's root sits at the
            // instance's own level.
            if (depth - 1 + TreeHeight(tpl) > kMaxObjectDepth)
                Fail(c, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels (with template '" +
                            j["template"].get<std::string>() + "')");
            go = CloneHierarchy(tpl, parent, asTemplate_);
        } else {
            if (j.contains("overrides")) Fail(c, "\"overrides\" only applies to a template instance");
            std::string name = "GameObject";
            if (j.contains("name")) {
                if (!j["name"].is_string()) Fail(c, "\"name\" must be a string");
                name = j["name"].get<std::string>();
            }
            // Template objects are made by their own call and attached to the parent afterwards,
            // while scene objects get the parent at creation.
            if (asTemplate_) {
                go = world_.CreateTemplateObject(name);
                if (parent) go->transform().SetParent(parent, false);
            } else {
                go = world_.CreateGameObject(name, parent);
            }
        }
        // Recorded before Apply, so that if Apply throws, Discard already knows this root.
        // Children aren't listed; they hang below their root.
        if (!parent) roots_.push_back(go);
        Apply(go, j, parentPath, instance, depth);
        return go;
    }

    // Pass 2: field values, once every object of the file exists.
    void ApplyFields() {
        // Built only now, since all roots exist and have their final names. The index in `roots_`
        // is stored as well because the map doesn't keep file order, which decides between roots
        // of the same name.
        rootIndex_.clear();
        for (size_t i = 0; i < roots_.size(); ++i) rootIndex_.emplace(roots_[i]->name(), std::make_pair(i, roots_[i]));
        for (auto& p : pending_) {
            Ctx c = At(p.path, p.owner);
            c.rootIndex = &rootIndex_;
            // "enabled" isn't a reflected field, so it is handled here and then put in the skip
            // set together with "type"; ReadFields would otherwise reject both.
            if (p.data->contains("enabled")) {
                const json& e = (*p.data)["enabled"];
                Ctx ce = c;
                ce.field = p.info->name + ".enabled";
                if (!e.is_boolean()) Fail(ce, "expected a bool, got " + Describe(e));
                p.comp->enabled(e.get<bool>());
            }
            ReadFields(*p.comp, *p.info, *p.data, c, {"type", "enabled"});
        }
        pending_.clear();
    }

    // Undo after a failure: nothing half-built stays in the world.
    void Discard() {
        if (asTemplate_) return;  // template objects are inert; the cache never sees them
        // A root may already be gone by the time of the failure, hence the check before destroying
        // it.
        for (GameObject* r : roots_)
            if (r->IsAlive()) world_.DestroyImmediate(r);
    }

    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    // A component whose fields wait for the second pass. `data` points into the loaded document or
    // into `overrideDocs_`, `path` is for messages, and `owner` is where "." and "./" paths start.
    struct Pending {
        Component* comp;
        const TypeInfo* info;
        const json* data;
        std::string path;
        GameObject* owner;
    };

    Ctx At(std::string objectPath, GameObject* owner) const {
        Ctx c{&file_, std::move(objectPath), "", owner, &roots_};
        c.world = &world_;
        return c;
    }

    // Levels of objects from go down to its deepest descendant (1 for a leaf); no recursion.
    static int TreeHeight(const GameObject* go) {
        // Example: a root with one child that has one child pushes depths 1, 2 and 3, and the
        // result is 3. The explicit stack keeps a tall tree from using up the call stack.
        int height = 0;
        std::vector<std::pair<const Transform*, int>> stack{{&go->transform(), 1}};
        while (!stack.empty()) {
            auto [t, d] = stack.back();
            stack.pop_back();
            height = std::max(height, d);
            for (const Transform* ch : t->children()) stack.push_back({ch, d + 1});
        }
        return height;
    }

    // Serves fresh objects, template instances and the targets of overrides alike. With `instance`
    // set, the object already has a name and components, so "name" replaces and "components"
    // merges. Field values aren't read here but queued in `pending_`.
    void Apply(GameObject* go, const json& j, const std::string& parentPath, bool instance, int depth) {
        if (instance && j.contains("name")) {
            if (!j["name"].is_string()) Fail(At(parentPath, nullptr), "\"name\" must be a string");
            go->name(j["name"].get<std::string>());
        }
        // Computed after the rename, so messages show the name the file gives and not the
        // template's.
        std::string path = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
        Ctx c = At(path, go);
        if (j.contains("layer")) {
            const json& l = j["layer"];
            c.field = "layer";
            // Either a number from 0 to 31 or a layer's name. Names come from the world's table,
            // which is why LoadSceneJson applies the settings before it builds any object.
            if (IntegerIn(l, 0, 31)) {
                go->layer(static_cast<int>(l.get<int64_t>()));
            } else if (l.is_string()) {
                int idx = world_.layers().NameToLayer(l.get<std::string>());
                if (idx < 0) Fail(c, "unknown layer \"" + l.get<std::string>() + "\"");
                go->layer(idx);
            } else {
                Fail(c, "expected a layer name or a number 0..31");
            }
        }
        if (j.contains("active")) {
            c.field = "active";
            if (!j["active"].is_boolean()) Fail(c, "expected a bool");
            go->SetActive(j["active"].get<bool>());
        }
        if (j.contains("tag")) {
            c.field = "tag";
            if (!j["tag"].is_string()) Fail(c, "expected a string");
            go->tag(j["tag"].get<std::string>());
        }
        Vector3 v;
        if (j.contains("position")) {
            c.field = "position";
            ReadFloats(c, j["position"], &v.x, 3, "a 3D vector", "xyz");
            go->transform().localPosition(v);
        }
        if (j.contains("rotation")) {
            c.field = "rotation";
            ReadFloats(c, j["rotation"], &v.x, 3, "Euler angles", "xyz");
            go->transform().localRotation(Quaternion::Euler(v));
        }
        if (j.contains("scale")) {
            c.field = "scale";
            ReadFloats(c, j["scale"], &v.x, 3, "a 3D vector", "xyz");
            go->transform().localScale(v);
        }
        // Without this, errors about components, children and overrides would still carry the last
        // field's name, such as "scale".
        c.field.clear();
        if (j.contains("components")) {
            const json& comps = j["components"];
            if (!comps.is_array()) Fail(c, "\"components\" must be an array");
            for (const json& cj : comps) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    Fail(c, "a component entry needs a \"type\"");
                std::string type = cj["type"].get<std::string>();
                const TypeInfo* info = TypeRegistry::Get().Find(type);
                if (!info || !info->isComponent || !info->create) Fail(c, "unknown component type '" + type + "'");
                Component* comp = nullptr;
                // On an instance, an entry changes the first component of exactly that type and
                // adds one only if there is none. Base types don't match here. Two entries of the
                // same type on an instance thus reach the same component, while on a fresh object
                // each entry adds its own.
                if (instance)
                    for (auto& existing : go->components())
                        if (TypeRegistry::Get().Of(*existing) == info) {
                            comp = existing.get();
                            break;
                        }
                if (!comp) {
                    // The static_cast relies on the `isComponent` check above. Ownership passes
                    // from `made` to the object, and `comp` stays as a plain pointer for the
                    // second pass.
                    std::unique_ptr<Object> made = info->create();
                    comp = static_cast<Component*>(made.release());
                    go->AttachComponent(std::unique_ptr<Component>(comp));
                }
                pending_.push_back({comp, info, &cj, path, go});
            }
        }
        if (j.contains("children")) {
            const json& ch = j["children"];
            if (!ch.is_array()) Fail(c, "\"children\" must be an array");
            // On an instance these are added beside the children cloned from the template.
            for (const json& cj : ch) Build(cj, &go->transform(), path, depth + 1);
        }
        if (j.contains("overrides")) {
            const json& ov = j["overrides"];
            if (!ov.is_array()) Fail(c, "\"overrides\" must be an array");
            for (const json& o : ov) {
                if (!o.is_object() || !o.contains("path") || !o["path"].is_string())
                    Fail(c, "an override needs a \"path\"");
                std::string sub = o["path"].get<std::string>();
                // The path is relative to the instance and doesn't include its name, so the walk
                // starts at part 0 and not at 1 as for scene paths.
                GameObject* target = WalkChildren(go, SplitPath(sub), 0);
                if (!target) Fail(c, "no object at path '" + sub + "' in the template instance");
                // A copy without "path" can go through Apply like any object entry, and may hold
                // components and children of its own.
                json rest = o;
                rest.erase("path");
                if (rest.contains("template") || rest.contains("overrides") || rest.contains("name"))
                    Fail(c, "an override may not rename or replace an object");
                // Apply queues pointers into this document, so it must live until ApplyFields.
                // Holding each one by unique_ptr keeps its address fixed when the vector grows.
                overrideDocs_.push_back(std::make_unique<json>(std::move(rest)));
                std::string targetParent = path;
                auto parts = SplitPath(sub);
                // Adds every part but the last, as Apply appends the target's own name. For an
                // instance at "Base/Tank" and the path "Turret/Gun", the parent becomes
                // "Base/Tank/Turret" and the depth grows by 2.
                for (size_t i = 0; i + 1 < parts.size(); ++i) targetParent += "/" + parts[i];
                Apply(target, *overrideDocs_.back(), targetParent, true, depth + static_cast<int>(parts.size()));
            }
        }
    }

    World& world_;
    std::string file_;
    bool asTemplate_;
    std::vector<GameObject*> roots_;
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<json>> overrideDocs_;
    std::unordered_multimap<std::string, std::pair<size_t, GameObject*>> rootIndex_;
};

// Each setting takes effect as it is read, so an error in a later one leaves the earlier ones
// applied.
void ApplySettings(World& world, const json& s, const std::string& file) {
    Ctx c{&file, "settings", "", nullptr, nullptr};
    if (!s.is_object()) Fail(c, "must be an object");
    for (auto it = s.begin(); it != s.end(); ++it) {
        c.field = it.key();
        if (it.key() == "gravity") {
            Vector3 g;
            ReadFloats(c, *it, &g.x, 3, "a 3D vector", "xyz");
            world.gravity(g);
        } else if (it.key() == "fixedStep") {
            // A step far below a millisecond would make every frame run thousands of steps.
            if (!it->is_number() || !(it->get<double>() >= TimeState::kMinFixedStep && it->get<double>() <= 1.0))
                Fail(c, "expected a step of 0.0001 to 1 seconds");
            world.time().fixedDeltaTime = it->get<float>();
        } else if (it.key() == "layers") {
            if (!it->is_object()) Fail(c, "expected {\"8\": \"Ground\", ...}");
            for (auto l = it->begin(); l != it->end(); ++l) {
                char* end = nullptr;
                long idx = std::strtol(l.key().c_str(), &end, 10);
                // strtol stops at the first character it can't use, so the key is accepted only if
                // nothing is left over: "8" is layer 8, "8a" is refused.
                if (l.key().empty() || *end || idx < 0 || idx > 31 || !l->is_string())
                    Fail(c, "bad layer entry '" + l.key() + "'");
                world.layers().SetName(static_cast<int>(idx), l->get<std::string>());
            }
        } else {
            Fail(c, "unknown setting");
        }
    }
}

void LoadSceneJson(World& world, const json& j, const std::string& f) {
    Ctx c{&f, "", "", nullptr, nullptr};
    if (!j.is_object()) Fail(c, "a scene must be a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "settings" && it.key() != "objects") Fail(c, "unknown key '" + it.key() + "'");
    // Must come before the objects, as they may use layer names defined here.
    if (j.contains("settings")) ApplySettings(world, j["settings"], f);
    if (!j.contains("objects") || !j["objects"].is_array()) Fail(c, "a scene needs an \"objects\" array");
    Builder b(world, f, false);
    // A failure in either pass removes the objects built so far and passes the original exception
    // on. Settings already applied aren't rolled back.
    try {
        for (const json& o : j["objects"]) b.Build(o, nullptr, "");
        b.ApplyFields();
    } catch (...) {
        b.Discard();
        throw;
    }
}

// The size check makes "template" the only key allowed, so a misplaced setting beside it is
// reported. Both passes run here too, and paths inside the template resolve against its own root.
GameObject* LoadTemplateJson(World& world, const json& j, const std::string& f) {
    Ctx c{&f, "", "", nullptr, nullptr};
    if (!j.is_object() || !j.contains("template") || j.size() != 1)
        Fail(c, "a template resource must be {\"template\": {object}}");
    Builder b(world, f, true);
    GameObject* root = b.Build(j["template"], nullptr, "");
    b.ApplyFields();
    return root;
}

std::unique_ptr<Asset> LoadAssetJson(World& world, const json& j, const std::string& f,
                                     std::string_view resourceName) {
    Ctx c{&f, "", "", nullptr, nullptr};
    // Asset and template names are looked up in this world's resources. There is no owner or root
    // list, so a data asset can't refer to a scene object by its path.
    c.world = &world;
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        Fail(c, "a data asset must be {\"type\": \"TypeName\", ...}");
    std::string type = j["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info || !info->isAsset || !info->create) Fail(c, "unknown asset type '" + type + "'");
    std::unique_ptr<Object> made = info->create();
    // Valid because `isAsset` was checked above. The asset is owned from here on, so an error in
    // its fields frees it.
    std::unique_ptr<Asset> asset(static_cast<Asset*>(made.release()));
    asset->name(std::string(resourceName));
    asset->resourceName(std::string(resourceName));
    // One pass is enough: unlike a scene, the asset has no sibling objects in the file that its
    // fields would have to wait for.
    ReadFields(*asset, *info, j, c, {"type"});
    return asset;
}

}  // namespace

// `f` serves as the file name in messages. The contexts keep a pointer to it, so it has to stay
// alive for the whole load.
void LoadSceneFile(World& world, const std::filesystem::path& file) {
    std::string f = file.string();
    Guarded(f, [&] { LoadSceneJson(world, ParseFile(file), f); });
}

// The same load from text already in memory: the document comes from ParseText directly, without
// ParseFile's prefetch or disk read, and `fileForMessages` only labels errors.
void LoadSceneText(World& world, std::string_view text, std::string_view fileForMessages) {
    std::string f(fileForMessages);
    Guarded(f, [&] { LoadSceneJson(world, ParseText(text, f), f); });
}

// The last parameter is unnamed and has no effect here; unlike an asset, the template isn't given
// its resource name.
GameObject* LoadTemplateFile(World& world, const std::filesystem::path& file, std::string_view) {
    std::string f = file.string();
    return Guarded(f, [&] { return LoadTemplateJson(world, ParseFile(file), f); });
}

GameObject* LoadTemplateText(World& world, std::string_view text, std::string_view fileForMessages) {
    std::string f(fileForMessages);
    return Guarded(f, [&] { return LoadTemplateJson(world, ParseText(text, f), f); });
}

std::unique_ptr<Asset> LoadAssetFile(World& world, const std::filesystem::path& file,
                                     std::string_view resourceName) {
    std::string f = file.string();
    return Guarded(f, [&] { return LoadAssetJson(world, ParseFile(file), f, resourceName); });
}

std::unique_ptr<Asset> LoadAssetText(World& world, std::string_view text, std::string_view fileForMessages,
                                     std::string_view resourceName) {
    std::string f(fileForMessages);
    return Guarded(f, [&] { return LoadAssetJson(world, ParseText(text, f), f, resourceName); });
}

}  // namespace engine
