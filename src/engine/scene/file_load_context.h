// The load context of one description file: its ids, and the templates and data assets of the
// world's asset store.
#pragma once

#include <map>
#include <string>

#include "engine/reflect/contexts.h"

namespace engine {

class AssetStore;

class FileLoadContext : public LoadContext {
  public:
    // `idsAllowed`: scene and template files name their objects by id; data files have none.
    FileLoadContext(AssetStore& store, bool idsAllowed);

    // Gives `object` the id; a second object with the same id is refused.
    void addId(const std::string& id, GameObject& object, const std::string& path);

    GameObject* resolveObject(const Json& ref, const std::string& path) override;
    Component* resolveComponent(const Json& ref, const TypeInfo& want,
                                const std::string& path) override;
    Asset* resolveAsset(const Json& ref, const TypeInfo& want, const std::string& path) override;

  private:
    struct Named {
        GameObject* object;
        std::string path;
    };
    AssetStore& store_;
    bool idsAllowed_;
    std::map<std::string, Named> ids_;
};

}  // namespace engine
