// The most a scene, template, data or layers file may hold. A file past any of these is refused
// with a message, so no description can exhaust the stack, the memory or the patience of the
// player. Documented for designers in assets/README.md.
#pragma once

#include <cstddef>

namespace engine::limits {

// Bytes of one description file: the shipped ones are a few kilobytes.
inline constexpr std::size_t kDescriptionBytes = 8u << 20;
// Nesting of JSON arrays and objects. Each level of children takes two (the list, the object),
// so this allows objects nested about a hundred deep.
inline constexpr int kJsonDepth = 200;
// Characters of one string value.
inline constexpr std::size_t kStringBytes = 64u << 10;
// Elements of one list field.
inline constexpr std::size_t kListLength = 10000;

}  // namespace engine::limits
