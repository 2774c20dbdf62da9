// Driver commands on scene objects and scenes: get, call, find, tree, scene, load.
#include "engine/driver/driver.h"
#include "engine/driver/path_write_context.h"
#include "engine/object_path.h"
#include "engine/reflect/arguments.h"
#include "engine/scene/asset_store.h"
#include "engine/world.h"

namespace engine {

namespace {

// Looks the class up by its runtime type, so a component held as its base still gets its own name.
// A class missing from the registry falls back to the language's raw type name, so error texts and
// tree listings have something to print.
std::string typeName(const Component& c) {
    const TypeInfo* t = TypeRegistry::instance().find(std::type_index(typeid(c)));
    return t ? t->name : typeid(c).name();
}

// The first component on `object` that is a `typeName` (or derives from one).
Component& componentOf(const Driver& d, const GameObject& object, std::string_view type) {
    // The null test must come first, since the kind is read through the same pointer. A registered
    // type that is not a component gets the same error as an unknown one.
    const TypeInfo* want = TypeRegistry::instance().find(type);
    if (!want || want->kind != TypeKind::Component)
        throw DriverError("component: unknown component type \"" + std::string(type) + "\"");
    // Component order decides between several matches: with two of the same type on one object,
    // get and call reach only the first.
    for (const auto& c : object.components())
        if (d.isA(*c, *want)) return *c;
    throw DriverError("the object " + objectPath(object) + " has no " + std::string(type));
}

// Arguments of a `call` name objects by their path, as every other command does.
class PathArguments : public LoadContext {
  public:
    explicit PathArguments(Driver& d) : d_(d) {}
    // A path that names nothing makes object() throw DriverError, which passes the LoadError
    // handler in call unchanged and so keeps its own text.
    GameObject* resolveObject(const Json& ref, const std::string& path) override {
        if (!ref.is_string()) fail(path, "expected an object path or null");
        return &d_.object(ref.get<std::string>());
    }
    Component* resolveComponent(const Json& ref, const TypeInfo& want,
                                const std::string& path) override {
        // The reference names only the object; which of its components is meant follows from the
        // parameter's type. The dereference holds because resolveObject returns the address of a
        // reference.
        GameObject& o = *resolveObject(ref, path);
        for (const auto& c : o.components())
            if (want.isInstance(*c)) return c.get();
        throw DriverError(path + ": the object " + ref.get<std::string>() + " has no " + want.name);
    }
    Asset* resolveAsset(const Json&, const TypeInfo&, const std::string& path) override {
        fail(path, "data assets cannot be passed to a call");
    }

  private:
    Driver& d_;
};

void call(Driver& d, const Json& cmd, Json&) {
    GameObject& object = d.object(Driver::string(cmd, "path"));
    Component& c = componentOf(d, object, Driver::string(cmd, "component"));
    const std::string opName = Driver::string(cmd, "op");
    const OpInfo* op = c.typeInfo().findOp(opName);
    if (!op)
        throw DriverError("op: " + typeName(c) + " has no bindable operation \"" + opName + "\"");
    std::vector<Value> args;
    // All arguments are read before the operation starts, so a bad one leaves the component
    // untouched. A LoadError is turned into DriverError here to answer like the driver's other
    // argument errors.
    try {
        PathArguments paths(d);
        args = readArguments(*op, cmd, paths, "");
    } catch (const LoadError& e) {
        throw DriverError(e.what());
    }
    try {
        op->call(c, args);
    } catch (const std::exception& e) {
        // As a binding's call would be: logged, and the game goes on.
        d.world().log().errorf("exception in {}.{}: {}", typeName(c), opName, e.what());
        throw DriverError("exception in " + typeName(c) + "." + opName + ": " + e.what());
    }
}

// The field's value as `get` answers it: references as object paths, data assets by name.
Json valueOf(const Component& c, std::string_view name) {
    // The field is looked up on the component's runtime type, so when the command names a base
    // type, a field of the derived class is still found.
    const FieldInfo* f = c.typeInfo().findField(name);
    if (!f)
        throw DriverError("field: " + typeName(c) + " has no field \"" + std::string(name) + "\"");
    return f->toJson(c, PathWriteContext());
}

void get(Driver& d, const Json& cmd, Json& answer) {
    GameObject& object = d.object(Driver::string(cmd, "path"));
    Component& c = componentOf(d, object, Driver::string(cmd, "component"));
    answer["value"] = valueOf(c, Driver::string(cmd, "field"));
}

void find(Driver& d, const Json& cmd, Json& answer) {
    const bool byTag = cmd.contains("tag"), byName = cmd.contains("name");
    // Equal flags mean both keys were given or neither was; either way the request is ambiguous
    // and is refused.
    if (byTag == byName) throw DriverError("expected either \"tag\" or \"name\"");
    const std::string wanted = Driver::string(cmd, byTag ? "tag" : "name");
    // Starts as an explicit array, so no match answers an empty list rather than null or an error.
    Json paths = Json::array();
    for (const auto& o : d.world().objects())
        if (o->activeInHierarchy() && (byTag ? o->tag() : o->name()) == wanted)
            paths.push_back(objectPath(*o));
    answer["paths"] = std::move(paths);
}

// Recurses through the transform's children in their order. Inactive objects are included, unlike
// in find, and the active entry is what tells them apart.
Json node(const GameObject& o, const LayerTable& layers) {
    Json components = Json::array();
    for (const auto& c : o.components()) components.push_back(typeName(*c));
    Json children = Json::array();
    for (Transform* t : o.transform().children()) children.push_back(node(t->gameObject(), layers));
    return Json{{"name", o.name()},
                {"tag", o.tag()},
                {"layer", layers.name(o.layer())},
                {"active", o.activeSelf()},
                {"components", std::move(components)},
                {"children", std::move(children)}};
}

void tree(Driver& d, const Json& cmd, Json& answer) {
    const AssetStore* store = d.world().findService<AssetStore>();
    // Stands in when the world has no asset store. It is declared at function scope because the
    // reference below may bind to it and is used until the end.
    const LayerTable builtIn;
    const LayerTable& layers = store ? store->layers() : builtIn;
    if (cmd.contains("path")) {
        answer["tree"] = node(d.object(Driver::string(cmd, "path")), layers);
        return;
    }
    Json roots = Json::array();
    for (GameObject* r : d.world().roots()) roots.push_back(node(*r, layers));
    answer["tree"] = std::move(roots);
}

void scene(Driver& d, const Json&, Json& answer) {
    // Holds one name, or none while the world's scene name is empty.
    Json names = Json::array();
    if (!d.world().sceneName().empty()) names.push_back(d.world().sceneName());
    answer["scenes"] = std::move(names);
}

void load(Driver& d, const Json& cmd, Json&) {
    const std::string name = Driver::string(cmd, "scene");
    // Refused here, with the reason, rather than only in the log at the end of the next frame.
    AssetStore* store = d.world().findService<AssetStore>();
    // A scene the store knows is checked, and a non-empty text is the refusal. Without a store, or
    // for a name it lacks, the world decides whether the scene exists. Both tests precede
    // loadScene, so a refused name never reaches it.
    if (store && store->hasScene(name)) {
        if (std::string error = store->checkScene(name); !error.empty()) throw DriverError(error);
    } else if (!d.world().sceneExists(name)) {
        throw DriverError("scene: no scene \"" + name + "\"");
    }
    d.world().loadScene(name);
}

}  // namespace

// Shares its lookups with get, so both give the same value and the same errors.
Json Driver::field(std::string_view path, std::string_view component,
                   std::string_view field) const {
    return valueOf(componentOf(*this, object(path), component), field);
}

bool Driver::isA(const Component& c, const TypeInfo& type) const {
    // The answer depends on the component's class alone, and a look asks the same few pairs
    // over and over.
    const auto key = std::pair(static_cast<const void*>(&typeid(c)), &type);
    // Negative answers are stored too, so isInstance runs once for each pair of class and type.
    // The map is mutable so that this const question can fill it.
    auto it = isA_.find(key);
    if (it == isA_.end()) it = isA_.emplace(key, type.isInstance(c)).first;
    return it->second;
}

// Unlike object(), a failed lookup answers false and its error text is dropped. Comparing with the
// path written back rejects other spellings: "Cell[0]" may find the first Cell, but its own path
// reads "Cell".
bool Driver::showsObjectAt(std::string_view path) const {
    std::string error;
    const GameObject* o = findObjectByPath(world_, path, error);
    return o && o->activeInHierarchy() && objectPath(*o) == path;
}

namespace {

// Runs during static initialisation, filling the command table. The lists only say which keys are
// accepted: find lists both of its keys, and its handler insists on exactly one.
const bool registered =
    Driver::registerCommand("call", {"path", "component", "op", "arg", "args"}, call) &&
    Driver::registerCommand("get", {"path", "component", "field"}, get) &&
    Driver::registerCommand("find", {"tag", "name"}, find) &&
    Driver::registerCommand("tree", {"path"}, tree) &&
    Driver::registerCommand("scene", {}, scene) && Driver::registerCommand("load", {"scene"}, load);

}  // namespace

}  // namespace engine
