// Resolving the references of a description file.
#include "engine/scene/file_load_context.h"

#include "engine/scene/asset_store.h"
#include "engine/world.h"

namespace engine {

namespace {
// Turns the references in one description file into pointers, throwing through fail() with the
// JSON path when one cannot be met. Ids are gathered by addId and must be there before a reference
// to them is resolved; templates and data assets come from the store, which may load them at that
// moment.
const char* kObjectRef = "expected a reference {\"id\": \"...\"} or {\"template\": \"Name\"}";

// The size test refuses extra keys: {"id": "a", "x": 1} is no reference.
bool singleString(const Json& ref, const char* key) {
    return ref.is_object() && ref.size() == 1 && ref.contains(key) && ref[key].is_string();
}
}  // namespace

FileLoadContext::FileLoadContext(AssetStore& store, bool idsAllowed)
    : store_(store), idsAllowed_(idsAllowed) {}

void FileLoadContext::addId(const std::string& id, GameObject& object, const std::string& path) {
    if (id.empty()) fail(path, "expected a non-empty id");
    // try_emplace leaves an existing entry alone, so `it` still holds the first path for the
    // message.
    auto [it, added] = ids_.try_emplace(id, Named{&object, path});
    if (!added) fail(path, "duplicate id \"" + id + "\" (first given at " + it->second.path + ")");
}

GameObject* FileLoadContext::resolveObject(const Json& ref, const std::string& path) {
    if (ref.is_null()) return nullptr;
    if (singleString(ref, "id")) {
        const std::string id = ref["id"].get<std::string>();
        if (!idsAllowed_)
            fail(path + ".id",
                 "a data file has no objects to name by id; expected {\"template\": ...}");
        auto it = ids_.find(id);
        if (it == ids_.end())
            fail(path + ".id",
                 "dangling reference: no object has the id \"" + id + "\" in this file");
        return it->second.object;
    }
    if (singleString(ref, "template")) {
        std::string error;
        GameObject* t = store_.templateObject(ref["template"].get<std::string>(), error);
        if (!t) fail(path + ".template", error);
        return t;
    }
    // Told apart only to give a clearer message; it is refused like any other shape.
    if (singleString(ref, "asset"))
        fail(path, std::string("a data asset stands where ") + kObjectRef);
    fail(path, kObjectRef);
}

Component* FileLoadContext::resolveComponent(const Json& ref, const TypeInfo& want,
                                             const std::string& path) {
    GameObject* object = resolveObject(ref, path);
    if (!object) return nullptr;
    // With several matching components, the first in the object's order is taken.
    for (const auto& c : object->components())
        if (want.isInstance(*c)) return c.get();
    fail(path, "the object \"" + object->name() + "\" has no " + want.name);
}

Asset* FileLoadContext::resolveAsset(const Json& ref, const TypeInfo& want,
                                     const std::string& path) {
    // Unlike resolveObject, this refuses null too.
    if (!singleString(ref, "asset"))
        fail(path, "expected a data asset reference {\"asset\": \"Name\"}");
    const std::string name = ref["asset"].get<std::string>();
    std::string error;
    Asset* a = store_.asset(name, error);
    if (!a) fail(path + ".asset", error);
    // Checked here because the store looks assets up by name alone, whatever type the field wants.
    if (!want.isInstance(*a))
        fail(path + ".asset", "the data asset \"" + name + "\" is a " + a->typeInfo().name +
                                  ", expected a " + want.name);
    return a;
}

}  // namespace engine
