// Argument kinds of bindable operations.
#include "engine/reflect/value.h"

namespace engine {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
        case ArgKind::Component: return "component";
    }
    return "?";
}

ArgKind kindOf(const Value& v) {
    return static_cast<ArgKind>(v.index());  // the variant's order follows ArgKind's
}

}  // namespace engine
