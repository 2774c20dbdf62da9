// The world's store of description files: scenes, templates and data assets read from a folder
// of assets (scenes/NAME.json, templates/NAME.json, data/NAME.json, layers.json).
//
//   world.service<engine::AssetStore>().open(assetsFolder);  // the world now loads scene files
//
// Every file is checked whole before it touches the world: a scene is first built into a scratch
// world that is never woken, so a bad file is refused with one message and the running scene
// stays as it was. Templates are built once, on first use, and copied with World::instantiate.
// Data assets are read once and shared by every reference; the store owns them.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/scene/layer_table.h"
#include "engine/service.h"
#include "engine/world.h"

namespace engine {

class AssetStore : public Service {
  public:
    explicit AssetStore(World& world);
    ~AssetStore() override;

    // Reads from `root` from now on and becomes the world's scene and template loader; its
    // layers.json also says which layers pair in the physics. A bad layers.json is logged and the
    // built-in layer names stay, every layer pairing with every layer.
    void open(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }
    const LayerTable& layers() const { return layers_; }

    // A scene file of that name exists (it may still be refused when read).
    bool hasScene(const std::string& name) const;

    // The data asset `name`, read on first use; nullptr with `error` when it cannot be had.
    Asset* asset(const std::string& name, std::string& error);
    // The template `name` (from a file or registered in code); nullptr with `error`.
    GameObject* templateObject(const std::string& name, std::string& error);

    // Checks one file without changing this world: empty when fine, else the message, which
    // names the file, the JSON path and what was expected.
    std::string checkScene(const std::string& name);
    std::string checkTemplate(const std::string& name);
    std::string checkAsset(const std::string& name);
    // The error reading layers.json gave on open(), empty when fine or absent.
    const std::string& layersError() const { return layersError_; }

  private:
    enum class FileKind { Scene, Template };

    void installLoaders();
    // The layer table's pairing matrix, into the physics world.
    void applyLayerCollisions();
    // Makes `scratch` (the store of a scratch world) read this folder with these layers.
    void serveScratch(AssetStore& scratch) const;
    // A document as parsed from its file, shared by every reader and never changed.
    using SharedJson = std::shared_ptr<const Json>;

    World::SceneBuilder sceneBuilder(const std::string& name, std::string& error);
    GameObject* loadTemplate(const std::string& name, std::string& error);
    bool readFile(const char* folder, const std::string& name, SharedJson& doc,
                  std::string& error) const;
    // A scene file with its bases folded in.
    bool readScene(const std::string& name, SharedJson& doc, std::string& error) const;
    // Builds the file into a scratch world that is thrown away: answers the refusal, if any.
    // For a scene that holds, `holds` (when given) gets every component type its objects carry.
    std::string checkInScratch(FileKind kind, const std::string& name, const Json& doc,
                               std::vector<const TypeInfo*>* holds = nullptr);
    // The scene as read now, checked unless this very document held before; nullptr with `error`
    // when it cannot be read or is refused.
    struct HeldScene {
        SharedJson doc;
        std::vector<const TypeInfo*> holds;  // every registered type one of its components is
    };
    const HeldScene* heldScene(const std::string& name, std::string& error);
    bool sceneHolds(const std::string& name, const TypeInfo& type);

    std::filesystem::path root_;
    LayerTable layers_;
    std::string layersError_;
    bool checking_ = false;    // this store serves a scratch world: build without checking first
    World* origin_ = nullptr;  // for a scratch world: the world it checks for
    std::map<std::string, std::unique_ptr<Asset>> assets_;
    std::map<std::string, std::string> templateErrors_;
    std::map<std::string, HeldScene> heldScenes_;  // scenes whose check passed, by name
    // Files as last read and parsed, by path: a file whose bytes are the same is not parsed
    // again, and the same document comes back. A scene built on bases, as last composed with
    // the documents of its chain of files: while each file of the chain reads as that same
    // document, the composition is the same too. Shared with the scratch worlds that check for
    // this one, which read the same files.
    struct ParsedFile {
        std::string text;
        SharedJson doc;
    };
    struct ComposedScene {
        std::vector<std::pair<std::string, SharedJson>> chain;  // the scene's own file first
        SharedJson doc;
    };
    struct Files {
        std::map<std::filesystem::path, ParsedFile> parsed;
        std::map<std::string, ComposedScene> composed;
    };
    std::shared_ptr<Files> files_ = std::make_shared<Files>();
};

}  // namespace engine
