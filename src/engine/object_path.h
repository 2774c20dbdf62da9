// Object paths: the chain of object names from a root, `Name[k]` for the k-th sibling of a name.
//   "HUD/Shop/BuyButton0", "Cell[3]/Element"; roots include the objects that survive loads.
// Objects inside templates are written "template:Name/..." so a reference to one is told apart
// from a scene object's path; such paths are for reading only.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class World;

// The path of `object`; the index is written only when it is not the first of its name.
std::string objectPath(const GameObject& object);

// The live scene object at `path`, or nullptr with `error` saying which step failed.
GameObject* findObjectByPath(const World& world, std::string_view path, std::string& error);

}  // namespace engine
