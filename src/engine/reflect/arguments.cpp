// Reading, writing and copying the argument lists of bindable operations.
#include "engine/reflect/arguments.h"

#include <cstdint>

#include "engine/game_object.h"

namespace engine {

namespace {

// Turns the JSON arguments of an operation into typed values and back, and remaps the references
// in them for a clone. Reading settles which key is present and whether the count fits, then
// converts each value by its parameter's kind; a mismatch ends in an error carrying the JSON path
// built here. Writing picks the JSON form from the value's own type, without the operation's
// description.
std::string at(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// The codec's own error is swallowed and reported through `ok`, so that readOne() can raise one
// that names the operation and its signature instead. `ok` is only ever cleared here, so the
// caller must start it at true.
template <class V>
Value plain(const Json& j, LoadContext& ctx, const std::string& path, bool& ok) {
    V v{};
    try {
        FieldCodec<V>::fromJson(v, j, ctx, path);
    } catch (const LoadError&) {
        ok = false;
    }
    return v;
}

Value readOne(const OpInfo& op, const ParamInfo& param, const Json& a, LoadContext& ctx,
              const std::string& path) {
    bool ok = true;
    // fail() throws, so the conversion after each want() runs only on JSON of the right type.
    auto want = [&](bool good) {
        if (!good) LoadContext::fail(path, op.name + " takes " + op.signature());
    };
    Value v;
    switch (param.kind) {
        case ArgKind::None:
            want(false);
            break;
        case ArgKind::Bool:
            want(a.is_boolean());
            return a.get<bool>();
        // Unsigned values are compared as unsigned first: 18446744073709551615 read as a signed
        // 64-bit number would be -1 and pass the range test below.
        case ArgKind::Int:
            // Out of 32-bit range is refused, not wrapped round to another number.
            want(a.is_number_integer() &&
                 !(a.is_number_unsigned() && a.get<std::uint64_t>() > INT32_MAX) &&
                 a.get<std::int64_t>() >= INT32_MIN && a.get<std::int64_t>() <= INT32_MAX);
            return a.get<int>();
        case ArgKind::Float:
            want(a.is_number());
            return detail::toFloat(a, path);
        case ArgKind::String:
            want(a.is_string());
            return a.get<std::string>();
        case ArgKind::Vector2:
            v = plain<glm::vec2>(a, ctx, path, ok);
            break;
        case ArgKind::Vector3:
            v = plain<glm::vec3>(a, ctx, path, ok);
            break;
        case ArgKind::Colour:
            v = plain<Color>(a, ctx, path, ok);
            break;
        case ArgKind::Object:
            // A JSON null is a legal reference and gives an empty handle, with no lookup.
            return Handle<GameObject>(a.is_null() ? nullptr : ctx.resolveObject(a, path));
        case ArgKind::Component:
            // The parameter's declared type picks the component on the object, so componentType
            // must be set for this kind.
            return Handle<Component>(
                a.is_null() ? nullptr : ctx.resolveComponent(a, *param.componentType, path));
    }
    // Only the vector and colour kinds get this far; the others have returned or thrown.
    want(ok);
    return v;
}

}  // namespace

std::vector<Value> readArguments(const OpInfo& op, const Json& holder, LoadContext& ctx,
                                 const std::string& path) {
    const bool one = holder.contains("arg"), list = holder.contains("args");
    const std::size_t n = op.params.size();
    const std::string takes = op.name + " takes " + op.signature();
    if (one && list) LoadContext::fail(at(path, "args"), "give \"arg\" or \"args\", not both");
    std::vector<Value> out;
    if (one) {
        if (n != 1) LoadContext::fail(at(path, "arg"), takes + (n > 1 ? ", as \"args\"" : ""));
        out.push_back(readOne(op, op.params[0], holder["arg"], ctx, at(path, "arg")));
        return out;
    }
    // With neither key present, only an operation without parameters is accepted, and it gets an
    // empty list.
    if (!list) {
        if (n == 1) LoadContext::fail(at(path, "arg"), takes);
        if (n > 1) LoadContext::fail(at(path, "args"), takes);
        return out;
    }
    const Json& args = holder["args"];
    // The exact count keeps op.params[i] in bounds below. A one-element "args" is accepted for a
    // single parameter, and an empty one for none.
    if (!args.is_array() || args.size() != n) LoadContext::fail(at(path, "args"), takes);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(
            readOne(op, op.params[i], args[i], ctx, at(path, "args[" + std::to_string(i) + "]")));
    return out;
}

void writeArguments(const std::vector<Value>& args, Json& holder, const WriteContext& ctx) {
    auto one = [&](const Value& value) {
        return std::visit(
            [&](const auto& v) -> Json {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) {
                    return nullptr;
                } else if constexpr (std::is_same_v<V, Handle<GameObject>>) {
                    // An empty handle is written as null, which readOne() turns back into an empty
                    // handle.
                    return v ? ctx.objectPath(v.get()) : Json(nullptr);
                } else if constexpr (std::is_same_v<V, Handle<Component>>) {
                    // Only the owning object's path is written; on reading, the parameter's type
                    // finds the component again.
                    return v ? ctx.objectPath(&v->gameObject()) : Json(nullptr);
                } else {
                    return FieldCodec<V>::toJson(v, ctx);
                }
            },
            value);
    };
    if (args.size() == 1) {
        holder["arg"] = one(args[0]);
    } else if (!args.empty()) {
        Json list = Json::array();
        for (const Value& v : args) list.push_back(one(v));
        holder["args"] = std::move(list);
    }
}

std::vector<Value> copyArguments(const std::vector<Value>& args, const CloneMap& map) {
    // Plain values are finished by this copy; only the two handle kinds still point into the
    // source and need remapping.
    std::vector<Value> out = args;
    for (Value& v : out) {
        if (auto* h = std::get_if<Handle<GameObject>>(&v))
            *h = Handle<GameObject>(map.remap(h->get()));
        if (auto* h = std::get_if<Handle<Component>>(&v))
            *h = Handle<Component>(map.remap(h->get()));
    }
    return out;
}

}  // namespace engine
