// Builds objects from scene and template descriptions.
//
// An object: {"name", "id", "tag", "layer", "active", "transform": {"localPosition",
// "localRotation", "localScale"}, "components": [{"type", "enabled", "fields": {...}}],
// "children": [...]}, or in a scene a copy of a template: {"template": "Name", "name", "id",
// "active", "transform", "fields": {"Type": {"field": value}}}. Every object of the file is made
// first, then every component's fields are set, so a reference may name an object that comes later
// in the file. Nothing is woken here: the caller holds the world's build open and closes it once
// the whole file is in.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/type_info.h"
#include "engine/scene/file_load_context.h"

namespace engine {

class AssetStore;
class GameObject;
class Transform;
class World;

class ObjectReader {
  public:
    ObjectReader(World& world, AssetStore& store);

    // A scene file: {"objects": [...]}. Throws LoadError.
    void readScene(const Json& doc);
    // A template file: one object description, read into `root`. Throws LoadError.
    void readTemplate(const Json& doc, GameObject& root);

    // Sets registered fields of `target` from `fields` ({"name": value}); used by data files too.
    static void setFields(Reflected& target, const TypeInfo& type, const Json& fields,
                          LoadContext& ctx, const std::string& path);

  private:
    struct Pending {
        Component* component;
        const TypeInfo* type;
        const Json* fields;
        std::string path;
    };

    GameObject& createObject(const Json& desc, const std::string& path, Transform* parent);
    // {"template": "Name", "fields": {"Type": {...}}}: a copy of the template with overrides.
    GameObject& copyTemplate(const Json& desc, const std::string& path, Transform* parent);
    void readObject(const Json& desc, const std::string& path, GameObject& object);
    void readTransform(const Json& desc, const std::string& path, Transform& t);
    void readComponent(const Json& desc, const std::string& path, GameObject& object);
    void fillFields();

    World& world_;
    AssetStore& store_;
    FileLoadContext ctx_;
    std::vector<Pending> pending_;
    bool inScene_ = false;  // template copies are made in scene files only
};

}  // namespace engine
