// A scene built on another scene, so a level is the few lines that differ from its base:
//
//   {"base": "LevelBase",
//    "changes": {"level": {"fields": {"LevelManager": {"nextLevel": "Level03"}}}},
//    "remove": ["tutorial"],
//    "objects": [ ...added after the base's own objects... ]}
//
// A change names an object of the base by id and may set its "name", "active", "tag", "layer",
// keys of its "transform", whole field values of its components ("fields": {"Type": {...}}) and
// add "children". The base may itself be built on another; a chain that comes back on itself is
// refused, as is a base that does not exist or a change to an object, component or field the
// base lacks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Reads the scene file `name`; false with `error` (naming the file) when it cannot. The document
// is shared, never changed: composing copies what it changes.
using SceneFileReader = std::function<bool(
    const std::string& name, std::shared_ptr<const nlohmann::json>& doc, std::string& error)>;

// Turns `doc`, the scene file `name`, into one plain {"objects": [...]} scene. A scene without a
// base is left as it is. False with `error` as "scenes/NAME.json: json.path: what" otherwise.
bool composeScene(const std::string& name, std::shared_ptr<const nlohmann::json>& doc,
                  const SceneFileReader& read, std::string& error);

}  // namespace engine
