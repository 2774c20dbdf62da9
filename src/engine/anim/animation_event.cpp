// Animation events: reading them with messages that name the bad spot, and calling receivers.
#include "engine/anim/animation_event.h"

#include <algorithm>
#include <typeindex>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/reflect/arguments.h"

namespace engine {

namespace {

// Animation events live in controller files, outside every scene: they can name no object.
class NoSceneContext : public LoadContext {
  public:
    GameObject* resolveObject(const Json&, const std::string& path) override { refuse(path); }
    Component* resolveComponent(const Json&, const TypeInfo&, const std::string& path) override {
        refuse(path);
    }
    Asset* resolveAsset(const Json&, const TypeInfo&, const std::string& path) override {
        refuse(path);
    }

  private:
    // Marked noreturn so that the three resolvers above may end without a return value. The
    // LoadError it raises is caught in receives(), where an argument that needs a scene object
    // simply counts as one the operation cannot take.
    [[noreturn]] static void refuse(const std::string& path) {
        fail(path, "an animation event cannot name a scene object");
    }
};

// The arguments as `type`'s operation takes them; false when it has no such operation or
// cannot take them.
bool receives(const TypeInfo& type, const AnimationEvent& e, std::vector<Value>& args) {
    if (type.kind != TypeKind::Component) return false;
    if (!e.component.empty()) {
        const TypeInfo* want = TypeRegistry::instance().find(e.component);
        // A base type in "component" also admits the types derived from it.
        if (!want || !type.derivesFrom(*want)) return false;
    }
    const OpInfo* op = type.findOp(e.op);
    if (!op) return false;
    NoSceneContext ctx;
    try {
        // The path is empty because the error text is dropped below; callers only learn whether
        // the arguments fit.
        args = readArguments(*op, e.args, ctx, "");
    } catch (const LoadError&) {
        return false;
    }
    return true;
}

}  // namespace

// Checks the shape first and then, against the registered types, that some component could receive
// the call. An event nobody can answer therefore fails at load instead of doing nothing during
// play.
AnimationEvent AnimationEvent::fromJson(const Json& j, const std::string& path) {
    if (!j.is_object()) LoadContext::fail(path, "expected an event {time, op, arg}");
    // Unknown keys are refused so that a misspelt optional key, such as "componet", is reported
    // rather than silently widening the event to every type.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "time" && it.key() != "component" && it.key() != "op" &&
            it.key() != "arg" && it.key() != "args")
            LoadContext::fail(path + "." + it.key(), "unknown key");
    AnimationEvent e;
    if (!j.contains("time") || !j["time"].is_number())
        LoadContext::fail(path + ".time", "expected a normalized time from 0 to 1");
    e.time = j["time"].get<float>();
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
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
    // Each value stays under its own key, the form readArguments() is given: "arg": "attacking"
    // becomes {"arg": "attacking"}, and an event with neither key keeps an empty object.
    e.args = Json::object();
    for (const char* key : {"arg", "args"})
        if (j.contains(key)) e.args[key] = j[key];
    bool anyReceiver = false;
    std::vector<Value> args;
    // Once one type accepts, the short circuit skips the remaining checks. The args filled here
    // are scratch; fire() reads them again for each receiver.
    for (const TypeInfo* t : TypeRegistry::instance().all())
        anyReceiver = anyReceiver || receives(*t, e, args);
    if (!anyReceiver) {
        const std::string who = e.component.empty() ? "no component type" : e.component;
        const std::string with = e.args.empty() ? "taking no argument" : "taking " + e.args.dump();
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
    // Animator::fireEvents() walks this list as it stands, so the order made here is the order of
    // the calls within one pass.
    std::stable_sort(out.begin(), out.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
        return a.time < b.time;
    });
    return out;
}

// Works in two steps: it first picks the receivers and reads their arguments, then calls them. A
// receiver that adds or removes components thus cannot upset the loop over components().
int AnimationEvent::fire(GameObject& object, Log& log) const {
    // Handles: a receiver may remove another component of the object while it runs.
    std::vector<std::pair<Handle<Component>, std::vector<Value>>> receivers;
    for (const auto& c : object.components()) {
        const Component& component = *c;  // typeid of a plain reference: no call inside it
        const TypeInfo* type = TypeRegistry::instance().find(std::type_index(typeid(component)));
        std::vector<Value> args;
        if (type && receives(*type, *this, args)) receivers.emplace_back(c.get(), std::move(args));
    }
    int n = 0;
    for (const auto& [h, args] : receivers) {
        Component* c = h.get();
        // An earlier receiver may have destroyed this one or marked it for destruction; it is then
        // skipped and not counted.
        if (!c || c->destroyPending()) continue;
        // Counted before the call, so a receiver that throws still adds to the result.
        ++n;
        try {
            // The lookup is dereferenced unchecked because receives() has already found the
            // operation on this component's type.
            c->typeInfo().findOp(op)->call(*c, args);
        } catch (const std::exception& ex) {
            log.errorf("exception in animation event {}.{}: {}", c->typeInfo().name, op, ex.what());
        }
    }
    return n;
}

}  // namespace engine
