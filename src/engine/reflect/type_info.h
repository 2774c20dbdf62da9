// The reflection registry: every component and data-asset class registers, from its own source
// file, its fields (read-only for private ones) and its bindable operations.
//
//   class MergeGrid : public engine::Component {
//   public:
//       static void Reflect(engine::TypeBuilder<MergeGrid>& t);  // defined in MergeGrid.cpp
//   };
//   // MergeGrid.cpp
//   HOLDFAST_REGISTER_COMPONENT(MergeGrid);
//   void MergeGrid::Reflect(engine::TypeBuilder<MergeGrid>& t) {
//       t.field("cellCount", &MergeGrid::cellCount).readOnly("_gridCells", &MergeGrid::_gridCells);
//       t.op("AddCell", &MergeGrid::AddCell);
//   }
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/reflect/contexts.h"
#include "engine/reflect/value.h"

namespace engine {

// Base of everything the registry describes (components and data assets).
class Reflected : public Handled {
  public:
    // The registered description of this object's dynamic type; throws when it was never
    // registered.
    const TypeInfo& typeInfo() const;
};

struct FieldInfo {
    std::string name;
    bool readOnly = false;  // private state: readable by the driver, never set from a file
    std::string kind;       // a short kind name for messages ("float", "list of Transform", ...)
    std::function<Json(const Reflected&, const WriteContext&)> toJson;
    std::function<void(Reflected&, const Json&, LoadContext&, const std::string& path)> fromJson;
    std::function<void(const Reflected& src, Reflected& dst, const CloneMap&)> copy;
};

struct ParamInfo {
    ArgKind kind = ArgKind::None;
    const TypeInfo* componentType = nullptr;  // for ArgKind::Component, the wanted type
};

struct OpInfo {
    std::string name;
    std::vector<ParamInfo> params;  // in call order; empty for an operation without arguments
    // Takes exactly one value per parameter, each of its parameter's kind (std::invalid_argument
    // otherwise); readArguments() builds such a list from a file or a driver command.
    std::function<void(Reflected&, std::span<const Value>)> call;

    // What it takes, for messages: "no argument", "int", "(vector3, float)".
    std::string signature() const;
};

enum class TypeKind { Component, Asset };

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Component;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;  // registered base class, whose fields and ops come first
    std::function<std::unique_ptr<Reflected>()> create;  // null for abstract types
    std::function<bool(const Reflected&)> isInstance;    // dynamic_cast test
    std::vector<FieldInfo> fields;  // own fields after the base's, in declaration order
    std::vector<OpInfo> ops;
    // What an object carrying this component lacks for it to work ("" when nothing); asked of
    // every object of a scene or template file as it is checked, never while the game runs.
    std::function<std::string(const Reflected&)> requirements;

    const FieldInfo* findField(std::string_view name) const;
    const OpInfo* findOp(std::string_view name) const;
    bool derivesFrom(const TypeInfo& other) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T>
    const TypeInfo& of() const {
        const TypeInfo* t = find(std::type_index(typeid(T)));
        if (!t) throw std::logic_error(std::string("type not registered: ") + typeid(T).name());
        return *t;
    }
    std::vector<const TypeInfo*> all() const;

    // Registration is lazy: describe() runs the first time a type is looked up, so bases that
    // register in another file are always complete before their subclasses copy them.
    void add(std::string name, std::type_index type, std::function<void(TypeInfo&)> describe);

  private:
    struct Entry {
        std::unique_ptr<TypeInfo> info;
        std::function<void(TypeInfo&)> describe;
        bool described = false;
    };
    TypeInfo* complete(Entry& e) const;
    mutable std::vector<Entry> entries_;
    // Indices into entries_, the first registration of each name and type: a component's type is
    // asked for on every reflected read, so a walk comparing type names would cost on each one.
    std::unordered_map<std::string_view, std::size_t> byName_;
    std::unordered_map<std::type_index, std::size_t> byType_;
};

}  // namespace engine

#include "engine/reflect/field_codec.h"

namespace engine {

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Fields registered for a base class come first, as the base declares them.
    template <class B>
    TypeBuilder& base() {
        const TypeInfo& b = TypeRegistry::instance().template of<B>();
        info_.base = &b;
        info_.fields.insert(info_.fields.begin(), b.fields.begin(), b.fields.end());
        info_.ops.insert(info_.ops.begin(), b.ops.begin(), b.ops.end());
        return *this;
    }

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        info_.fields.push_back(makeField(std::move(name), member, false));
        return *this;
    }
    template <class F>
    TypeBuilder& readOnly(std::string name, F T::*member) {
        info_.fields.push_back(makeField(std::move(name), member, true));
        return *this;
    }

    // Bounds the whole-number field registered last: a file giving a value outside [lo, hi] is
    // refused. Every count a file can set (cells, copies, slots) carries one, so that no file can
    // make the game build without end.
    TypeBuilder& within(long long lo, long long hi) {
        FieldInfo& f = info_.fields.back();
        auto read = std::move(f.fromJson);
        f.fromJson = [read, lo, hi](Reflected& o, const Json& j, LoadContext& ctx,
                                    const std::string& p) {
            const bool outside =
                j.is_number_integer() &&
                (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                                        : j.get<long long>() < lo || j.get<long long>() > hi);
            if (outside)
                LoadContext::fail(p, "expected a whole number from " + std::to_string(lo) + " to " +
                                         std::to_string(hi));
            read(o, j, ctx, p);
        };
        return *this;
    }

    // A field kept behind accessors (the engine's own components). Without a setter it is
    // read-only.
    template <class F>
    TypeBuilder& property(std::string name, std::function<F(const T&)> get,
                          std::function<void(T&, const F&)> set = nullptr) {
        FieldInfo f;
        f.name = std::move(name);
        f.readOnly = !set;
        f.kind = FieldCodec<F>::kindName();
        f.toJson = [get](const Reflected& o, const WriteContext& ctx) {
            return FieldCodec<F>::toJson(get(static_cast<const T&>(o)), ctx);
        };
        if (set) {
            f.fromJson = [set](Reflected& o, const Json& j, LoadContext& ctx,
                               const std::string& p) {
                F v{};
                FieldCodec<F>::fromJson(v, j, ctx, p);
                set(static_cast<T&>(o), v);
            };
            f.copy = [get, set](const Reflected& s, Reflected& d, const CloneMap& map) {
                F v{};
                FieldCodec<F>::copy(get(static_cast<const T&>(s)), v, map);
                set(static_cast<T&>(d), v);
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // The component's enabled flag as the field "enabled".
    TypeBuilder& enabledField() {
        return property<bool>(
            "enabled", [](const T& c) { return c.enabled(); },
            [](T& c, const bool& v) { c.setEnabled(v); });
    }
    // What the component needs of its object (and the object's children); answers "" when
    // all is there, else what is missing. Checked when scene and template files are checked.
    TypeBuilder& requirements(std::function<std::string(const T&)> check) {
        info_.requirements = [check](const Reflected& o) {
            return check(static_cast<const T&>(o));
        };
        return *this;
    }

    // A bindable operation taking any number of bools, ints, floats, strings, objects,
    // components, vectors and colours.
    template <class R, class... A>
    TypeBuilder& op(std::string name, R (T::*fn)(A...)) {
        OpInfo o;
        o.name = std::move(name);
        (o.params.push_back(param<std::remove_cvref_t<A>>()), ...);
        o.call = [fn](Reflected& self, std::span<const Value> v) {
            if (v.size() != sizeof...(A))
                throw std::invalid_argument("expected " + std::to_string(sizeof...(A)) +
                                            " arguments, got " + std::to_string(v.size()));
            callWith(static_cast<T&>(self), fn, v, std::index_sequence_for<A...>{});
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

  private:
    template <class Arg>
    static ParamInfo param() {
        ParamInfo p;
        p.kind = ArgTraits<Arg>::kind;
        if constexpr (ArgTraits<Arg>::kind == ArgKind::Component)
            p.componentType =
                &TypeRegistry::instance().template of<typename ArgTraits<Arg>::Target>();
        return p;
    }
    template <class R, class... A, std::size_t... I>
    static void callWith(T& self, R (T::*fn)(A...), [[maybe_unused]] std::span<const Value> v,
                         std::index_sequence<I...>) {
        (self.*fn)(ArgTraits<std::remove_cvref_t<A>>::from(v[I])...);
    }

    template <class F>
    static FieldInfo makeField(std::string name, F T::*member, bool readOnly) {
        FieldInfo f;
        f.name = std::move(name);
        f.readOnly = readOnly;
        f.kind = FieldCodec<F>::kindName();
        f.toJson = [member](const Reflected& o, const WriteContext& ctx) {
            return FieldCodec<F>::toJson(static_cast<const T&>(o).*member, ctx);
        };
        f.fromJson = [member](Reflected& o, const Json& j, LoadContext& ctx, const std::string& p) {
            FieldCodec<F>::fromJson(static_cast<T&>(o).*member, j, ctx, p);
        };
        f.copy = [member](const Reflected& s, Reflected& d, const CloneMap& map) {
            FieldCodec<F>::copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, map);
        };
        return f;
    }

    TypeInfo& info_;
};

namespace detail {
template <class T>
bool registerType(const char* name, TypeKind kind) {
    TypeRegistry::instance().add(name, std::type_index(typeid(T)), [kind](TypeInfo& info) {
        info.kind = kind;
        if constexpr (!std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Reflected>(new T()); };
        info.isInstance = [](const Reflected& r) { return dynamic_cast<const T*>(&r) != nullptr; };
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
    });
    return true;
}
}  // namespace detail

}  // namespace engine

#define HOLDFAST_REGISTER_IMPL2(T, NAME, KIND, LINE) \
    static const bool holdfast_registered_##LINE = ::engine::detail::registerType<T>(NAME, KIND)
#define HOLDFAST_REGISTER_IMPL(T, NAME, KIND, LINE) HOLDFAST_REGISTER_IMPL2(T, NAME, KIND, LINE)
// Registers a component class under its C++ name (or NAME), from the class's own source file.
#define HOLDFAST_REGISTER_COMPONENT(T) \
    HOLDFAST_REGISTER_IMPL(T, #T, ::engine::TypeKind::Component, __LINE__)
#define HOLDFAST_REGISTER_COMPONENT_AS(T, NAME) \
    HOLDFAST_REGISTER_IMPL(T, NAME, ::engine::TypeKind::Component, __LINE__)
#define HOLDFAST_REGISTER_ASSET(T) \
    HOLDFAST_REGISTER_IMPL(T, #T, ::engine::TypeKind::Asset, __LINE__)
