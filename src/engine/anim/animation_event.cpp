// Animation events: reading them with messages that name the bad spot, and calling receivers.
#include "engine/anim/animation_event.h"

#include <algorithm>
#include <typeindex>

#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

namespace {

// The argument as the operation takes it; false when it cannot take it.
bool argFor(const OpInfo& op, const Json& arg, Value& out) {
    switch (op.arg) {
        case ArgKind::None:
            out = std::monostate{};
            return arg.is_null();
        case ArgKind::Bool:
            if (!arg.is_boolean()) return false;
            out = arg.get<bool>();
            return true;
        case ArgKind::Int:
            if (!arg.is_number_integer() || arg.get<std::int64_t>() < INT32_MIN ||
                arg.get<std::int64_t>() > INT32_MAX ||
                (arg.is_number_unsigned() && arg.get<std::uint64_t>() > INT32_MAX))
                return false;
            out = arg.get<int>();
            return true;
        case ArgKind::Float:
            if (!arg.is_number()) return false;
            out = arg.get<float>();
            return true;
        case ArgKind::String:
            if (!arg.is_string()) return false;
            out = arg.get<std::string>();
            return true;
        default:
            return false;  // objects and components have no scene to be found in
    }
}

bool receives(const TypeInfo& type, const AnimationEvent& e) {
    if (type.kind != TypeKind::Component) return false;
    if (!e.component.empty()) {
        const TypeInfo* want = TypeRegistry::instance().find(e.component);
        if (!want || !type.derivesFrom(*want)) return false;
    }
    const OpInfo* op = type.findOp(e.op);
    Value v;
    return op && argFor(*op, e.arg, v);
}

}  // namespace

AnimationEvent AnimationEvent::fromJson(const Json& j, const std::string& path) {
    if (!j.is_object()) LoadContext::fail(path, "expected an event {time, op, arg}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "time" && it.key() != "component" && it.key() != "op" && it.key() != "arg")
            LoadContext::fail(path + "." + it.key(), "unknown key");
    AnimationEvent e;
    if (!j.contains("time") || !j["time"].is_number())
        LoadContext::fail(path + ".time", "expected a normalized time from 0 to 1");
    e.time = j["time"].get<float>();
    if (!(e.time >= 0 && e.time <= 1))
        LoadContext::fail(path + ".time", "expected a normalized time from 0 to 1");
    if (!j.contains("op") || !j["op"].is_string() || j["op"].get<std::string>().empty())
        LoadContext::fail(path + ".op", "expected an operation name");
    e.op = j["op"].get<std::string>();
    if (j.contains("component")) {
        if (!j["component"].is_string())
            LoadContext::fail(path + ".component", "expected a component type name");
        e.component = j["component"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(e.component);
        if (!type || type->kind != TypeKind::Component)
            LoadContext::fail(path + ".component",
                              "unknown component type \"" + e.component + "\"");
    }
    if (j.contains("arg")) {
        e.arg = j["arg"];
        if (!e.arg.is_boolean() && !e.arg.is_number() && !e.arg.is_string())
            LoadContext::fail(path + ".arg", "expected a bool, a number or a string");
    }
    bool anyReceiver = false;
    for (const TypeInfo* t : TypeRegistry::instance().all())
        anyReceiver = anyReceiver || receives(*t, e);
    if (!anyReceiver) {
        const std::string who = e.component.empty() ? "no component type" : e.component;
        const std::string with =
            e.arg.is_null() ? "taking no argument"
                            : "taking " + std::string(e.arg.type_name()) + " " + e.arg.dump();
        LoadContext::fail(path + ".op", who + " has a bindable operation \"" + e.op + "\" " + with);
    }
    return e;
}

std::vector<AnimationEvent> AnimationEvent::listFromJson(const Json& j, const std::string& path) {
    if (!j.is_array()) LoadContext::fail(path, "expected an array of events");
    if (j.size() > kMaxEvents)
        LoadContext::fail(path, "expected at most " + std::to_string(kMaxEvents) + " events");
    std::vector<AnimationEvent> out;
    for (std::size_t i = 0; i < j.size(); ++i)
        out.push_back(fromJson(j[i], path + "[" + std::to_string(i) + "]"));
    std::stable_sort(out.begin(), out.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
        return a.time < b.time;
    });
    return out;
}

int AnimationEvent::fire(GameObject& object, Log& log) const {
    // Handles: a receiver may remove another component of the object while it runs.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : object.components()) {
        const TypeInfo* type = TypeRegistry::instance().find(std::type_index(typeid(*c)));
        if (type && receives(*type, *this)) receivers.emplace_back(c.get());
    }
    int n = 0;
    for (const Handle<Component>& h : receivers) {
        Component* c = h.get();
        if (!c || c->destroyPending()) continue;
        const OpInfo* op = c->typeInfo().findOp(this->op);
        Value v;
        argFor(*op, arg, v);
        ++n;
        try {
            op->call(*c, v);
        } catch (const std::exception& ex) {
            log.errorf("exception in animation event {}.{}: {}", c->typeInfo().name, this->op,
                       ex.what());
        }
    }
    return n;
}

}  // namespace engine
