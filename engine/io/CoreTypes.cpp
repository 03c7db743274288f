// Reflection entries for engine core types.
#include "engine/io/CoreTypes.h"

#include "engine/io/Reflection.h"

namespace engine {

// Registers GameObject with its bool SetActive call; the Find check makes repeated calls harmless,
// since an existing entry ends the function early.
void RegisterCoreTypes() {
    auto& reg = TypeRegistry::Get();
    if (reg.Find(std::type_index(typeid(GameObject)))) return;
    TypeInfo& go = reg.Add("GameObject", std::type_index(typeid(GameObject)));
    TypeBuilder<GameObject> b(go);
    b.Call("SetActive", CallArg::Kind::Bool, [](GameObject& g, const CallArg& a) { g.SetActive(a.b); });
}

}  // namespace engine
