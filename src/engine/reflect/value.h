// Plain value types the reflection layer knows: colours, and the arguments of bindable operations.
#pragma once

#include <string>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/handle.h"

namespace engine {

class GameObject;
class Component;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// What one parameter of a bindable operation takes.
enum class ArgKind { None, Bool, Int, Float, String, Object, Component, Vector2, Vector3, Colour };
const char* argKindName(ArgKind kind);

// One argument value, as a binding stores it or the driver passes it. The alternatives follow
// ArgKind's order.
using Value = std::variant<std::monostate, bool, int, float, std::string, Handle<GameObject>,
                           Handle<Component>, glm::vec2, glm::vec3, Color>;

ArgKind kindOf(const Value& v);

}  // namespace engine
