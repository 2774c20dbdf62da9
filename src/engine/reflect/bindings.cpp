// Bindings: invocation, and their form in description files:
//   [{"target": {"id": "level"}, "component": "LevelManager", "op": "StartLevel"},
//    {"target": {"id": "shop"}, "component": "EconomyManager", "op": "Buy", "arg": 0}]
#include "engine/reflect/bindings.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

void Bindings::invoke(Log& log) const {
    // Copied: a call may change the list it came from (a template copy, a reload).
    const std::vector<Binding> calls = entries;
    for (const Binding& b : calls) {
        Component* c = b.target.get();
        if (!c) continue;
        const OpInfo* op = c->typeInfo().findOp(b.op);
        if (!op) {
            log.errorf("binding: {} has no operation {}", c->typeInfo().name, b.op);
            continue;
        }
        try {
            op->call(*c, b.arg);
        } catch (const std::exception& e) {
            log.errorf("exception in {}.{}: {}", c->typeInfo().name, b.op, e.what());
        }
    }
}

Json FieldCodec<Bindings>::toJson(const Bindings& b, const WriteContext& ctx) {
    Json out = Json::array();
    for (const Binding& e : b.entries) {
        Json j;
        Component* c = e.target.get();
        j["target"] = c ? ctx.objectPath(&c->gameObject()) : Json(nullptr);
        j["component"] = c ? c->typeInfo().name : "";
        j["op"] = e.op;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) {
                } else if constexpr (std::is_same_v<V, Handle<GameObject>>) {
                    j["arg"] = v ? ctx.objectPath(v.get()) : Json(nullptr);
                } else if constexpr (std::is_same_v<V, Handle<Component>>) {
                    j["arg"] = v ? ctx.objectPath(&v->gameObject()) : Json(nullptr);
                } else {
                    j["arg"] = v;
                }
            },
            e.arg);
        out.push_back(std::move(j));
    }
    return out;
}

void FieldCodec<Bindings>::fromJson(Bindings& b, const Json& j, LoadContext& ctx, const std::string& p) {
    if (!j.is_array()) LoadContext::fail(p, "expected an array of bindings");
    b.entries.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string ep = p + "[" + std::to_string(i) + "]";
        const Json& e = j[i];
        if (!e.is_object()) LoadContext::fail(ep, "expected a binding {target, component, op, arg}");
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg")
                LoadContext::fail(ep + "." + it.key(), "unknown key");
        if (!e.contains("component") || !e["component"].is_string())
            LoadContext::fail(ep + ".component", "expected the target's component type name");
        if (!e.contains("op") || !e["op"].is_string())
            LoadContext::fail(ep + ".op", "expected an operation name");
        const std::string typeName = e["component"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type || type->kind != TypeKind::Component)
            LoadContext::fail(ep + ".component", "unknown component type \"" + typeName + "\"");
        const std::string opName = e["op"].get<std::string>();
        const OpInfo* op = type->findOp(opName);
        if (!op) LoadContext::fail(ep + ".op", typeName + " has no bindable operation \"" + opName + "\"");
        Binding out;
        out.op = opName;
        if (!e.contains("target")) LoadContext::fail(ep + ".target", "missing target");
        out.target = ctx.resolveComponent(e["target"], *type, ep + ".target");
        if (!out.target) LoadContext::fail(ep + ".target", "expected a target object");
        const bool hasArg = e.contains("arg");
        const std::string ap = ep + ".arg";
        const Json arg = hasArg ? e["arg"] : Json();
        auto want = [&](bool ok) {
            if (!ok)
                LoadContext::fail(ap, std::string(opName) + " takes " + argKindName(op->arg));
        };
        switch (op->arg) {
            case ArgKind::None: want(!hasArg); break;
            case ArgKind::Bool: want(arg.is_boolean()); out.arg = arg.get<bool>(); break;
            case ArgKind::Int:
                // Out of 32-bit range is refused, not wrapped round to another number.
                want(arg.is_number_integer() &&
                     !(arg.is_number_unsigned() && arg.get<std::uint64_t>() > INT32_MAX) &&
                     arg.get<std::int64_t>() >= INT32_MIN && arg.get<std::int64_t>() <= INT32_MAX);
                out.arg = arg.get<int>();
                break;
            case ArgKind::Float: want(arg.is_number()); out.arg = arg.get<float>(); break;
            case ArgKind::String: want(arg.is_string()); out.arg = arg.get<std::string>(); break;
            case ArgKind::Object:
                want(hasArg);
                out.arg = Handle<GameObject>(arg.is_null() ? nullptr : ctx.resolveObject(arg, ap));
                break;
            case ArgKind::Component:
                want(hasArg);
                out.arg = Handle<Component>(
                    arg.is_null() ? nullptr : ctx.resolveComponent(arg, *op->argComponentType, ap));
                break;
        }
        b.entries.push_back(std::move(out));
    }
}

void FieldCodec<Bindings>::copy(const Bindings& s, Bindings& d, const CloneMap& map) {
    d.entries.clear();
    for (const Binding& e : s.entries) {
        Binding b{Handle<Component>(map.remap(e.target.get())), e.op, e.arg};
        if (auto* h = std::get_if<Handle<GameObject>>(&b.arg)) *h = Handle<GameObject>(map.remap(h->get()));
        if (auto* h = std::get_if<Handle<Component>>(&b.arg)) *h = Handle<Component>(map.remap(h->get()));
        d.entries.push_back(std::move(b));
    }
}

}  // namespace engine
