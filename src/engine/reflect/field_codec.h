// How each kind of field is written to JSON, read from a description file and copied into a
// template's copy. Specialise FieldCodec<T> for a new kind; everything here is header-only so
// that the registry can be instantiated for any field type.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/handle.h"
#include "engine/reflect/contexts.h"
#include "engine/reflect/value.h"
#include "engine/scene/description_limits.h"

namespace engine {

// Converts field values to and from JSON and copies them between objects, with the codec picked at
// compile time from the field's type. Simple values are handled directly, while lists and plain
// structs hand each element or member to the codec of its own type, lengthening the JSON path as
// they go down so that a refusal names the exact spot. References are where the contexts matter:
// they are written through WriteContext and remapped through CloneMap. The traits at the end serve
// operation calls instead, unpacking a stored Value into the C++ parameter type.
class GameObject;
class Component;
class Asset;
struct TypeInfo;

template <class T, class Enable = void>
struct FieldCodec;  // no codec: the field's type is not one the reflection layer knows

// ---- enums: give their names with HOLDFAST_ENUM_NAMES(Type, "A", "B", ...) next to the enum.
template <class E>
struct EnumNames;  // static constexpr std::array<std::string_view, N> names

// A name's position in the list is the enumerator's value, so the enum must count up from 0
// without gaps and the names must follow its order. Use it at global scope or inside engine, since
// the specialisation must sit in a scope that encloses EnumNames.
#define HOLDFAST_ENUM_NAMES(E, ...)                                                   \
    template <>                                                                       \
    struct engine::EnumNames<E> {                                                     \
        static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
    }

namespace detail {
std::string quoted(std::string_view s);
// A float as the shortest decimal that reads back as the same float, so that 0.1f is written 0.1
// rather than as the double it widens to (0.10000000149011612).
Json shortFloat(float v);
// A JSON number as a float; fails at `p` when it lies past the float range (it would read as
// infinity and poison every sum it joins).
float toFloat(const Json& j, const std::string& p);
// EnumNames has no general definition, so this is false for an enum that was given no names, and
// such an enum gets no codec.
template <class T>
concept HasEnumNames = requires {
    EnumNames<T>::names;
};
// Handled types are kept out because components and data assets also have a static Reflect, but
// one that takes a TypeBuilder; they are referred to through handles, not stored as values.
template <class T>
concept ReflectedStruct = requires {
    T::Reflect;
}
&&!std::is_base_of_v<Handled, T>;
}  // namespace detail

template <class T>
struct PlainCodec {
    // Plain assignment ignores the map, so this base suits values that hold no references. A type
    // with a Handle inside needs a copy that remaps it, or the copy would keep pointing into the
    // source subtree.
    static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static const char* kindName() { return "bool"; }
    static Json toJson(bool v, const WriteContext&) { return v; }
    static void fromJson(bool& v, const Json& j, LoadContext&, const std::string& p) {
        // Numbers are not taken as truth values: 0 and 1 are refused.
        if (!j.is_boolean()) LoadContext::fail(p, "expected a bool");
        v = j.get<bool>();
    }
};

template <>
struct FieldCodec<int> : PlainCodec<int> {
    static const char* kindName() { return "int"; }
    static Json toJson(int v, const WriteContext&) { return v; }
    static void fromJson(int& v, const Json& j, LoadContext&, const std::string& p) {
        // The test is on how the number was parsed, so 3.0 is refused although its value is whole.
        if (!j.is_number_integer()) LoadContext::fail(p, "expected a whole number");
        // Large unsigned values must be caught before the signed read below: 18446744073709551615
        // would turn into -1 as a long long and pass the range test.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t{INT32_MAX})
            LoadContext::fail(p, "expected a 32-bit whole number");
        auto x = j.get<long long>();
        // Catches the negative side, such as -3000000000, before the narrowing cast.
        if (x < INT32_MIN || x > INT32_MAX) LoadContext::fail(p, "expected a 32-bit whole number");
        v = static_cast<int>(x);
    }
};

template <>
struct FieldCodec<float> : PlainCodec<float> {
    static const char* kindName() { return "float"; }
    static Json toJson(float v, const WriteContext&) { return detail::shortFloat(v); }
    static void fromJson(float& v, const Json& j, LoadContext&, const std::string& p) {
        // Whole numbers are accepted too, so 3 reads as 3.0f.
        if (!j.is_number()) LoadContext::fail(p, "expected a number");
        v = detail::toFloat(j, p);
    }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static const char* kindName() { return "string"; }
    static Json toJson(const std::string& v, const WriteContext&) { return v; }
    static void fromJson(std::string& v, const Json& j, LoadContext&, const std::string& p) {
        if (!j.is_string()) LoadContext::fail(p, "expected a string");
        // Measured on a reference, so an overlong string is refused before it is copied. The limit
        // counts bytes, so non-ASCII text reaches it with fewer characters.
        if (j.get_ref<const std::string&>().size() > limits::kStringBytes)
            LoadContext::fail(p, "expected a string of at most " +
                                     std::to_string(limits::kStringBytes) + " bytes");
        v = j.get<std::string>();
    }
};

template <>
struct FieldCodec<glm::vec2> : PlainCodec<glm::vec2> {
    static const char* kindName() { return "vector2"; }
    static Json toJson(const glm::vec2& v, const WriteContext&) {
        return {{"x", detail::shortFloat(v.x)}, {"y", detail::shortFloat(v.y)}};
    }
    static void fromJson(glm::vec2& v, const Json& j, LoadContext&, const std::string& p);
};

template <>
struct FieldCodec<glm::vec3> : PlainCodec<glm::vec3> {
    static const char* kindName() { return "vector3"; }
    static Json toJson(const glm::vec3& v, const WriteContext&) {
        return {{"x", detail::shortFloat(v.x)},
                {"y", detail::shortFloat(v.y)},
                {"z", detail::shortFloat(v.z)}};
    }
    static void fromJson(glm::vec3& v, const Json& j, LoadContext&, const std::string& p);
};

// Rotations are written as Euler angles in degrees; a file may give {x,y,z} in degrees or a
// quaternion {x,y,z,w}.
template <>
struct FieldCodec<glm::quat> : PlainCodec<glm::quat> {
    static const char* kindName() { return "rotation"; }
    static Json toJson(const glm::quat& q, const WriteContext&);
    static void fromJson(glm::quat& q, const Json& j, LoadContext&, const std::string& p);
};

template <>
struct FieldCodec<Color> : PlainCodec<Color> {
    static const char* kindName() { return "colour"; }
    static Json toJson(const Color& c, const WriteContext&) {
        return {{"r", detail::shortFloat(c.r)},
                {"g", detail::shortFloat(c.g)},
                {"b", detail::shortFloat(c.b)},
                {"a", detail::shortFloat(c.a)}};
    }
    static void fromJson(Color& c, const Json& j, LoadContext&, const std::string& p);
};

template <class E>
requires std::is_enum_v<E> && detail::HasEnumNames<E>
struct FieldCodec<E> : PlainCodec<E> {
    static const char* kindName() { return "enum"; }
    static Json toJson(E v, const WriteContext&) {
        // A value without a name is written as its number. A negative one becomes a huge index
        // here and so takes that branch instead of reading before the array.
        auto i = static_cast<std::size_t>(v);
        return i < EnumNames<E>::names.size() ? Json(std::string(EnumNames<E>::names[i])) : Json(i);
    }
    static void fromJson(E& v, const Json& j, LoadContext&, const std::string& p) {
        if (j.is_string()) {
            const auto& names = EnumNames<E>::names;
            // The match is exact, including case. With duplicate names the first position wins.
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == j.get<std::string>()) {
                    v = static_cast<E>(i);
                    return;
                }
        }
        // Reached both by a value that is not a string and by an unknown name; the message lists
        // what would have been accepted.
        std::string expected = "expected one of";
        for (auto n : EnumNames<E>::names) expected += " " + detail::quoted(n);
        LoadContext::fail(p, expected);
    }
};

// References: to a scene object (or template), a component, or a data asset.
template <class T>
struct FieldCodec<Handle<T>> {
    // The GameObject test comes first because that class is only declared here, while the
    // base-class test needs T to be a complete type wherever this is instantiated.
    static const char* kindName() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "object reference";
        else if constexpr (std::is_base_of_v<Asset, T>)
            return "asset reference";
        else
            return "component reference";
    }
    // An empty reference becomes JSON null. A component is written as the path of the object that
    // carries it, so the output does not say which component was meant; that follows from the
    // field's type.
    static Json toJson(const Handle<T>& h, const WriteContext& ctx) {
        T* t = h.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return ctx.objectPath(t);
        else if constexpr (std::is_base_of_v<Asset, T>)
            return ctx.assetName(t);
        else
            return ctx.objectPath(&t->gameObject());
    }
    static void fromJson(Handle<T>& h, const Json& j, LoadContext& ctx, const std::string& p);
    // A target inside the copied subtree is replaced by its copy; one outside it is not in the map
    // and stays shared.
    static void copy(const Handle<T>& s, Handle<T>& d, const CloneMap& map) {
        d = Handle<T>(map.remap(s.get()));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    // The text is composed, so it lives in a static that keeps the returned pointer valid. Nesting
    // composes further: a vector of float vectors is a "list of list of float".
    static const char* kindName() {
        static const std::string n = std::string("list of ") + FieldCodec<T>::kindName();
        return n.c_str();
    }
    static Json toJson(const std::vector<T>& v, const WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::toJson(e, ctx));
        return a;
    }
    static void fromJson(std::vector<T>& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (!j.is_array())
            LoadContext::fail(p, std::string("expected an array (") + kindName() + ")");
        // Checked before the resize, so that an oversized array is refused without allocating its
        // elements.
        if (j.size() > limits::kListLength)
            LoadContext::fail(p, "expected a list of at most " +
                                     std::to_string(limits::kListLength) + " elements");
        // Clearing first makes the elements start from their defaults. Without it, a struct
        // element that leaves out a field would keep the value of the old row at that index. If an
        // element is refused, the list stays partly filled.
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::fromJson(v[i], j[i], ctx, p + "[" + std::to_string(i) + "]");
    }
    // Elements are copied one by one through their own codec, so that handles inside them are
    // remapped; assigning the whole vector would skip that.
    static void copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& map) {
        d.clear();
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(s[i], d[i], map);
    }
};

// Plain structs (table rows) describe their members with a static Reflect(StructBuilder<T>&).
template <class S>
class StructBuilder {
  public:
    // The member's type is hidden behind std::function, so that members of different types fit in
    // one list.
    struct Member {
        std::string name;
        std::function<Json(const S&, const WriteContext&)> toJson;
        std::function<void(S&, const Json&, LoadContext&, const std::string&)> fromJson;
        std::function<void(const S&, S&, const CloneMap&)> copy;
    };
    // F is deduced from the member pointer, which fixes the codec at compile time; a member of an
    // unsupported type therefore fails to compile. The lambdas capture the pointer, not an object,
    // so one description serves all instances of S.
    template <class F>
    StructBuilder& field(std::string name, F S::*m) {
        members.push_back(Member{
            std::move(name),
            [m](const S& s, const WriteContext& c) { return FieldCodec<F>::toJson(s.*m, c); },
            [m](S& s, const Json& j, LoadContext& c, const std::string& p) {
                FieldCodec<F>::fromJson(s.*m, j, c, p);
            },
            [m](const S& a, S& b, const CloneMap& map) { FieldCodec<F>::copy(a.*m, b.*m, map); }});
        return *this;
    }
    std::vector<Member> members;

    // Reflect runs once per struct type, on first use, and the list is then shared. It should
    // therefore describe the type and not depend on state that changes later.
    static const std::vector<Member>& get() {
        static const std::vector<Member> ms = [] {
            StructBuilder b;
            S::Reflect(b);
            // The move is explicit because returning a member of a local object would otherwise
            // copy the vector.
            return std::move(b.members);
        }();
        return ms;
    }
};

template <class S>
requires detail::ReflectedStruct<S>
struct FieldCodec<S> {
    static const char* kindName() { return "struct"; }
    static Json toJson(const S& s, const WriteContext& ctx) {
        Json o = Json::object();
        // Order of registration does not show in the output, as Json objects keep their keys
        // sorted.
        for (const auto& m : StructBuilder<S>::get()) o[m.name] = m.toJson(s, ctx);
        return o;
    }
    static void fromJson(S& s, const Json& j, LoadContext& ctx, const std::string& p) {
        if (!j.is_object()) LoadContext::fail(p, "expected an object");
        const auto& ms = StructBuilder<S>::get();
        // The walk follows the file's keys, not the struct's members, so a member the file leaves
        // out keeps its current value and an empty object changes nothing. A misspelt key is
        // refused instead of being silently dropped.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool found = false;
            for (const auto& m : ms)
                if (m.name == it.key()) {
                    // The path grows by the key: a bad "cost" in the third element of "rows" is
                    // reported at a path ending in rows[2].cost.
                    m.fromJson(s, it.value(), ctx, p + "." + it.key());
                    found = true;
                }
            if (!found) LoadContext::fail(p + "." + it.key(), "unknown field");
        }
    }
    // Copies just the members that Reflect names; one left out of it keeps the destination's
    // value.
    static void copy(const S& a, S& b, const CloneMap& map) {
        for (const auto& m : StructBuilder<S>::get()) m.copy(a, b, map);
    }
};

// ---- operation arguments
template <class T>
struct ArgTraits;
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    // As in the other traits, std::get wants the exact type and converts nothing, so the value
    // must already have been built with the parameter's kind.
    static bool from(const Value& v) { return std::get<bool>(v); }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int from(const Value& v) { return std::get<int>(v); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    // An int in the Value does not satisfy a float parameter; the conversion has to happen when
    // the argument list is read.
    static float from(const Value& v) { return std::get<float>(v); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    // Returns a reference into the Value, which spares a copy for a const std::string& parameter.
    // It holds no longer than the argument list does, so an operation that keeps the text must
    // copy it.
    static const std::string& from(const Value& v) { return std::get<std::string>(v); }
};
template <>
struct ArgTraits<glm::vec2> {
    static constexpr ArgKind kind = ArgKind::Vector2;
    static glm::vec2 from(const Value& v) { return std::get<glm::vec2>(v); }
};
template <>
struct ArgTraits<glm::vec3> {
    static constexpr ArgKind kind = ArgKind::Vector3;
    static glm::vec3 from(const Value& v) { return std::get<glm::vec3>(v); }
};
template <>
struct ArgTraits<Color> {
    static constexpr ArgKind kind = ArgKind::Colour;
    static Color from(const Value& v) { return std::get<Color>(v); }
};
template <>
struct ArgTraits<Handle<GameObject>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Handle<GameObject> from(const Value& v) { return std::get<Handle<GameObject>>(v); }
};
template <>
struct ArgTraits<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    // Shares the stored form of the handle version and resolves it at the moment of the call, so
    // the operation can receive null.
    static GameObject* from(const Value& v) { return std::get<Handle<GameObject>>(v).get(); }
};
template <class T>
requires(!std::is_same_v<T, GameObject>) struct ArgTraits<Handle<T>> {
    using Target = T;
    // For this kind TypeBuilder also looks up Target in the registry to record the wanted type, so
    // T must be registered or describing the operation throws.
    static constexpr ArgKind kind = ArgKind::Component;
    static Handle<T> from(const Value& v) {
        // Component arguments of all types are stored as Handle<Component>, and as<T>() narrows
        // them to the parameter's type at the call.
        return std::get<Handle<Component>>(v).template as<T>();
    }
};
template <class T>
requires(!std::is_same_v<T, GameObject>) struct ArgTraits<T*> {
    using Target = T;
    static constexpr ArgKind kind = ArgKind::Component;
    // Takes the same narrowing step as the handle version, then hands over the bare pointer, so
    // the operation gains no handle to keep.
    static T* from(const Value& v) { return std::get<Handle<Component>>(v).template as<T>().get(); }
};

}  // namespace engine
