// The reflection registry: lazy completion of registered types and lookups by name and type.
#include "engine/reflect/type_info.h"

namespace engine {

const TypeInfo& Reflected::typeInfo() const {
    const TypeInfo* t = TypeRegistry::instance().find(std::type_index(typeid(*this)));
    if (!t) throw std::logic_error(std::string("type not registered: ") + typeid(*this).name());
    return *t;
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view n) const {
    // Later registrations (a subclass's) override the base's of the same name.
    for (auto it = ops.rbegin(); it != ops.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

std::string OpInfo::signature() const {
    if (params.empty()) return argKindName(ArgKind::None);
    if (params.size() == 1) return argKindName(params[0].kind);
    std::string out = "(";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i) out += ", ";
        out += argKindName(params[i].kind);
    }
    return out + ")";
}

bool TypeInfo::derivesFrom(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::instance() {
    // Filled by static registrars before main and read-only afterwards.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(std::string name, std::type_index type,
                       std::function<void(TypeInfo&)> describe) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    // The name's characters live in the TypeInfo, which stays put when entries_ grows.
    byName_.try_emplace(info->name, entries_.size());
    byType_.try_emplace(type, entries_.size());
    entries_.push_back({std::move(info), std::move(describe), false});
}

TypeInfo* TypeRegistry::complete(Entry& e) const {
    if (!e.described) {
        // Marked first: an operation naming its own type (or a cycle) finds the entry as it is.
        e.described = true;
        e.describe(*e.info);
    }
    return e.info.get();
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : complete(entries_[it->second]);
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : complete(entries_[it->second]);
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& e : entries_) out.push_back(complete(e));
    return out;
}

}  // namespace engine
