// Argument kinds of bindable operations.
#include "engine/reflect/value.h"

namespace engine {

// Maps argument kinds to readable names and reads the kind of a stored value from its variant
// index, with "?" for a number outside the enumerators.
const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
        case ArgKind::Component:
            return "component";
        case ArgKind::Vector2:
            return "vector2";
        case ArgKind::Vector3:
            return "vector3";
        case ArgKind::Colour:
            return "colour";
    }
    return "?";
}

ArgKind kindOf(const Value& v) {
    // A float sits at index 3, which is ArgKind::Float; reordering either list alone would
    // mislabel values.
    return static_cast<ArgKind>(v.index());  // the variant follows ArgKind's order
}

}  // namespace engine
