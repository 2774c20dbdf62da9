// Contexts the field codecs work in: copying a template (reference remapping), writing values out
// as JSON (references as object paths), and reading them from a scene file.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;
class GameObject;
class Component;
class Asset;
struct TypeInfo;

// Maps every object and component of a copied subtree to its copy. A reference to anything outside
// the subtree is left as it is, so copies keep pointing at shared scene objects and templates.
// A flat list sorted once the subtree is copied (seal), so a copy can reuse it without allocating.
class CloneMap {
  public:
    void add(const void* source, void* copy) {
        pairs_.emplace_back(source, copy);
        sealed_ = false;
    }
    // Sorts what was added for lookups; a source added twice maps to its last copy.
    void seal() {
        std::sort(pairs_.begin(), pairs_.end(),
                  [](const Pair& a, const Pair& b) { return a.first < b.first; });
        // A copy adds each source once; should one come twice, one of its copies stays.
        std::size_t out = 0;
        for (const Pair& p : pairs_) {
            if (out > 0 && pairs_[out - 1].first == p.first)
                pairs_[out - 1] = p;
            else
                pairs_[out++] = p;
        }
        pairs_.resize(out);
        sealed_ = true;
    }
    void clear() {
        pairs_.clear();
        sealed_ = true;
    }
    template <class T>
    T* remap(T* p) const {
        const void* key = p;
        if (!sealed_) {
            for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
                if (it->first == key) return static_cast<T*>(it->second);
            return p;
        }
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                                   [](const Pair& a, const void* k) { return a.first < k; });
        return it == pairs_.end() || it->first != key ? p : static_cast<T*>(it->second);
    }

  private:
    using Pair = std::pair<const void*, void*>;
    std::vector<Pair> pairs_;
    bool sealed_ = true;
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
