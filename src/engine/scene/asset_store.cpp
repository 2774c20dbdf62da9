// The asset store: reading, checking and building description files.
#include "engine/scene/asset_store.h"

#include <algorithm>

#include "engine/object_path.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/file_load_context.h"
#include "engine/scene/json_file.h"
#include "engine/scene/object_reader.h"
#include "engine/scene/scene_base.h"
#include "engine/transform.h"

namespace engine {

namespace {
// Serves a world its scenes, templates and data assets from JSON files, refusing a bad one with a
// message. open() sets the folder and installs the world's loaders; a request then goes through
// readFile, which reuses the parsed document while the file's bytes stay the same, and for a scene
// through readScene, which folds in its bases. Scenes and templates are first built in a scratch
// world whose store shares files_ and has checking_ set, so its own loads build at once instead of
// starting another check. Data assets are built directly in this store and kept in assets_.
std::string fileName(const char* folder, const std::string& name) {
    return std::string(folder) + "/" + name + ".json";
}
}  // namespace

AssetStore::AssetStore(World& world) : Service(world) {}

AssetStore::~AssetStore() = default;

void AssetStore::open(std::filesystem::path root) {
    root_ = std::move(root);
    heldScenes_.clear();
    files_->parsed.clear();
    files_->composed.clear();
    // Back to the built-in table first, so a folder without a layers.json does not inherit the
    // layers of the folder open before it.
    layers_ = LayerTable();
    layersError_.clear();
    const auto layersFile = root_ / "layers.json";
    if (std::filesystem::exists(layersFile)) {
        Json doc;
        std::string error;
        // Whichever step fails leaves its message in error: an empty answer from layers_.read
        // means success, and the || keeps it from being given a document that did not parse.
        if (!readJsonFile(layersFile, doc, error) || !(error = layers_.read(doc)).empty()) {
            layersError_ = "layers.json: " + error;
            world().log().errorf("{}; using the built-in layer names", layersError_);
        }
    }
    applyLayerCollisions();
    installLoaders();
}

void AssetStore::applyLayerCollisions() {
    // A folder that keeps no layers apart leaves a world without physics as it is.
    PhysicsWorld* physics = world().findSystem<PhysicsWorld>();
    // A physics world that already exists is updated even by a table that restricts nothing, so
    // pairs an earlier folder kept apart do not stay apart.
    if (!physics && !layers_.restrictsCollisions()) return;
    if (!physics) physics = &world().system<PhysicsWorld>();
    const LayerTable::Masks& masks = layers_.collisionMasks();
    for (int a = 0; a < LayerTable::kLayerCount; ++a)
        for (int b = a; b < LayerTable::kLayerCount; ++b)
            physics->setLayerCollision(a, b, (masks[static_cast<std::size_t>(a)] >> b) & 1u);
}

// The lambdas hold a bare `this`, so the world may call them only while this store lives.
void AssetStore::installLoaders() {
    world().setSceneLoader(
        [this](const std::string& name, std::string& error) { return sceneBuilder(name, error); });
    // A scratch world builds without checking, so it has no check to answer from.
    if (!checking_)
        world().setSceneHolds([this](const std::string& name, const TypeInfo& type) {
            return sceneHolds(name, type);
        });
    // The loader can answer nothing but a pointer, so the reason for a failure goes into
    // templateErrors_, where templateObject picks it up.
    world().setTemplateLoader([this](World&, const std::string& name) -> GameObject* {
        std::string error;
        GameObject* t = loadTemplate(name, error);
        if (!t) templateErrors_[name] = error;
        return t;
    });
}

void AssetStore::serveScratch(AssetStore& scratch) const {
    scratch.root_ = root_;
    scratch.layers_ = layers_;
    // Must be set before installLoaders(), which reads it to decide whether the scratch world gets
    // a scene-holds answer.
    scratch.checking_ = true;
    scratch.origin_ = &world();
    scratch.files_ = files_;
    scratch.installLoaders();
}

bool AssetStore::hasScene(const std::string& name) const {
    return isPlainName(name) &&
           std::filesystem::is_regular_file(root_ / "scenes" / (name + ".json"));
}

// Reads the text afresh on each call and spares only the parse, so an edit shows at the next call.
// Unchanged bytes give back the same pointer, which is how readScene tells that a file of a chain
// is still the same.
bool AssetStore::readFile(const char* folder, const std::string& name, SharedJson& doc,
                          std::string& error) const {
    const std::string file = fileName(folder, name);
    if (!isPlainName(name)) {
        error = "\"" + name + "\" is not a plain name";
        return false;
    }
    const auto path = root_ / folder / (name + ".json");
    std::string text, why;
    bool missing = root_.empty();
    if (missing || !readDescriptionText(path, text, why, &missing)) {
        // No open folder and a path that is not a regular file both count as missing; any other
        // failure, such as a file over the size limit, is told through `why`.
        error = missing ? "no file " + file + " in " +
                              (root_.empty() ? "(no assets folder)" : root_.string())
                        : file + ": " + why;
        return false;
    }
    auto& parsed = files_->parsed;
    if (auto known = parsed.find(path); known != parsed.end() && known->second.text == text) {
        doc = known->second.doc;
        return true;
    }
    auto made = std::make_shared<Json>();
    if (!parseDescription(text, *made, why)) {
        error = file + ": " + why;
        return false;
    }
    // An edited file gets a new document and the old one is left untouched, so scene builders and
    // chains still holding it keep what they had.
    doc = std::move(made);
    parsed[path] = ParsedFile{std::move(text), doc};
    return true;
}

namespace {

// The first thing a component of `object` needs and does not find, as "path: Type: what".
std::string lackingOf(const GameObject& object) {
    for (const auto& c : object.components()) {
        const TypeInfo& type = c->typeInfo();
        // A component must meet the requirements of its base types as well as its own. The message
        // names its own type even when a base made the demand.
        for (const TypeInfo* t = &type; t; t = t->base) {
            if (!t->requirements) continue;
            if (std::string lack = t->requirements(*c); !lack.empty())
                return objectPath(object) + ": " + type.name + ": " + lack;
        }
    }
    return {};
}

std::string lackingInTree(const GameObject& root) {
    if (std::string lack = lackingOf(root); !lack.empty()) return lack;
    for (const Transform* child : root.transform().children())
        if (std::string lack = lackingInTree(child->gameObject()); !lack.empty()) return lack;
    return {};
}

}  // namespace

namespace {

// Every registered component type that one of `world`'s components is, asked once of one
// component of each class.
std::vector<const TypeInfo*> typesHeld(const World& world) {
    // Filled in step with `classes`: samples[i] is a component of class classes[i]. With 200
    // components of 3 classes, a registered type is tested against at most 3 samples.
    std::vector<const Component*> samples;
    std::vector<const TypeInfo*> classes;
    for (const auto& object : world.objects())
        for (const auto& c : object->components()) {
            const TypeInfo* t = &c->typeInfo();
            if (std::find(classes.begin(), classes.end(), t) == classes.end())
                classes.push_back(t), samples.push_back(c.get());
        }
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
        if (type->kind != TypeKind::Component || !type->isInstance) continue;
        for (const Component* c : samples)
            if (type->isInstance(*c)) {
                // The break lists a type once however many samples match. The pointers come from
                // the registry, so heldScenes_ can keep them after the scratch world is gone.
                out.push_back(type);
                break;
            }
    }
    return out;
}

}  // namespace

std::string AssetStore::checkInScratch(FileKind kind, const std::string& name, const Json& doc,
                                       std::vector<const TypeInfo*>* holds) {
    WorldOptions options;
    options.echoLog = false;
    World scratch(options);
    AssetStore& store = scratch.service<AssetStore>();
    serveScratch(store);
    // The build stays open: nothing in the scratch world ever wakes.
    scratch.beginBuild();
    const std::string file = fileName(kind == FileKind::Scene ? "scenes" : "templates", name);
    try {
        ObjectReader reader(scratch, store);
        if (kind == FileKind::Scene) {
            reader.readScene(doc);
            // Requirements are looked at only after the whole file is read, since a needed
            // component may be described later than the one that needs it.
            for (const auto& object : scratch.objects())
                if (std::string lack = lackingOf(*object); !lack.empty()) return file + ": " + lack;
            if (holds) *holds = typesHeld(scratch);
        } else {
            GameObject& root = scratch.createTemplateRoot(name);
            reader.readTemplate(doc, root);
            if (std::string lack = lackingInTree(root); !lack.empty()) return file + ": " + lack;
        }
    } catch (const std::exception& e) {
        return file + ": " + e.what();
    }
    return {};
}

bool AssetStore::readScene(const std::string& name, SharedJson& doc, std::string& error) const {
    if (!readFile("scenes", name, doc, error)) return false;
    auto& composed = files_->composed;
    if (auto known = composed.find(name); known != composed.end()) {
        // Say a scene stands on one base: chain[0] is the scene's file and chain[1] the base.
        // Editing only the base makes readFile answer a new pointer for chain[1], so `same` turns
        // false and the scene is composed again.
        const auto& chain = known->second.chain;
        bool same = chain.front().second == doc;
        for (std::size_t i = 1; same && i < chain.size(); ++i) {
            SharedJson base;
            std::string why;
            same = readFile("scenes", chain[i].first, base, why) && base == chain[i].second;
        }
        if (same) {
            doc = known->second.doc;
            return true;
        }
    }
    // The scene's own document is recorded before composeScene is handed `doc`, which holds the
    // composed scene afterwards.
    std::vector<std::pair<std::string, SharedJson>> chain{{name, doc}};
    const bool read = composeScene(
        name, doc,
        [&](const std::string& base, SharedJson& out, std::string& why) {
            if (!readFile("scenes", base, out, why)) return false;
            chain.emplace_back(base, out);
            return true;
        },
        error);
    if (!read) return false;
    // A chain of one file has no bases to watch, and what readFile keeps is enough for it.
    if (chain.size() > 1) composed.insert_or_assign(name, ComposedScene{std::move(chain), doc});
    return true;
}

const AssetStore::HeldScene* AssetStore::heldScene(const std::string& name, std::string& error) {
    SharedJson doc;
    if (!readScene(name, doc, error)) return nullptr;
    // The same document always gets the same answer, so one that held is not built again to
    // check it; a refused one is checked each time and gives its message each time.
    auto held = heldScenes_.find(name);
    // Pointers are compared first because that is cheap. A new pointer with equal content, as
    // after a change of spacing alone, still counts as held.
    if (held == heldScenes_.end() || (held->second.doc != doc && *held->second.doc != *doc)) {
        std::vector<const TypeInfo*> holds;
        error = checkInScratch(FileKind::Scene, name, *doc, &holds);
        if (!error.empty()) return nullptr;
        held =
            heldScenes_.insert_or_assign(name, HeldScene{std::move(doc), std::move(holds)}).first;
    }
    // Points into heldScenes_: good until open() clears the map or a later check replaces this
    // entry.
    return &held->second;
}

// The first question about a scene may build it in a scratch world. A missing or refused scene
// answers false, and its message is dropped.
bool AssetStore::sceneHolds(const std::string& name, const TypeInfo& type) {
    std::string error;
    const HeldScene* held = heldScene(name, error);
    return held && std::find(held->holds.begin(), held->holds.end(), &type) != held->holds.end();
}

// Answers an empty builder, with `error` set, on refusal. Otherwise the builder shares ownership
// of the document, so a change to the file between this call and the build has no effect.
World::SceneBuilder AssetStore::sceneBuilder(const std::string& name, std::string& error) {
    SharedJson doc;
    if (checking_) {
        if (!readScene(name, doc, error)) return {};
    } else {
        const HeldScene* held = heldScene(name, error);
        if (!held) return {};
        doc = held->doc;
    }
    const std::string file = fileName("scenes", name);
    return [this, doc = std::move(doc), file](World& w) {
        try {
            ObjectReader(w, *this).readScene(*doc);
        } catch (const LoadError& e) {
            throw std::runtime_error(file + ": " + e.what());
        }
    };
}

GameObject* AssetStore::loadTemplate(const std::string& name, std::string& error) {
    SharedJson doc;
    // Only an absent file falls back to origin_: one that exists but cannot be read is reported,
    // even if code made a template of that name. The object answered then belongs to the origin
    // world.
    if (!readFile("templates", name, doc, error)) {
        // A template made in code exists only in the world being checked for; a check may use it.
        if (origin_ && !std::filesystem::exists(root_ / "templates" / (name + ".json")))
            if (GameObject* t = origin_->findTemplate(name)) return t;
        error = "no template \"" + name + "\" (" + error + ")";
        return nullptr;
    }
    // Comes before createTemplateRoot, so a file refused by the check leaves no root in the live
    // world.
    if (!checking_) {
        error = checkInScratch(FileKind::Template, name, *doc);
        if (!error.empty()) return nullptr;
    }
    GameObject& root = world().createTemplateRoot(name);
    try {
        ObjectReader(world(), *this).readTemplate(*doc, root);
    } catch (const std::exception& e) {
        error = fileName("templates", name) + ": " + e.what();
        if (!checking_) world().log().errorf("template {} is half built: {}", name, error);
        return nullptr;
    }
    return &root;
}

GameObject* AssetStore::templateObject(const std::string& name, std::string& error) {
    if (GameObject* t = world().findTemplate(name)) return t;
    // Looked at only once findTemplate gave nothing, so an old message cannot hide a template that
    // has loaded since.
    auto it = templateErrors_.find(name);
    error = it != templateErrors_.end() ? it->second : "no template \"" + name + "\"";
    return nullptr;
}

Asset* AssetStore::asset(const std::string& name, std::string& error) {
    // Later calls get the same object without a look at the file. This also ends circular
    // references: the inner call finds the entry made below, whose fields may not all be set yet.
    if (auto it = assets_.find(name); it != assets_.end()) return it->second.get();
    SharedJson shared;
    if (!readFile("data", name, shared, error)) {
        error = "no data asset \"" + name + "\" (" + error + ")";
        return nullptr;
    }
    const std::string file = fileName("data", name);
    const Json& doc = *shared;
    try {
        if (!doc.is_object())
            LoadContext::fail("(top)", "expected {\"type\": \"AssetType\", \"fields\": {...}}");
        // A misspelt key such as "feilds" would otherwise pass unnoticed and leave the asset's
        // fields unset.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "type" && it.key() != "fields")
                LoadContext::fail(it.key(),
                                  "unknown key in a data asset; expected \"type\" or \"fields\"");
        // contains() goes first because operator[] on a const nlohmann document must not be given
        // a missing key.
        if (!doc.contains("type") || !doc["type"].is_string())
            LoadContext::fail("type", "expected the data asset's type name");
        const std::string typeName = doc["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type) LoadContext::fail("type", "unknown data asset type \"" + typeName + "\"");
        if (type->kind != TypeKind::Asset || !type->create)
            LoadContext::fail("type", "\"" + typeName + "\" is not a data asset type");
        std::unique_ptr<Reflected> made = type->create();
        // Tested while `made` still owns the object, so a refusal frees it; the static_cast below
        // relies on this test.
        if (!dynamic_cast<Asset*>(made.get()))
            LoadContext::fail("type", "\"" + typeName + "\" is not a data asset type");
        std::unique_ptr<Asset> owned(static_cast<Asset*>(made.release()));
        owned->setAssetName(name);
        // In the store before its fields are read: a template it names may name it back.
        Asset* a = (assets_[name] = std::move(owned)).get();
        if (doc.contains("fields")) {
            try {
                FileLoadContext ctx(*this, false);
                ObjectReader::setFields(*a, *type, doc["fields"], ctx, "fields");
            } catch (...) {
                assets_.erase(name);  // handles taken meanwhile read as none from now on
                throw;
            }
        }
        return a;
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return nullptr;
    }
}

// Goes past heldScenes_, so each call builds the scene anew and records nothing as held.
std::string AssetStore::checkScene(const std::string& name) {
    SharedJson doc;
    std::string error;
    if (!readScene(name, doc, error)) return error;
    return checkInScratch(FileKind::Scene, name, *doc);
}

std::string AssetStore::checkTemplate(const std::string& name) {
    SharedJson doc;
    std::string error;
    if (!readFile("templates", name, doc, error)) return error;
    return checkInScratch(FileKind::Template, name, *doc);
}

std::string AssetStore::checkAsset(const std::string& name) {
    WorldOptions options;
    options.echoLog = false;
    World scratch(options);
    AssetStore& store = scratch.service<AssetStore>();
    serveScratch(store);
    std::string error;
    // The asset lands in the scratch store's assets_ and goes with it; only the message is kept.
    store.asset(name, error);
    return error;
}

}  // namespace engine
