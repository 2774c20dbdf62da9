// Contexts the field codecs work in: copying a template (reference remapping), writing values out
// as JSON (references as object paths), and reading them from a scene file.
#pragma once

#include <stdexcept>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;
class GameObject;
class Component;
class Asset;
struct TypeInfo;

// Maps every object and component of a copied subtree to its copy. A reference to anything outside
// the subtree is left as it is, so copies keep pointing at shared scene objects and templates.
class CloneMap {
  public:
    void add(const void* source, void* copy) { map_[source] = copy; }
    template <class T>
    T* remap(T* p) const {
        auto it = map_.find(p);
        return it == map_.end() ? p : static_cast<T*>(it->second);
    }

  private:
    std::unordered_map<const void*, void*> map_;
};

// Writing values out: references become the path of their object.
class WriteContext {
  public:
    virtual ~WriteContext() = default;
    virtual Json objectPath(const GameObject* object) const = 0;
    virtual Json assetName(const Asset* asset) const = 0;
};

// A refusal of bad content: names the JSON path and what was expected there.
class LoadError : public std::runtime_error {
  public:
    LoadError(std::string jsonPath, const std::string& what)
        : std::runtime_error(jsonPath + ": " + what), path(std::move(jsonPath)) {}
    std::string path;
};

// Reading values from a description file. Implemented by the scene-description reader, which knows
// the file's ids, the templates and the data assets.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // A reference to an object: {"id": "..."} within the file, {"template": "Name"}, or null.
    virtual GameObject* resolveObject(const Json& ref, const std::string& path) = 0;
    // A reference to a component of type `want` (or derived) on the object that `ref` names.
    virtual Component* resolveComponent(const Json& ref, const TypeInfo& want,
                                        const std::string& path) = 0;
    // A data asset of type `want` by name: {"asset": "Name"}.
    virtual Asset* resolveAsset(const Json& ref, const TypeInfo& want, const std::string& path) = 0;

    [[noreturn]] static void fail(const std::string& path, const std::string& expected) {
        throw LoadError(path, expected);
    }
};

}  // namespace engine
