// The arguments of a call to a bindable operation as JSON, the one form shared by scene bindings
// and the driver's `call`: "arg" holds the only argument, "args" a list of them in order.
//   {"op": "SetCount", "arg": 3}
//   {"op": "Move", "args": [{"x": 0, "y": 1, "z": 0}, 0.5]}
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/type_info.h"

namespace engine {

// Reads and checks the arguments that `holder` gives for `op`: one value per parameter, each of
// its kind. Throws LoadError naming `path` + ".arg" / ".args[i]" and what the operation takes. A
// list longer than the operation's parameters is refused, so its length needs no other limit.
std::vector<Value> readArguments(const OpInfo& op, const Json& holder, LoadContext& ctx,
                                 const std::string& path);

// Writes `args` into `holder` in the form readArguments() reads: nothing, "arg" or "args".
void writeArguments(const std::vector<Value>& args, Json& holder, const WriteContext& ctx);

// A copy of `args` whose object and component references are remapped into a template's copy.
std::vector<Value> copyArguments(const std::vector<Value>& args, const CloneMap& map);

}  // namespace engine
