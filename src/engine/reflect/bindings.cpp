// Bindings: invocation, and their form in description files:
//   [{"target": {"id": "level"}, "component": "LevelManager", "op": "StartLevel"},
//    {"target": {"id": "shop"}, "component": "EconomyManager", "op": "Buy", "arg": 0},
//    {"target": {"id": "logo"}, "component": "Tweener", "op": "Move", "args": [[0, 2, 0], 0.5]}]
#include "engine/reflect/bindings.h"

#include <algorithm>
#include <memory>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/reflect/arguments.h"

namespace engine {

namespace {

// The calls of the raises in progress on this thread, one list per nesting depth. Each list
// keeps the storage it has grown (stale entries past the current count hold only weak handles
// and short strings), so a raise copies its entries without going to the heap once warm.
struct CallLists {
    std::vector<std::unique_ptr<std::vector<Binding>>> lists;
    std::size_t depth = 0;
};

CallLists& callLists() {
    thread_local CallLists lists;
    return lists;
}

// Holds one nesting depth for the length of a raise.
class CallList {
  public:
    CallList() : lists_(callLists()) {
        if (lists_.depth == lists_.lists.size())
            lists_.lists.push_back(std::make_unique<std::vector<Binding>>());
        calls_ = lists_.lists[lists_.depth++].get();
    }
    ~CallList() { --lists_.depth; }
    CallList(const CallList&) = delete;
    CallList& operator=(const CallList&) = delete;
    std::vector<Binding>& calls() { return *calls_; }

  private:
    CallLists& lists_;
    std::vector<Binding>* calls_;
};

}  // namespace

void Bindings::invoke(Log& log) const {
    // Copied: a call may change the list it came from (a template copy, a reload) or destroy
    // its owner, so nothing of `this` is read once the calls begin.
    CallList list;
    std::vector<Binding>& calls = list.calls();
    const std::size_t count = entries.size();
    if (calls.size() < count) calls.resize(count);
    std::copy(entries.begin(), entries.end(), calls.begin());
    for (std::size_t i = 0; i < count; ++i) {
        const Binding& b = calls[i];
        Component* c = b.target.get();
        if (!c) continue;
        const OpInfo* op = c->typeInfo().findOp(b.op);
        if (!op) {
            log.errorf("binding: {} has no operation {}", c->typeInfo().name, b.op);
            continue;
        }
        try {
            op->call(*c, b.args);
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
        // The path names just the object, so the component type is written beside it to tell which
        // of its components is meant.
        j["target"] = c ? ctx.objectPath(&c->gameObject()) : Json(nullptr);
        j["component"] = c ? c->typeInfo().name : "";
        j["op"] = e.op;
        // Adds "arg" or "args" to the same JSON object, or neither when the call has no arguments.
        writeArguments(e.args, j, ctx);
        out.push_back(std::move(j));
    }
    return out;
}

void FieldCodec<Bindings>::fromJson(Bindings& b, const Json& j, LoadContext& ctx,
                                    const std::string& p) {
    if (!j.is_array()) LoadContext::fail(p, "expected an array of bindings");
    // Loading replaces the list. Entries are appended as they pass, so when the third one fails,
    // the first two are already in `b`.
    b.entries.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string ep = p + "[" + std::to_string(i) + "]";
        const Json& e = j[i];
        if (!e.is_object())
            LoadContext::fail(ep, "expected a binding {target, component, op, arg or args}");
        // Refusing unknown keys turns a misspelt "args" into an error at load, where it would
        // otherwise read as a call without arguments.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "op" &&
                it.key() != "arg" && it.key() != "args")
                LoadContext::fail(ep + "." + it.key(), "unknown key");
        if (!e.contains("component") || !e["component"].is_string())
            LoadContext::fail(ep + ".component", "expected the target's component type name");
        if (!e.contains("op") || !e["op"].is_string())
            LoadContext::fail(ep + ".op", "expected an operation name");
        const std::string typeName = e["component"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        // The registry is searched by name alone, so the kind is checked too: a binding can only
        // target a component.
        if (!type || type->kind != TypeKind::Component)
            LoadContext::fail(ep + ".component", "unknown component type \"" + typeName + "\"");
        const std::string opName = e["op"].get<std::string>();
        const OpInfo* op = type->findOp(opName);
        if (!op)
            LoadContext::fail(ep + ".op",
                              typeName + " has no bindable operation \"" + opName + "\"");
        Binding out;
        out.op = opName;
        if (!e.contains("target")) LoadContext::fail(ep + ".target", "missing target");
        out.target = ctx.resolveComponent(e["target"], *type, ep + ".target");
        if (!out.target) LoadContext::fail(ep + ".target", "expected a target object");
        // Count and kinds are checked against the operation here, at load; invoke() passes the
        // stored values on without checking them again.
        out.args = readArguments(*op, e, ctx, ep);
        b.entries.push_back(std::move(out));
    }
}

// References are remapped both in the target and inside the arguments. `s` and `d` must be
// different lists, since `d` is emptied before `s` is read.
void FieldCodec<Bindings>::copy(const Bindings& s, Bindings& d, const CloneMap& map) {
    d.entries.clear();
    for (const Binding& e : s.entries)
        d.entries.push_back(
            {Handle<Component>(map.remap(e.target.get())), e.op, copyArguments(e.args, map)});
}

}  // namespace engine
