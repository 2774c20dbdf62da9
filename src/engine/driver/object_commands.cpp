// Driver commands on scene objects and scenes: get, call, find, tree, scene, load.
#include <climits>

#include "engine/driver/driver.h"
#include "engine/driver/path_write_context.h"
#include "engine/object_path.h"
#include "engine/scene/asset_store.h"
#include "engine/world.h"

namespace engine {

namespace {

std::string typeName(const Component& c) {
    const TypeInfo* t = TypeRegistry::instance().find(std::type_index(typeid(c)));
    return t ? t->name : typeid(c).name();
}

// The first component on `object` that is a `typeName` (or derives from one).
Component& componentOf(const GameObject& object, const std::string& type) {
    const TypeInfo* want = TypeRegistry::instance().find(type);
    if (!want || want->kind != TypeKind::Component)
        throw DriverError("component: unknown component type \"" + type + "\"");
    for (const auto& c : object.components())
        if (want->isInstance(*c)) return *c;
    throw DriverError("the object " + objectPath(object) + " has no " + type);
}

Value argument(Driver& d, const OpInfo& op, const std::string& opName, const Json& cmd) {
    const bool given = cmd.contains("arg");
    if (op.arg == ArgKind::None) {
        if (given) throw DriverError("arg: " + opName + " takes no argument");
        return {};
    }
    if (!given) throw DriverError("arg: " + opName + " takes " + argKindName(op.arg));
    const Json& a = cmd["arg"];
    auto wrong = [&]() -> DriverError {
        return DriverError("arg: " + opName + " takes " + argKindName(op.arg) +
                           (op.arg == ArgKind::Object || op.arg == ArgKind::Component
                                ? " (an object path or null)"
                                : ""));
    };
    switch (op.arg) {
        case ArgKind::None:
            break;
        case ArgKind::Bool:
            if (!a.is_boolean()) throw wrong();
            return a.get<bool>();
        case ArgKind::Int:
            if (!a.is_number_integer() ||
                (a.is_number_unsigned() && a.get<std::uint64_t>() > INT_MAX) ||
                a.get<std::int64_t>() < INT_MIN || a.get<std::int64_t>() > INT_MAX)
                throw wrong();
            return a.get<int>();
        case ArgKind::Float:
            if (!a.is_number()) throw wrong();
            return a.get<float>();
        case ArgKind::String:
            if (!a.is_string()) throw wrong();
            return a.get<std::string>();
        case ArgKind::Object:
            if (a.is_null()) return Handle<GameObject>();
            if (!a.is_string()) throw wrong();
            return Handle<GameObject>(&d.object(a.get<std::string>()));
        case ArgKind::Component: {
            if (a.is_null()) return Handle<Component>();
            if (!a.is_string()) throw wrong();
            GameObject& o = d.object(a.get<std::string>());
            for (const auto& c : o.components())
                if (op.argComponentType->isInstance(*c)) return Handle<Component>(c.get());
            throw DriverError("arg: the object " + a.get<std::string>() + " has no " +
                              op.argComponentType->name);
        }
    }
    return {};
}

void call(Driver& d, const Json& cmd, Json&) {
    GameObject& object = d.object(Driver::string(cmd, "path"));
    Component& c = componentOf(object, Driver::string(cmd, "component"));
    const std::string opName = Driver::string(cmd, "op");
    const OpInfo* op = c.typeInfo().findOp(opName);
    if (!op)
        throw DriverError("op: " + typeName(c) + " has no bindable operation \"" + opName + "\"");
    const Value arg = argument(d, *op, opName, cmd);
    try {
        op->call(c, arg);
    } catch (const std::exception& e) {
        // As a binding's call would be: logged, and the game goes on.
        d.world().log().errorf("exception in {}.{}: {}", typeName(c), opName, e.what());
        throw DriverError("exception in " + typeName(c) + "." + opName + ": " + e.what());
    }
}

void get(Driver& d, const Json& cmd, Json& answer) {
    GameObject& object = d.object(Driver::string(cmd, "path"));
    Component& c = componentOf(object, Driver::string(cmd, "component"));
    const std::string name = Driver::string(cmd, "field");
    const FieldInfo* f = c.typeInfo().findField(name);
    if (!f) throw DriverError("field: " + typeName(c) + " has no field \"" + name + "\"");
    answer["value"] = f->toJson(c, PathWriteContext());
}

void find(Driver& d, const Json& cmd, Json& answer) {
    const bool byTag = cmd.contains("tag"), byName = cmd.contains("name");
    if (byTag == byName) throw DriverError("expected either \"tag\" or \"name\"");
    const std::string wanted = Driver::string(cmd, byTag ? "tag" : "name");
    Json paths = Json::array();
    for (const auto& o : d.world().objects())
        if (o->activeInHierarchy() && (byTag ? o->tag() : o->name()) == wanted)
            paths.push_back(objectPath(*o));
    answer["paths"] = std::move(paths);
}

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
    const AssetStore* store = d.world().findSystem<AssetStore>();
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
    Json names = Json::array();
    if (!d.world().sceneName().empty()) names.push_back(d.world().sceneName());
    answer["scenes"] = std::move(names);
}

void load(Driver& d, const Json& cmd, Json&) {
    const std::string name = Driver::string(cmd, "scene");
    // Refused here, with the reason, rather than only in the log at the end of the next frame.
    AssetStore* store = d.world().findSystem<AssetStore>();
    if (store && store->hasScene(name)) {
        if (std::string error = store->checkScene(name); !error.empty()) throw DriverError(error);
    } else if (!d.world().sceneExists(name)) {
        throw DriverError("scene: no scene \"" + name + "\"");
    }
    d.world().loadScene(name);
}

const bool registered = Driver::registerCommand("call", {"path", "component", "op", "arg"}, call) &&
                        Driver::registerCommand("get", {"path", "component", "field"}, get) &&
                        Driver::registerCommand("find", {"tag", "name"}, find) &&
                        Driver::registerCommand("tree", {"path"}, tree) &&
                        Driver::registerCommand("scene", {}, scene) &&
                        Driver::registerCommand("load", {"scene"}, load);

}  // namespace

}  // namespace engine
