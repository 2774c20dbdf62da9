// Bindings: persistent calls that a scene description attaches to a button's click or to an
// event channel field, each naming a target component, an operation and its arguments.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/type_info.h"

namespace engine {

class Log;

struct Binding {
    Handle<Component> target;
    std::string op;
    std::vector<Value> args;  // one per parameter of the operation
};

class Bindings {
  public:
    std::vector<Binding> entries;

    // Calls every entry in order; a destroyed target is skipped.
    void invoke(Log& log) const;
    bool empty() const { return entries.empty(); }
};

template <>
struct FieldCodec<Bindings> {
    static const char* kindName() { return "bindings"; }
    static Json toJson(const Bindings& b, const WriteContext& ctx);
    static void fromJson(Bindings& b, const Json& j, LoadContext& ctx, const std::string& p);
    static void copy(const Bindings& s, Bindings& d, const CloneMap& map);
};

}  // namespace engine
