// Plain value types the reflection layer knows: colours, and the argument of a bindable operation.
#pragma once

#include <string>
#include <variant>

#include "engine/handle.h"

namespace engine {

class GameObject;
class Component;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// What a bindable operation takes: nothing, or one value of these kinds.
enum class ArgKind { None, Bool, Int, Float, String, Object, Component };
const char* argKindName(ArgKind kind);

// One argument value, as a binding stores it or the driver passes it.
using Value = std::variant<std::monostate, bool, int, float, std::string, Handle<GameObject>,
                           Handle<Component>>;

ArgKind kindOf(const Value& v);

}  // namespace engine
